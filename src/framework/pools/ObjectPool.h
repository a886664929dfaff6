#pragma once

#include <any>
#include <deque>
#include <unordered_map>

#include "framework/extensions/DebugManager.h"
#include "platform/base/Delegate.h"
#include "platform/base/Log.h"
#include "platform/base/Object.h"

namespace KavriFramework {

/// For pooled objects that want to know when they are handed out and taken back.
class IObjectPoolEvent {
public:
    virtual void OnSpawnObjectEvent() = 0;
    virtual void OnReleaseObjectEvent() = 0;

protected:
    ~IObjectPoolEvent() = default;
};

/// What a pool's factory returns for one new slot.
template <class T>
struct ObjectFactoryFuncData {
    template <class T2>
    Ref<T2> GetReferenceAs() const {
        return MonoTypeReference.As<T2>();
    }

    T Object{};
    /// It must live as long as the item, or be `MonoTypeReference`.
    IObjectPoolEvent* ObjectPoolEvent = nullptr;
    Ref<Kiln::Object> MonoTypeReference;
    std::string PoolNodeKeyName;
};

/// One slot of a pool.
template <class T>
class ObjectPoolContainer {
public:
    explicit ObjectPoolContainer(const ObjectFactoryFuncData<T>& data)
        : Item(data.Object),
          ObjectPoolEvent(data.ObjectPoolEvent),
          listenerLife(data.MonoTypeReference ? data.MonoTypeReference->GetLiveness() : Liveness()) {}

    void Spawned() {
        Used = true;
        if (ObjectPoolEvent && listenerLife.IsAlive()) ObjectPoolEvent->OnSpawnObjectEvent();
    }

    void Release() {
        Used = false;
        if (ObjectPoolEvent && listenerLife.IsAlive()) ObjectPoolEvent->OnReleaseObjectEvent();
    }

    T Item;
    bool Used = false;
    IObjectPoolEvent* ObjectPoolEvent;

private:
    Liveness listenerLife;
};

/// Hands out free slots round-robin, and grows when all are in use. `T` is a handle that can be hashed, such as a `Ref`
/// or a `shared_ptr`, and the factory returns a new one each time. Main thread only.
template <class T>
class ObjectPool {
public:
    using Factory = Delegate<ObjectFactoryFuncData<T>()>;

    ObjectPool(Factory factoryFunc, int initialSize) : factoryFunc(std::move(factoryFunc)) { Warm(initialSize); }
    ObjectPool(const ObjectPool&) = delete;
    ObjectPool& operator=(const ObjectPool&) = delete;

    /// Adds that many slots.
    void Warm(int capacity) {
        for (int i = 0; i < capacity; ++i) CreateContainer();
    }

    ObjectPoolContainer<T>& CreateContainer() {
        lastFactoryData = factoryFunc();
        return list.emplace_back(lastFactoryData);
    }

    T GetItem() {
        ObjectPoolContainer<T>& slot = NextFreeSlot();
        usedLookup[slot.Item] = &slot;
        slot.Spawned();
        return slot.Item;
    }

    /// An item that is not handed out is a warning.
    void ReleaseItem(const T& item) {
        if (const auto used = usedLookup.extract(item))
            used.mapped()->Release();
        else
            Log::Warning("This object pool does not contain the item provided: " + ToLogText(item));
    }

    /// Throws `std::bad_any_cast` for anything but a `T`.
    template <std::same_as<std::any> Untyped>
    void ReleaseItem(const Untyped& item) {
        ReleaseItem(std::any_cast<const T&>(item));
    }

    int Count() const { return static_cast<int>(list.size()); }
    int CountUsedItems() const { return static_cast<int>(usedLookup.size()); }
    /// Of the slot created last.
    const ObjectFactoryFuncData<T>& GetObjectFactoryFuncData() const { return lastFactoryData; }
    const std::deque<ObjectPoolContainer<T>>& GetAllListContainer() const { return list; }

private:
    ObjectPoolContainer<T>& NextFreeSlot() {
        for (std::size_t looked = 0; looked < list.size(); ++looked) {
            lastIndex = (lastIndex + 1) % list.size();
            if (!list[lastIndex].Used) return list[lastIndex];
        }
        return CreateContainer();
    }

    Factory factoryFunc;
    std::deque<ObjectPoolContainer<T>> list;
    std::unordered_map<T, ObjectPoolContainer<T>*> usedLookup;
    std::size_t lastIndex = 0;
    ObjectFactoryFuncData<T> lastFactoryData;
};

}  // namespace KavriFramework
