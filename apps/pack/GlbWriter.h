#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <span>
#include <string>

namespace Kiln::Pack {

/// Assembles a glTF 2.0 binary with one buffer. It checks nothing.
class GlbWriter {
public:
    /// Appends an item to one of the description's lists, and gives its index. So do the following.
    int Add(const char* list, nlohmann::json item);
    int AddView(std::string_view bytes);
    /// An accessor of `width` floats an element, with its bounds.
    int AddFloats(std::span<const float> numbers, int width);
    int AddIndices(std::span<const std::uint32_t> indices);

    std::string Finish() const;

    nlohmann::json description = {{"asset", {{"version", "2.0"}}}};

private:
    std::string data;
};

}  // namespace Kiln::Pack
