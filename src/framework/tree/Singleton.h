#pragma once

#include <memory>
#include <stdexcept>

#include "framework/tree/ITreeNodeExtend.h"
#include "platform/base/PerModule.h"
#include "platform/base/Strings.h"

namespace KavriFramework {

class SingletonException : public std::runtime_error {
public:
    using runtime_error::runtime_error;
};

void LogSingletonInit(const std::type_info& type);

/// A plain object made on first use. `T` is the deriving class, and needs a public default constructor.
/// Main thread only.
template <class T>
class Singleton : public Owner {
public:
    static Ref<T> Instance() {
        if (*instance) return instance->get();
        const auto made = std::make_shared<T>();
        *instance = made;
        static_cast<Singleton&>(*made).Init();
        return made.get();
    }

    /// Runs right after construction.
    virtual void Init() { LogSingletonInit(typeid(T)); }
    /// Forgets the instance, which lives until the frame ends; the next `Instance` makes another.
    virtual void Dispose() { KeepUntilFrameEnd(std::exchange(*instance, nullptr)); }

protected:
    /// Throws `SingletonException` while an instance is stored.
    Singleton() {
        if (*instance)
            throw SingletonException("This" + QualifiedTypeName(typeid(T)) + "Singleton Instance is Not NULL !!!");
    }

private:
    static inline PerModule<std::shared_ptr<T>> instance;
};

}  // namespace KavriFramework
