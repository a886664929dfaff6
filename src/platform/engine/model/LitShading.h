#pragma once

#include <string_view>

#include "platform/engine/scene/Math.h"

namespace Kiln {

class Material;

/// How a mesh is coloured: the material's colour and main texture times the vertex colour, under the ambient light
/// and the scene's `Light`, with a highlight and a glow.
namespace LitShading {

// The material's keywords. Without either of the alpha ones a surface is opaque, whatever its colour's alpha.
inline constexpr std::string_view kEmission = "_EMISSION";
inline constexpr std::string_view kAlphaBlend = "_ALPHA_BLEND";
inline constexpr std::string_view kAlphaCut = "_ALPHA_CUT";
inline constexpr std::string_view kDoubleSided = "_DOUBLE_SIDED";

// Its properties.
inline constexpr std::string_view kEmissionColor = "_EmissionColor";  ///< Added while `kEmission` is on.
inline constexpr std::string_view kGloss = "_Gloss";                  ///< From 0, matt, to 1.
inline constexpr std::string_view kCutOff = "_CutOff";                ///< The least alpha that `kAlphaCut` shows.

/// Inside a custom draw: sets the program and the state in which `Mesh::DrawPart` draws with that material.
void Use(const Material& material, Color tint, const Mat4& model, const Mat4& viewProjection);

}  // namespace LitShading
}  // namespace Kiln
