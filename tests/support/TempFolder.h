#pragma once

#include "platform/base/Files.h"

namespace Kiln::Testing {

/// An empty folder that goes, with all in it, when this does.
class TempFolder {
public:
    TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    ~TempFolder();

    const Path& Get() const { return path; }
    Path operator/(const Path& relative) const { return path / relative; }

private:
    Path path;
};

/// build/<preset>, found from the running program.
Path BuildFolder();

/// The repository.
Path SourceFolder();

}  // namespace Kiln::Testing
