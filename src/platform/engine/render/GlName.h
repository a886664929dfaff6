#pragma once

#include <utility>

namespace Kiln {

/// Owns one object of the GL context, which must be current when this is made or destroyed.
class GlName {
public:
    enum class Kind { Texture, Buffer, VertexArray, Framebuffer, Renderbuffer, Program };

    GlName() = default;
    explicit GlName(Kind kind);
    GlName(GlName&& other) noexcept : kind(other.kind), id(std::exchange(other.id, 0)) {}
    GlName& operator=(GlName&& other) noexcept;
    ~GlName();

    /// How many of that kind exist.
    static int Count(Kind kind);

    unsigned Id() const { return id; }
    explicit operator bool() const { return id != 0; }

private:
    Kind kind = Kind::Texture;
    unsigned id = 0;
};

}  // namespace Kiln
