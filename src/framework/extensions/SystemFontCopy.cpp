#include "framework/extensions/SystemFontCopy.h"

#include "framework/extensions/DebugManager.h"
#include "platform/base/Files.h"
#include "platform/base/Guard.h"
#include "platform/base/Runtime.h"
#include "platform/base/Threads.h"

namespace KavriFramework {

void FilesExtension::MoveAllOSFontsToPersistentPath(const std::vector<std::string>& fontPaths) {
    // A font can be tens of megabytes, so the copies are made on the pool. They are local files, read as such: the
    // HTTP clients fetch only web addresses.
    const auto copy = [fontPaths, folder = Runtime::Options().persistentFolder] {
        for (const std::string& font : fontPaths) {
            Guard([&] { Files::Write(folder / Path(font).filename(), Files::Read(font)); },
                  [&](const Failure& failure) {
                      DebugManager::Log(fmt::format("Cannot copy the font {}: {}", font, failure.message));
                  });
        }
    };
    ThreadPool::Run(copy, [] { DebugManager::Log("MoveAllOSFontsToPersistentPath() finish!"); });
}

}  // namespace KavriFramework
