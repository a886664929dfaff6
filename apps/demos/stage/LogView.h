#pragma once

#include <deque>
#include <mutex>

#include "demos/Namespaces.h"
#include "platform/base/Log.h"
#include "platform/engine/scene/SceneObject.h"

namespace KilnDemos {

/// Shows the latest log lines in the label on its object.
class LogView final : public Component {
public:
    void OnCreate() override;
    void OnFrame() override;
    void OnDestroy() override;

private:
    /// Any thread.
    void OnLine(const LogEntry& entry);

    std::mutex lock;
    std::deque<std::string> lines;
    bool changed = false;
};

}  // namespace KilnDemos
