/*
 * Writes the gray log line for a singleton's default Init.
 */
#include "framework/tree/Singleton.h"

#include "framework/extensions/DebugManager.h"

namespace KavriFramework {

void LogSingletonInit(const std::type_info& type) {
    DebugManager::LogGray("Singleton<" + QualifiedTypeName(type) + "> Init()");
}

}  // namespace KavriFramework
