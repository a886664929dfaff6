/*
 * Keeps the added packages in a per-module registry and turns addresses into objects, pictures and
 * sounds. The static calls resolve an address to a package and an item name, which that package
 * then looks up in its description. Components are built by `UiBuilder`, while pictures and sounds
 * share resources that the loader fills now or later.
 */
#include "platform/toolkit/UiPackage.h"

#include <algorithm>

#include <fmt/format.h>

#include "platform/base/Guard.h"
#include "platform/base/PerModule.h"
#include "platform/engine/render/Texture.h"
#include "platform/engine/scene/Screen.h"
#include "platform/toolkit/UiBuilder.h"
#include "platform/toolkit/UiImage.h"

namespace Kiln {
namespace {

/// A component may show others through its loaders; this ends one that shows itself.
constexpr int kMaxNesting = 16;

struct Registry {
    std::vector<Ref<UiPackage>> packages;
    // Counts the builds under way for all packages together, so a cycle that runs through two
    // packages ends as well.
    int nesting = 0;
};
PerModule<Registry> registry;

// The arguments are held by value because they must outlast the caller. `done` is called even when
// the package has gone, then with an empty object.
Task<> CreateNextFrame(Ref<UiPackage> package, std::string item, Delegate<void(Ref<UiObject>)> done) {
    co_await NextFrame();
    if (done) done(package ? package->CreateObject(item) : nullptr);
}

}  // namespace

void UiResource::SetAsset(const Ref<Object>& value) {
    asset = value;
    // `GetTexture` reads the asset at each call, so one that arrives late needs only a redraw.
    Screen::RequestRedraw();
}

UiPicture UiPicture::Of(const Ref<Texture>& texture) {
    if (!texture) return {};
    auto resource = std::make_shared<UiResource>(texture->Name(), UiResource::Kind::Texture);
    resource->SetAsset(texture);
    return {std::move(resource), Rect::FromCorners({0, 0}, texture->Size()), texture->Size(), {}};
}

Ref<Texture> UiPicture::GetTexture() const {
    return resource ? resource->Asset().As<Texture>() : nullptr;
}

UiPackage::UiPackage(std::shared_ptr<const UiDescription> description, ResourceLoader loader)
    : description(std::move(description)), loader(std::move(loader)) {}

Ref<UiPackage> UiPackage::Add(std::string_view descriptionBytes, ResourceLoader loader) {
    auto description = std::make_shared<const UiDescription>(UiDescription::Parse(descriptionBytes));
    // Parsing comes first, so a damaged description throws before the package it would replace is
    // removed.
    Remove(description->name);
    return registry->packages.emplace_back(New<UiPackage>(std::move(description), std::move(loader)));
}

Ref<UiPackage> UiPackage::Find(std::string_view name) {
    const auto found = std::ranges::find(registry->packages, name,
                                         [](const auto& package) -> std::string_view { return package->Name(); });
    return found == registry->packages.end() ? nullptr : *found;
}

void UiPackage::Remove(std::string_view name) {
    DestroyNow(Find(name));
}

void UiPackage::RemoveAll() {
    // The list is emptied before the first package ends, since `OnTearDown` erases from it and
    // would otherwise disturb this loop.
    for (const Ref<UiPackage>& package : std::exchange(registry->packages, {})) DestroyNow(package);
}

void UiPackage::OnTearDown() {
    std::erase(registry->packages, Ref(this));
}

std::string UiPackage::Url(std::string_view package, std::string_view item) {
    return fmt::format("{}{}/{}", kUiScheme, package, item);
}

std::pair<UiPackage*, std::string> UiPackage::Resolve(std::string_view url) {
    if (!url.starts_with(kUiScheme)) return {};
    url.remove_prefix(kUiScheme.size());
    if (const size_t slash = url.find('/'); slash != std::string_view::npos)
        return {Find(url.substr(0, slash)).Get(), std::string(url.substr(slash + 1))};

    for (const Ref<UiPackage>& package : registry->packages) {
        const UiDescription& candidate = *package->description;
        // Every address starts with an empty id, so a package without one must be passed over.
        if (candidate.id.empty() || !url.starts_with(candidate.id)) continue;
        const auto found = candidate.namesById.find(url.substr(kUiPackageIdLength));
        if (found != candidate.namesById.end()) return {package.Get(), found->second};
    }
    return {};
}

Ref<UiObject> UiPackage::Create(std::string_view url) {
    const auto [package, item] = Resolve(url);
    return package ? package->CreateObject(item) : nullptr;
}

UiPicture UiPackage::Picture(std::string_view url) {
    const auto [package, item] = Resolve(url);
    return package ? package->PictureNamed(item) : UiPicture{};
}

std::shared_ptr<UiResource> UiPackage::Sound(std::string_view url) {
    const auto [package, item] = Resolve(url);
    // Checked before the request, which would otherwise store a resource for an unknown name and
    // ask the loader for it.
    if (!package || !package->description->sounds.contains(item)) return nullptr;
    return package->Request(item, UiResource::Kind::Sound);
}

const std::string& UiPackage::Name() const {
    return description->name;
}

bool UiPackage::HasItem(std::string_view item) const {
    return description->Offers(std::string(item), UiAttribute::Type::Item);
}

Ref<UiObject> UiPackage::CreateObject(std::string_view item) {
    if (UiPicture picture = PictureNamed(item)) {
        const Ref<UiImage> image = New<UiImage>();
        image->SetName(std::string(item));
        image->SetPicture(std::move(picture));
        return image;
    }
    const auto found = description->components.find(item);
    // Pictures have been answered above and escape this limit. Sixteen builds can be nested; the
    // seventeenth finds the count at 16 and gives an empty object.
    if (found == description->components.end() || registry->nesting >= kMaxNesting) return nullptr;

    Ref<UiObject> object;
    ++registry->nesting;
    Guard("UiPackage::CreateObject", [&] { object = UiBuilder(description).Build(found->second); });
    --registry->nesting;
    return object;
}

void UiPackage::CreateObjectAsync(std::string item, Delegate<void(Ref<UiObject>)> done) {
    Routine::Start(CreateNextFrame(this, std::move(item), std::move(done)));
}

UiPicture UiPackage::PictureNamed(std::string_view item) {
    const auto found = description->pictures.find(item);
    if (found == description->pictures.end()) return {};
    const UiPictureNode& picture = found->second;
    return {Request(picture.texture, UiResource::Kind::Texture), picture.area, picture.area.Size(), picture.slice};
}

std::shared_ptr<UiResource> UiPackage::Request(const std::string& name, UiResource::Kind kind) {
    // The entry is stored before the loader runs, so a request for the same name from inside the
    // loader gets this resource instead of asking again.
    std::shared_ptr<UiResource>& resource = resources[name];
    if (!resource) {
        resource = std::make_shared<UiResource>(name, kind);
        Guard("UiPackage resource loader", [&] { loader(resource); });
    }
    return resource;
}

}  // namespace Kiln
