/*
 * Keeps one pipeline asset per quality level in per-module state, with the index of the level in
 * force. The current asset is looked up through that index, which starts at the last level and is
 * clamped when set. Setters bring a value into range first, so the redraw they ask for depends on
 * the value kept.
 */
#include "platform/engine/render/QualitySettings.h"

#include <algorithm>
#include <bit>

#include "platform/base/PerModule.h"
#include "platform/engine/render/Redraw.h"

namespace Kiln {
namespace {

constexpr float kLeastRenderScale = 0.1f;
constexpr float kGreatestRenderScale = 2;
constexpr int kMostMsaaSamples = 8;

/// By level. Multisampling costs memory and time in proportion to its samples (see docs/drawing.md).
constexpr int kMsaaSamples[] = {1, 2, 4, 4};

// Clamping comes first so that no negative number reaches the cast: -3 gives 1, 6 gives 4 and 100
// gives 8.
int SupportedSamples(int asked) {
    return static_cast<int>(std::bit_floor(static_cast<unsigned>(std::clamp(asked, 1, kMostMsaaSamples))));
}

std::vector<RenderPipelineAsset> StandardPipelines() {
    return {std::begin(kMsaaSamples), std::end(kMsaaSamples)};
}

struct Levels {
    std::vector<std::string> names{"Low", "Performant", "Balanced", "High Fidelity"};
    std::vector<RenderPipelineAsset> pipelines = StandardPipelines();
    // Taken from the names but also used to index `pipelines`, so both lists must keep the same
    // length.
    int last = static_cast<int>(names.size()) - 1;
    int current = last;
};
PerModule<Levels> levels;

}  // namespace

RenderPipelineAsset::RenderPipelineAsset(int msaaSamples) : msaaSamples(SupportedSamples(msaaSamples)) {}

void RenderPipelineAsset::SetRenderScale(float value) {
    // A NaN fails the comparison and so becomes the least scale; a plain clamp would let it
    // through.
    SetVisibleValue(renderScale, value > kLeastRenderScale ? std::min(value, kGreatestRenderScale) : kLeastRenderScale);
}

void RenderPipelineAsset::SetMsaaSamples(int value) {
    SetVisibleValue(msaaSamples, SupportedSamples(value));
}

const std::vector<std::string>& QualitySettings::Names() {
    return levels->names;
}

int QualitySettings::Level() {
    return levels->current;
}

void QualitySettings::SetLevel(int index) {
    SetVisibleValue(levels->current, std::clamp(index, 0, levels->last));
}

Ref<RenderPipelineAsset> QualitySettings::PipelineAt(int index) {
    return index >= 0 && index <= levels->last ? &levels->pipelines[index] : nullptr;
}

Ref<RenderPipelineAsset> QualitySettings::CurrentPipeline() {
    return PipelineAt(Level());
}

}  // namespace Kiln
