#pragma once

#include <map>
#include <memory>
#include <set>

#include "platform/base/Files.h"
#include "platform/engine/assets/AssetLoader.h"
#include "platform/engine/assets/AssetRequest.h"

namespace Kiln {

/// Assets by address: the built-in resources, or one version of a package. An asset is made once and shared; it
/// outlives its library, until it is destroyed or `Resources::UnloadUnusedAssets` finds no `Ref` to it.
/// Main thread only.
class DecodeJob;

class AssetLibrary : public Owner {
public:
    explicit AssetLibrary(AssetIndex index);

    /// Loads that are under way end without calling back.
    ~AssetLibrary() override;

    const AssetIndex& Index() const { return index; }

    /// Empty when there is no such asset of that type, and, after an error line, when it is damaged.
    Ref<Object> Load(std::string_view address, AssetType type = {});

    /// The handle of a load that has ended.
    std::shared_ptr<AssetRequest> LoadSync(std::string address, AssetType type = {});
    std::shared_ptr<AssetRequest> LoadAsync(std::string address, AssetType type = {});

    /// For what one asset needs of another: also looks among the built-in resources, and throws in place of giving
    /// none.
    Ref<Object> Require(std::string_view address, AssetType type);

    /// Replaces the current scene at the frame's end. False, after an error line, when it cannot be loaded.
    bool LoadScene(const std::string& name);
    std::shared_ptr<SceneRequest> LoadSceneAsync(const std::string& name, bool allowActivation = true);

    /// Destroys all that has been loaded from here, in use or not.
    void DestroyLoaded();

    /// Ends the loads that are under way, without calling back.
    void AbortLoads();

protected:
    /// Gives an asset's bytes on any thread, also after the library has gone. Throws when it cannot.
    using Reader = std::function<std::string()>;
    virtual Reader ReaderOf(const AssetInfo& info) = 0;

    /// Starts to bring in those of the assets' files that cannot be read yet. Null when there are none.
    virtual std::shared_ptr<Operation> Fetch(const std::vector<const AssetInfo*>& /*assets*/) { return nullptr; }

private:
    friend class AssetRequest;
    class SharedDecoding;

    Ref<Object> LoadOrThrow(std::string_view address, AssetType type);
    Ref<Object> Make(const AssetInfo& info);
    Ref<Object> Convert(const Ref<Object>& asset, const std::string& address, AssetType type);

    /// The asset and all that it needs from this library, as far as they are not loaded.
    std::vector<const AssetInfo*> Missing(std::string_view address) const;

    /// The first half of a load, for any thread. It never throws: the factory does.
    std::function<AssetFactory()> Decoding(const AssetInfo& info);

    int id;
    AssetIndex index;
    std::set<std::string> making;
    /// What the pool decodes, or has decoded, for the loads that are being finished.
    std::map<std::string, std::shared_ptr<DecodeJob>> decoded;
    std::vector<std::shared_ptr<AssetRequest>> pending;
};

/// Loose files beside an index.json.
class FolderLibrary final : public AssetLibrary {
public:
    FolderLibrary(Path folder, AssetIndex index) : AssetLibrary(std::move(index)), folder(std::move(folder)) {}

    static Path IndexFile(const Path& folder) { return folder / "index.json"; }

private:
    Reader ReaderOf(const AssetInfo& info) override;

    Path folder;
};

}  // namespace Kiln
