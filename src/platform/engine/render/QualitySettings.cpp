#include "platform/engine/render/QualitySettings.h"

#include <algorithm>

#include "platform/base/PerModule.h"
#include "platform/engine/render/Redraw.h"

namespace Kiln {
namespace {

constexpr float kLeastRenderScale = 0.1f;
constexpr float kGreatestRenderScale = 2;

struct Levels {
    std::vector<std::string> names{"Low", "Performant", "Balanced", "High Fidelity"};
    std::vector<RenderPipelineAsset> pipelines = std::vector<RenderPipelineAsset>(names.size());
    int last = static_cast<int>(names.size()) - 1;
    int current = last;
};
PerModule<Levels> levels;

}  // namespace

void RenderPipelineAsset::SetRenderScale(float value) {
    SetVisibleValue(renderScale, value > kLeastRenderScale ? std::min(value, kGreatestRenderScale) : kLeastRenderScale);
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
