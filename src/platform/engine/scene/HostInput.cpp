/*
 * Queues input in order of arrival until Take hands over the whole batch and leaves the queue
 * empty.
 */
#include "platform/engine/scene/HostInput.h"

#include "platform/base/PerModule.h"

namespace Kiln {
namespace {

PerModule<std::vector<HostInputEvent>> waiting;

}  // namespace

void HostInput::Push(HostInputEvent event) {
    waiting->push_back(std::move(event));
}

std::vector<HostInputEvent> HostInput::Take() {
    return std::exchange(*waiting, {});
}

}  // namespace Kiln
