/*
 * Draws parts of a mesh from GL buffers that Upload fills on the first draw, and again on the
 * first draw after OnTearDown, from the data the mesh keeps.
 */
#include "platform/engine/model/Mesh.h"

#include <GLES3/gl3.h>

#include <cstddef>

namespace Kiln {
namespace {

template <class T>
GlName Filled(GLenum target, const std::vector<T>& items) {
    GlName buffer(GlName::Kind::Buffer);
    glBindBuffer(target, buffer.Id());
    glBufferData(target, static_cast<GLsizeiptr>(items.size() * sizeof(T)), items.data(), GL_STATIC_DRAW);
    return buffer;
}

void Describe(Mesh::Attribute attribute, GLint size, GLenum type, std::size_t offset) {
    glEnableVertexAttribArray(attribute);
    // Types other than float are normalised, so a colour byte of 255 reaches the shader as 1.0.
    glVertexAttribPointer(attribute, size, type, type != GL_FLOAT, sizeof(MeshVertex),
                          reinterpret_cast<const void*>(offset));
}

}  // namespace

void Mesh::DrawPart(std::size_t part) {
    if (!vertexArray) Upload();
    // at() throws for a part that does not exist.
    const auto [first, count] = data->parts.at(part);
    glBindVertexArray(vertexArray.Id());
    // The offset is in bytes: first index 300 starts at 1200.
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(count), GL_UNSIGNED_INT,
                   reinterpret_cast<const void*>(first * sizeof(std::uint32_t)));
}

void Mesh::Upload() {
    vertexArray = GlName(GlName::Kind::VertexArray);
    // Bound before the buffers are filled, because the vertex array records the index buffer
    // binding and the attribute layout.
    glBindVertexArray(vertexArray.Id());
    vertexBuffer = Filled(GL_ARRAY_BUFFER, data->vertices);
    indexBuffer = Filled(GL_ELEMENT_ARRAY_BUFFER, data->indices);
    Describe(kPosition, 3, GL_FLOAT, offsetof(MeshVertex, position));
    Describe(kNormal, 3, GL_FLOAT, offsetof(MeshVertex, normal));
    Describe(kUv, 2, GL_FLOAT, offsetof(MeshVertex, uv));
    Describe(kColor, 4, GL_UNSIGNED_BYTE, offsetof(MeshVertex, color));
}

void Mesh::OnTearDown() {
    vertexArray = {};
    vertexBuffer = {};
    indexBuffer = {};
}

}  // namespace Kiln
