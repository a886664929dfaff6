#include "framework/resources/PictureCache.h"

#include <list>

#include "framework/resources/ResManager.h"
#include "platform/base/PerModule.h"
#include "platform/engine/render/Texture.h"

namespace KavriFramework {
namespace {

struct Entry {
    /// Whether it can stand for its address where it is drawn at `wanted`.
    bool Serves(PictureSize wanted) const {
        const PictureSize size{texture->Width(), texture->Height()};
        const bool isWhole = !size.Covers(decodedFor);
        return isWhole || size.Covers(wanted);
    }

    std::int64_t Pixels() const { return std::int64_t{texture->Width()} * texture->Height(); }

    /// The store's reference is the only one besides the downloads' records, unless something shows the picture.
    bool IsInUse() const {
        const Ref<ResManager> records = ITreeNodeExtend::FindNode<ResManager>();
        return texture->RefCount() > 1 + (records ? records->CountDownloadRecords(*texture) : 0);
    }

    int cache = 0;
    std::string url;
    Ref<Texture> texture;
    PictureSize decodedFor;
};

/// The kept pictures of every cache, the one used last at the front.
struct Store {
    using Entries = std::list<Entry>;

    /// Forgets entries whose pictures something else has destroyed, such as the end of a game.
    void ForgetDead() {
        std::erase_if(entries, [](const Entry& entry) { return !entry.texture; });
    }

    Entries::iterator FindServing(int cache, const std::string& url, PictureSize wanted) {
        ForgetDead();
        auto best = entries.end();
        for (auto entry = entries.begin(); entry != entries.end(); ++entry) {
            if (entry->cache != cache || entry->url != url || !entry->Serves(wanted)) continue;
            if (best == entries.end() || entry->Pixels() < best->Pixels()) best = entry;
        }
        return best;
    }

    std::int64_t Pixels() {
        ForgetDead();
        std::int64_t pixels = 0;
        for (const Entry& entry : entries) pixels += entry.Pixels();
        return pixels;
    }

    /// Destroys the entries that `isDoomed` picks, unless they are in use.
    void DestroyUnused(FunctionRef<bool(const Entry&)> isDoomed) {
        ForgetDead();
        std::erase_if(entries, [&](const Entry& entry) {
            if (!isDoomed(entry) || entry.IsInUse()) return false;
            Destroy(entry.texture);
            return true;
        });
    }

    /// Least recently used first; the one at the front has only just been asked for.
    void MakeRoom() {
        std::int64_t pixels = Pixels();
        auto entry = entries.end();
        while (pixels > PictureCache::kBudgetPixels && entry != entries.begin() && --entry != entries.begin()) {
            if (entry->IsInUse()) continue;
            pixels -= entry->Pixels();
            Destroy(entry->texture);
            entry = entries.erase(entry);
        }
    }

    Entries entries;
    int lastCache = 0;
};
PerModule<Store> store;

}  // namespace

PictureCache::PictureCache() : id(++store->lastCache) {}

PictureCache::~PictureCache() {
    if (store.IfCreated()) Clear();
}

Ref<Texture> PictureCache::Find(const std::string& url, PictureSize drawn) const {
    const auto found = store->FindServing(id, url, drawn);
    if (found == store->entries.end()) return nullptr;
    store->entries.splice(store->entries.begin(), store->entries, found);
    return found->texture;
}

Ref<Texture> PictureCache::Keep(const std::string& url, const Ref<Texture>& texture, PictureSize drawn) {
    if (!texture) return Find(url, drawn);
    if (const Ref<Texture> earlier = Find(url, drawn)) {
        if (earlier != texture) DestroyNow(texture);
        return earlier;
    }
    const Entry& kept = store->entries.emplace_front(Entry{id, url, texture, drawn});
    store->DestroyUnused([&](const Entry& entry) {
        return &entry != &kept && entry.cache == id && entry.url == url && kept.Serves(entry.decodedFor);
    });
    store->MakeRoom();
    return texture;
}

void PictureCache::Release(FunctionRef<bool(const std::string& url)> isWanted) {
    std::erase_if(store->entries, [&](const Entry& entry) {
        if (entry.cache != id || isWanted(entry.url)) return false;
        Destroy(entry.texture);
        return true;
    });
}

void PictureCache::Clear() {
    Release([](const std::string&) { return false; });
}

std::int64_t PictureCache::KeptPixels() {
    return store.IfCreated() ? store->Pixels() : 0;
}

}  // namespace KavriFramework
