/*
 * Turns an address into a shared object in two halves: Decoding reads and decodes the bytes on any
 * thread, and the factory that it yields builds the object on the main thread. LoadOrThrow brings
 * in missing files, looks in LoadedAssets under this library's id, and otherwise has Make build
 * the asset while SharedDecoding decodes its needs on the pool. A factory may call Require for
 * what it refers to, which comes back through LoadOrThrow and Make. Convert fits the result to the
 * wanted type.
 */
#include "platform/engine/assets/AssetLibrary.h"

#include "platform/base/Guard.h"
#include "platform/base/Log.h"
#include "platform/base/Threads.h"
#include "platform/engine/assets/DecodeJob.h"
#include "platform/engine/assets/LoadedAssets.h"
#include "platform/engine/assets/Resources.h"
#include "platform/engine/render/Sprite.h"
#include "platform/engine/scene/Scenes.h"

namespace Kiln {
namespace {

/// Chains of references are short in real content; a longer one would only exhaust the stack.
constexpr std::size_t kMaxNesting = 32;

/// Appended to an address, these name the other form of a picture.
constexpr std::string_view kAsTexture = "\ntexture";
constexpr std::string_view kAsSprite = "\nsprite";

// Copies the sprite's part of its atlas into a texture of its own. The rectangle counts y from the
// bottom, the paste offset from the top: with an atlas 100 high, y 60 and height 30, the offset is
// 90 - 100 = -10, which drops the 10 rows above the sprite.
Ref<Texture> CutOut(const Sprite& sprite) {
    const Rect rect = sprite.GetRect();
    const Texture& atlas = *sprite.GetTexture();
    Bitmap pixels(static_cast<int>(rect.width), static_cast<int>(rect.height));
    pixels.Paste(atlas.CopyPixels(), -static_cast<int>(rect.x),
                 static_cast<int>(rect.y + rect.height) - atlas.Height());
    const Ref<Texture> texture = New<Texture>(std::move(pixels));
    texture->SetName(sprite.Name());
    if (!atlas.IsReadable()) texture->MakeDrawOnly();
    return texture;
}

/// A sprite is of no use once someone has destroyed its texture.
Ref<Object> FindUsable(int library, const std::string& address) {
    const Ref<Object> asset = LoadedAssets::Find(library, address);
    if (const Ref<Sprite> sprite = asset.As<Sprite>(); sprite && !sprite->GetTexture()) {
        Destroy(sprite);
        return nullptr;
    }
    return asset;
}

}  // namespace

/// While a load is finished on the main thread, the pool decodes beside it what the load needs and no one else decodes;
/// what `Make` has not taken is dropped at the end.
class AssetLibrary::SharedDecoding {
public:
    SharedDecoding(AssetLibrary& library, const std::vector<const AssetInfo*>& assets) : library(&library) {
        // One asset is decoded here at once: no one would be waiting beside it.
        if (assets.size() < 2) return;
        for (const AssetInfo* info : assets) {
            // An address that is already in the map was put there by another load, and the
            // destructor must not erase it; only new ones go into names.
            const auto [entry, isNew] = library.decoded.try_emplace(info->address);
            if (!isNew) continue;
            entry->second = std::make_shared<DecodeJob>(library.Decoding(*info));
            ThreadPool::Run([job = entry->second] { job->Run(); });
            names.push_back(info->address);
        }
    }
    SharedDecoding(const SharedDecoding&) = delete;
    SharedDecoding& operator=(const SharedDecoding&) = delete;

    ~SharedDecoding() {
        // The library may have been destroyed while a factory ran; the Ref then reads as null.
        // Names that Make has already taken out are simply not found.
        if (!library) return;
        for (const std::string& name : names) library->decoded.erase(name);
    }

private:
    Ref<AssetLibrary> library;
    std::vector<std::string> names;
};

AssetLibrary::AssetLibrary(AssetIndex index) : id(LoadedAssets::NewLibraryId()), index(std::move(index)) {}

AssetLibrary::~AssetLibrary() {
    AbortLoads();
}

void AssetLibrary::AbortLoads() {
    // The list is moved out first, so a Release that changes pending cannot upset the loop, and
    // the requests stay alive until it ends.
    for (const auto& request : std::exchange(pending, {})) request->Release();
}

void AssetLibrary::DestroyLoaded() {
    LoadedAssets::DestroyAllOf(id);
}

Ref<Object> AssetLibrary::Load(std::string_view address, AssetType type) {
    return LoadSync(std::string(address), type)->AssetObject();
}

std::shared_ptr<AssetRequest> AssetLibrary::LoadSync(std::string address, AssetType type) {
    auto request = std::make_shared<AssetRequest>(this, std::move(address), type);
    request->WaitForCompletion();
    return request;
}

std::shared_ptr<AssetRequest> AssetLibrary::LoadAsync(std::string address, AssetType type) {
    auto request = std::make_shared<AssetRequest>(this, std::move(address), type);
    pending.push_back(request);
    request->Start();
    return request;
}

Ref<Object> AssetLibrary::Require(std::string_view address, AssetType type) {
    // The index alone decides: an address listed here is not sought among the resources, even when
    // its asset has another type.
    AssetLibrary& source = index.Find(address) ? *this : Resources::Library();
    Ref<Object> asset = source.LoadOrThrow(address, type);
    if (!asset)
        throw std::runtime_error("There is no " + ShortTypeName(type.Info()) + " \"" + std::string(address) + "\"");
    return asset;
}

bool AssetLibrary::LoadScene(const std::string& name) {
    const auto scene = std::make_shared<SceneRequest>(name, true);
    const AssetInfo* info = index.Find(name);
    scene->OnLoaded(info && info->kind == "scene" ? *LoadSync(name) : *AssetRequest::Failed("there is no such scene"));
    return scene->Status() != OperationStatus::Failed;
}

std::shared_ptr<SceneRequest> AssetLibrary::LoadSceneAsync(const std::string& name, bool allowActivation) {
    auto scene = std::make_shared<SceneRequest>(name, allowActivation);
    const AssetInfo* info = index.Find(name);
    const auto request =
        info && info->kind == "scene" ? LoadAsync(name) : AssetRequest::Failed("there is no such scene");
    // The callback gets the request as a plain pointer: a shared one stored in the request itself
    // would keep it alive in a circle.
    request->WhenDone([scene, outcome = request.get()] { scene->OnLoaded(*outcome); });
    return scene;
}

Ref<Object> AssetLibrary::LoadOrThrow(std::string_view address, AssetType type) {
    // The wait may let other work run that destroys this library; self then reads as null, and no
    // member may be touched.
    const Ref<AssetLibrary> self = this;
    if (const std::shared_ptr<Operation> fetching = Fetch(Missing(address))) {
        Background::WaitUntil([&] { return fetching->IsDone(); });
        if (!self || !fetching->Succeeded()) throw std::runtime_error(fetching->Error());
    }
    const AssetInfo* info = index.Find(address);
    if (!info) return nullptr;
    if (const Ref<Object> loaded = FindUsable(id, info->address)) return Convert(loaded, info->address, type);
    // The list is taken again, since the wait may have changed what is loaded. The object must
    // live until Make returns, because the factories take their needs from the jobs that it
    // started.
    const SharedDecoding sharing(*this, Missing(address));
    return Convert(Make(*info), info->address, type);
}

Ref<Object> AssetLibrary::Make(const AssetInfo& info) {
    // An address stays in making while its factory runs, so if A needs B and B needs A, the second
    // insert of A fails and ends the recursion. The same error stops a 33rd nested asset.
    if (making.size() >= kMaxNesting || !making.insert(info.address).second)
        throw std::runtime_error("\"" + info.address + "\" refers to itself");
    Ref<Object> asset;
    std::string failure = "its loader gave nothing";
    // Guard catches what the factory throws, so that the address still leaves making and the
    // failure can be thrown again with the address in front.
    Guard(
        [&] {
            const auto ready = decoded.extract(info.address);
            asset = (ready ? ready.mapped()->Take() : Decoding(info)())(*this);
        },
        [&](const Failure& caught) { failure = caught.message; });
    making.erase(info.address);
    if (!asset) throw std::runtime_error("Cannot load \"" + info.address + "\": " + failure);
    return LoadedAssets::Keep(id, info.address, std::move(asset));
}

Ref<Object> AssetLibrary::Convert(const Ref<Object>& asset, const std::string& address, AssetType type) {
    // The other form is kept under the address plus a suffix, so that asking again gives the same
    // object.
    const auto otherForm = [&](std::string_view form, FunctionRef<Ref<Object>()> make) {
        const std::string key = address + std::string(form);
        const Ref<Object> known = FindUsable(id, key);
        return known ? known : LoadedAssets::Keep(id, key, make());
    };
    if (type.Accepts(*asset)) return asset;
    if (const Ref<SceneObject> root = asset.As<SceneObject>()) {
        for (Component* component : root->Components()) {
            if (type.Accepts(*component)) return component;
        }
    } else if (const Ref<Sprite> sprite = asset.As<Sprite>(); sprite && type.Info() == typeid(Texture)) {
        if (sprite->Size() == sprite->GetTexture()->Size()) return sprite->GetTexture();
        return otherForm(kAsTexture, [&]() -> Ref<Object> { return CutOut(*sprite); });
    } else if (const Ref<Texture> texture = asset.As<Texture>(); texture && type.Info() == typeid(Sprite)) {
        return otherForm(kAsSprite, [&]() -> Ref<Object> { return Sprite::Of(texture); });
    }
    return nullptr;
}

std::vector<const AssetInfo*> AssetLibrary::Missing(std::string_view address) const {
    std::vector<const AssetInfo*> missing;
    std::set<const AssetInfo*> seen;
    const auto consider = [&](std::string_view wanted) {
        const AssetInfo* info = index.Find(wanted);
        if (info && seen.insert(info).second && !LoadedAssets::Find(id, info->address)) missing.push_back(info);
    };
    consider(address);
    // Counts by index, because consider appends to the vector being walked and would invalidate
    // iterators. The walk goes breadth first, and seen stops cycles; the needs of an asset that is
    // already loaded are not followed.
    for (std::size_t next = 0; next < missing.size(); ++next) {
        for (const std::string& needed : missing[next]->needs) consider(needed);
    }
    return missing;
}

// The decoder is looked up at once, on the caller's thread, and the returned function holds copies
// of all that it uses, so it can run on the pool after the library has gone. A standard exception
// in either part becomes a factory that rethrows it when called.
std::function<AssetFactory()> AssetLibrary::Decoding(const AssetInfo& info) {
    const auto failing = []() -> AssetFactory {
        return [failure = std::current_exception()](AssetLibrary&) -> Ref<Object> { std::rethrow_exception(failure); };
    };
    try {
        return [info, failing, decode = FindAssetDecoder(info.kind),
                read = info.file.empty() ? Reader() : ReaderOf(info)] {
            try {
                return decode(info, read ? read() : info.text);
            } catch (const std::exception&) {
                return failing();
            }
        };
    } catch (const std::exception&) {
        return [factory = failing()] { return factory; };
    }
}

AssetLibrary::Reader FolderLibrary::ReaderOf(const AssetInfo& info) {
    return [file = folder / info.file] { return Files::Read(file); };
}

}  // namespace Kiln
