/*
 * Makes and deletes GL objects by kind and keeps a count of the living ones. A move hands over the
 * id without touching the counts, so an object is counted once however often it changes hands. The
 * counts have no lock, so names belong on one thread.
 */
#include "platform/engine/render/GlName.h"

#include <GLES3/gl3.h>

#include <array>

namespace Kiln {
namespace {

// Sized by the last kind: one added after `Program` has to take its place here.
std::array<int, static_cast<std::size_t>(GlName::Kind::Program) + 1> counts{};

}  // namespace

GlName::GlName(Kind kind) : kind(kind) {
    switch (kind) {
        case Kind::Texture: glGenTextures(1, &id); break;
        case Kind::Buffer: glGenBuffers(1, &id); break;
        case Kind::VertexArray: glGenVertexArrays(1, &id); break;
        case Kind::Framebuffer: glGenFramebuffers(1, &id); break;
        case Kind::Renderbuffer: glGenRenderbuffers(1, &id); break;
        case Kind::Program: id = glCreateProgram(); break;
    }
    // An id of 0 is not counted, just as the destructor does not count it off.
    if (id != 0) ++counts.at(static_cast<std::size_t>(kind));
}

int GlName::Count(Kind kind) {
    return counts.at(static_cast<std::size_t>(kind));
}

GlName& GlName::operator=(GlName&& other) noexcept {
    // After the swaps `taken` holds our former object and deletes it on return. Moving a name to
    // itself works too, as the id goes out and comes back.
    GlName taken(std::move(other));
    std::swap(kind, taken.kind);
    std::swap(id, taken.id);
    return *this;
}

GlName::~GlName() {
    if (id == 0) return;
    --counts.at(static_cast<std::size_t>(kind));
    switch (kind) {
        case Kind::Texture: glDeleteTextures(1, &id); break;
        case Kind::Buffer: glDeleteBuffers(1, &id); break;
        case Kind::VertexArray: glDeleteVertexArrays(1, &id); break;
        case Kind::Framebuffer: glDeleteFramebuffers(1, &id); break;
        case Kind::Renderbuffer: glDeleteRenderbuffers(1, &id); break;
        case Kind::Program: glDeleteProgram(id); break;
    }
}

}  // namespace Kiln
