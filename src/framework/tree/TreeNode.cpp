/*
 * Gives a plain node its id, builds its display name and reports its destruction to the registry.
 * The last owner may let go on any thread, so the report is posted to the main thread when needed.
 */
#include "framework/tree/TreeNode.h"

#include <fmt/format.h>

#include "framework/tree/NodeRegistry.h"
#include "platform/base/Runtime.h"
#include "platform/base/Strings.h"
#include "platform/base/Threads.h"

namespace KavriFramework {

PlainTreeNode::PlainTreeNode(const std::type_info& type) : declaredType(type) {
    TreeNodeLinks::Id(*this) = ITreeNodeExtend::GetNewId();
}

PlainTreeNode::~PlainTreeNode() {
    EndLife();
    if (Runtime::IsQuitting()) return;
    // Captures values only, since the posted note may run after the node is gone.
    const auto note = [id = Id(), typeName = ShortTypeName(declaredType), name = NodeName()] {
        NodeRegistry::NoteDestroyed(id, typeName, name);
    };
    if (MainThread::IsCurrent())
        note();
    else
        MainThread::Post(note);
}

std::string PlainTreeNode::NodeName() const {
    // A short number from the address: with an alignment of 16, address 4096 gives 256.
    const auto hashCode = reinterpret_cast<std::uintptr_t>(this) / alignof(std::max_align_t) % INT32_MAX;
    // In the constructor and the destructor, the deriving class is not there to ask.
    const std::type_info& type = typeid(*this) == typeid(PlainTreeNode) ? declaredType : typeid(*this);
    return fmt::format("{}({} {})", ShortTypeName(type), hashCode, Id());
}

}  // namespace KavriFramework
