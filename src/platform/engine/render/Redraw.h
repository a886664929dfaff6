#pragma once

#include <type_traits>
#include <utility>

#include "platform/engine/scene/Screen.h"

namespace Kiln {

/// The body of a setter whose value shows: stores it and asks for a redraw, unless nothing changes.
template <class T>
void SetVisibleValue(T& field, std::type_identity_t<T> value) {
    if (field == value) return;
    field = std::move(value);
    Screen::RequestRedraw();
}

}  // namespace Kiln
