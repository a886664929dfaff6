/*
 * Owns one node per type and switches between them, running the old node's exit hook before the
 * new one's enter hook.
 */
#include "platform/base/StateMachine.h"

#include "platform/base/Log.h"
#include "platform/base/Strings.h"

namespace Kiln {

void StateMachine::Update() {
    if (current) current->OnUpdate();
}

void StateMachine::Add(const std::type_info& type, std::unique_ptr<StateNode> node) {
    // A second node of the same type is dropped and the first stays.
    const auto [entry, isNew] = nodes.try_emplace(type, std::move(node));
    if (!isNew) return Log::Error("State node added twice: " + QualifiedTypeName(type));
    entry->second->OnCreate(*this);
}

void StateMachine::Enter(const std::type_info& type) {
    const auto found = nodes.find(type);
    if (found == nodes.end()) return Log::Error("Unknown state node: " + QualifiedTypeName(type));
    // Cleared before the hook runs, so that a non-null value afterwards means the hook itself
    // entered a state.
    if (StateNode* leaving = std::exchange(current, nullptr)) {
        leaving->OnExit();
        if (current) return;  // Its exit hook chose another state.
    }
    current = found->second.get();
    currentName = QualifiedTypeName(type);
    current->OnEnter();
}

}  // namespace Kiln
