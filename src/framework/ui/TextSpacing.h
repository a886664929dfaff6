#pragma once

#include "framework/Framework.h"
#include "platform/engine/canvas/Graphic.h"

namespace KavriFramework {

/// Moves the characters of its text apart, to the right within a line and downward from line to line.
class TextSpacing final : public MeshEffect {
public:
    /// The vertices of one character.
    static constexpr std::size_t VERTEXT_RANGE = 6;

    void ModifyMesh(VertexList& vertices) override;

    float spacing_x = 0;
    float spacing_y = 0;

    KILN_FIELDS(TextSpacing, Component, spacing_x, spacing_y)
};

}  // namespace KavriFramework
