#pragma once

#include <cstdint>
#include <string>
#include <utility>

#include "platform/base/Ref.h"

namespace Kiln {

/// Anything that the engine or the toolkit owns: scene objects, components, UI objects, textures, clips.
/// Made with `New`, reached through `Ref`, ended with `Destroy` or by the module's shutdown. Main thread only.
class Object : public Owner {
public:
    /// Unique within the module's life, rising in order of creation.
    int InstanceId() const { return instanceId; }

    /// True from the call of `Destroy` or `DestroyNow` on.
    bool IsDestroying() const { return stage != Stage::Live; }

protected:
    /// Runs once, while references still work. The memory is freed later, at the end of the frame.
    virtual void OnTearDown() {}

private:
    friend class ObjectTable;
    enum class Stage : std::uint8_t { Live, Marked, TornDown };

    int instanceId = 0;
    Stage stage = Stage::Live;
};

/// Owns every `Object`.
class ObjectTable {
public:
    static void Adopt(Object* object);
    static void Mark(Object& object);
    static void TearDown(Object& object);

    /// The frame's end: tears down what is marked and frees what is torn down.
    static void Collect();

    /// Tears down and frees everything, oldest first.
    static void DestroyAll();

    static std::size_t Count();
};

template <class T, class... Args>
Ref<T> New(Args&&... args) {
    T* object = new T(std::forward<Args>(args)...);
    ObjectTable::Adopt(object);
    return object;
}

/// Marks the object: it works until the frame ends. Harmless for an empty or dead reference.
void Destroy(const Ref<Object>& object);

/// Runs the object's hooks and kills its references at once; `this` stays valid until the frame ends.
void DestroyNow(const Ref<Object>& object);

}  // namespace Kiln
