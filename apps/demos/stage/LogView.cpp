#include "demos/stage/LogView.h"

#include "platform/base/Strings.h"
#include "platform/engine/canvas/Text.h"

namespace KilnDemos {
namespace {

constexpr std::size_t kLinesKept = 40;

/// Without the framework logger's colour tags, time and stack.
std::string_view MessageOf(std::string_view line) {
    line = line.substr(0, line.rfind("<Kiln Log>"));
    if (line.starts_with("<color=")) {
        line = line.substr(0, line.rfind("</color>"));
        line.remove_prefix(line.find('>') + 1);
    }
    return Strings::Trim(line.substr(0, line.find("\n  at ")));
}

}  // namespace

void LogView::OnCreate() {
    Log::AddListener({this, &LogView::OnLine});
}

void LogView::OnDestroy() {
    Log::RemoveListener({this, &LogView::OnLine});
}

void LogView::OnLine(const LogEntry& entry) {
    const std::scoped_lock guard(lock);
    lines.emplace_back(MessageOf(entry.message));
    if (lines.size() > kLinesKept) lines.pop_front();
    changed = true;
}

void LogView::OnFrame() {
    std::unique_lock guard(lock);
    if (!std::exchange(changed, false)) return;
    std::string text = Strings::Join({lines.begin(), lines.end()}, "\n");
    guard.unlock();
    GetComponent<Text>()->SetText(std::move(text));
}

}  // namespace KilnDemos
