#include "framework/extensions/QualityOptions.h"

#include <fmt/format.h>

#include "platform/base/Device.h"
#include "platform/base/Log.h"
#include "platform/engine/render/QualitySettings.h"

namespace KavriFramework {

int QualityOptions::LevelFor(int processorCount, int memoryMb, int processorMhz) {
    struct Tier {
        int level, processors, memoryMb, mhz;
    };
    constexpr Tier kTiers[] = {{3, 8, 3800, 2100}, {2, 8, 2800, 1800}, {1, 4, 800, 1200}};
    for (const Tier& tier : kTiers)
        if (processorCount >= tier.processors && memoryMb >= tier.memoryMb && processorMhz >= tier.mhz)
            return tier.level;
    return 0;
}

void QualityOptions::AutoDetectQuality() const {
    QualitySettings::SetLevel(UseSetEditorQualityByBuildPack
                                  ? editorQualityLevel
                                  : LevelFor(Device::ProcessorCount(), Device::MemoryMb(), Device::ProcessorMhz()));
    Log::Info(fmt::format("Quality Setting: {}", QualitySettings::Level()));
    if (!UseSetEditorQualityByBuildPack)
        Log::Info(fmt::format("Max LOD Setting: {}", QualitySettings::kMaximumShaderLod));
}

}  // namespace KavriFramework
