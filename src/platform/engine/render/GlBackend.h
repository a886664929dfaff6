#pragma once

#include <map>
#include <optional>

#include "platform/engine/render/GlProgram.h"
#include "platform/engine/render/GlState.h"
#include "platform/engine/render/Recording.h"

namespace Kiln {

struct Shader;

/// Turns recorded passes into GL calls. Needs the context from construction on.
class GlBackend {
public:
    GlBackend();

    /// Draws into the bound framebuffer and returns the number of draw calls.
    int Submit(const Batcher::Recording& pass, PixelArea viewport);

private:
    /// Each combination has a program that does no more than it needs.
    struct Variant {
        auto operator<=>(const Variant&) const = default;

        const Shader* shader;
        int textureCount;
        bool grey;
        bool formsMask;
    };

    /// Null, after one error line, for a shader that does not compile.
    const GlProgram* ProgramFor(const Variant& variant);
    void Upload(const Batcher::Recording& pass);
    void Draw(const DrawCall& call);
    void RunCustom(const DrawCall& call);

    GlName vertexArray{GlName::Kind::VertexArray};
    GlName vertexBuffer{GlName::Kind::Buffer};
    GlName indexBuffer{GlName::Kind::Buffer};
    std::map<Variant, std::optional<GlProgram>> programs;
};

}  // namespace Kiln
