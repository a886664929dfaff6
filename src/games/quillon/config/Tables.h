#pragma once

#include <algorithm>
#include <optional>
#include <stdexcept>
#include <vector>

namespace QuillonApp {

/// The first row whose `column` holds `key`, or null.
template <class Row, class Key>
const Row* FindRow(const std::vector<Row>& rows, Key Row::* column, Key key) {
    const auto found = std::ranges::find(rows, key, column);
    return found == rows.end() ? nullptr : &*found;
}

/// A part that a config file must have. Throws `complaint` when it lacks it.
template <class T>
const T& Required(const std::optional<T>& part, const char* complaint) {
    if (!part) throw std::runtime_error(complaint);
    return *part;
}

}  // namespace QuillonApp
