#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/base/Clock.h"
#include "platform/toolkit/UiObject.h"

namespace Kiln {

class Texture;
struct UiDescription;

/// A texture or a sound of a package, which may arrive after the objects that use it.
class UiResource {
public:
    enum class Kind { Texture, Sound };

    UiResource(std::string resourceName, Kind resourceKind) : name(std::move(resourceName)), kind(resourceKind) {}

    /// The toolkit never destroys the asset.
    void SetAsset(const Ref<Object>& value);
    const Ref<Object>& Asset() const { return asset; }

    const std::string name;
    const Kind kind;

private:
    Ref<Object> asset;
};

/// A part of a texture. The default value is no picture.
struct UiPicture {
    /// All of the texture.
    static UiPicture Of(const Ref<Texture>& texture);

    explicit operator bool() const { return resource != nullptr; }

    /// Empty until it has arrived.
    Ref<Texture> GetTexture() const;

    std::shared_ptr<UiResource> resource;
    Rect area;  ///< Texture pixels from the top left.
    Vec2 size{0};
    UiEdges slice;
};

/// Components, pictures and sounds under one name; see docs/toolkit.md. Addresses are "ui://<package>/<item>" or
/// "ui://<package id><item id>", and only packages that have been added answer to them. Main thread only.
class UiPackage final : public Object {
public:
    /// Asked once for each resource, when it is first needed; answers by `SetAsset`, now or later.
    using ResourceLoader = Delegate<void(const std::shared_ptr<UiResource>&)>;

    /// Appended to a package's name, the address of its description among the assets.
    static constexpr std::string_view kDescriptionSuffix = "_ui";

    /// Replaces a package of the same name. Throws `std::runtime_error` for a damaged description.
    static Ref<UiPackage> Add(std::string_view descriptionBytes, ResourceLoader loader);
    static Ref<UiPackage> Find(std::string_view name);

    /// Objects already made go on working.
    static void Remove(std::string_view name);
    static void RemoveAll();

    static std::string Url(std::string_view package, std::string_view item);

    /// A new component or image, without a parent. Empty for an unknown address.
    static Ref<UiObject> Create(std::string_view url);
    static UiPicture Picture(std::string_view url);
    static std::shared_ptr<UiResource> Sound(std::string_view url);

    UiPackage(std::shared_ptr<const UiDescription> description, ResourceLoader loader);

    const std::string& Name() const;
    bool HasItem(std::string_view item) const;
    Ref<UiObject> CreateObject(std::string_view item);

    /// Makes it in the next frame. The object is empty when the item is unknown or the package gone by then.
    void CreateObjectAsync(std::string item, Delegate<void(Ref<UiObject>)> done);

protected:
    void OnTearDown() override;

private:
    static std::pair<UiPackage*, std::string> Resolve(std::string_view url);
    UiPicture PictureNamed(std::string_view item);
    std::shared_ptr<UiResource> Request(const std::string& name, UiResource::Kind kind);

    std::shared_ptr<const UiDescription> description;
    ResourceLoader loader;
    std::map<std::string, std::shared_ptr<UiResource>> resources;
};

}  // namespace Kiln
