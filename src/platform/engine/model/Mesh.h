#pragma once

#include <memory>

#include "platform/base/Object.h"
#include "platform/engine/model/TriangleTree.h"
#include "platform/engine/render/GlName.h"

namespace Kiln {

/// Triangles to draw and to cast rays at. They reach the GL context only when drawn. Main thread only.
class Mesh final : public Object {
public:
    /// The vertex attributes' locations in a program.
    enum Attribute { kPosition, kNormal, kUv, kColor };

    /// Builds the ray tree at once, so that the first tap is as quick as any other.
    explicit Mesh(std::shared_ptr<const MeshData> given) : data(std::move(given)), tree(*data) {}
    /// With a tree built elsewhere, over `given`.
    Mesh(std::shared_ptr<const MeshData> given, TriangleTree built) : data(std::move(given)), tree(std::move(built)) {}

    std::size_t PartCount() const { return data->parts.size(); }
    const TriangleTree& Tree() const { return tree; }

    /// While drawing: draws one part with the program in use.
    void DrawPart(std::size_t part);

protected:
    void OnTearDown() override;

private:
    void Upload();

    std::shared_ptr<const MeshData> data;
    TriangleTree tree;
    GlName vertexArray;
    GlName vertexBuffer;
    GlName indexBuffer;
};

}  // namespace Kiln
