#include "platform/base/Delegate.h"

#include <cstring>

namespace Kiln {

DelegateBase::Target::~Target() = default;

DelegateBase::operator bool() const {
    return target && target->owner.IsAlive();
}

bool DelegateBase::operator==(const DelegateBase& other) const {
    if (target == other.target) return true;
    if (!target || !other.target || !target->object) return false;
    return target->object == other.target->object && target->owner == other.target->owner &&
           std::memcmp(target->member, other.target->member, sizeof target->member) == 0;
}

void DelegateBase::Bind(Target* fresh, const Owner* owner) {
    target.reset(fresh);
    if (owner) target->owner = owner->GetLiveness();
}

}  // namespace Kiln
