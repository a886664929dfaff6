#pragma once

#include <string>
#include <vector>

#include "platform/base/Object.h"

namespace Kiln {

/// How one quality level draws.
class RenderPipelineAsset : public Object {
public:
    /// See `SetMsaaSamples`.
    explicit RenderPipelineAsset(int msaaSamples = 1);

    /// Cameras draw at this fraction of the screen's resolution and are stretched; the overlay pass is always sharp.
    float RenderScale() const { return renderScale; }
    /// Clamped to 0.1 to 2.
    void SetRenderScale(float value);

    /// How many samples a pixel has in the cameras that allow multisampling: 1 (none), 2, 4 or 8, and never more than
    /// the context offers. It smooths the edges of what they draw.
    int MsaaSamples() const { return msaaSamples; }
    /// Clamped to 1 to 8 and rounded down to one of those.
    void SetMsaaSamples(int value);

private:
    float renderScale = 1;
    int msaaSamples = 1;
};

/// The levels are "Low", "Performant", "Balanced" and "High Fidelity"; the last is in force at first. They sample
/// each pixel 1, 2, 4 and 4 times where a camera allows multisampling. Main thread only.
namespace QualitySettings {

const std::vector<std::string>& Names();
int Level();
/// An index out of range is clamped.
void SetLevel(int index);

/// None for an index out of range.
Ref<RenderPipelineAsset> PipelineAt(int index);
Ref<RenderPipelineAsset> CurrentPipeline();

/// Shaders have one level of detail, so there is no limit.
inline constexpr int kMaximumShaderLod = 2147483647;

}  // namespace QualitySettings
}  // namespace Kiln
