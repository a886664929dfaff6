#pragma once

#include "framework/Framework.h"
#include "platform/engine/scene/SceneObject.h"

namespace KavriFramework {

/// Picks the quality level from the device's hardware, before its first frame.
class QualityOptions : public Component {
public:
    /// 0 to 3.
    static int LevelFor(int processorCount, int memoryMb, int processorMhz);

    void OnFirstFrame() override { AutoDetectQuality(); }
    void AutoDetectQuality() const;

    int editorQualityLevel = 1;
    /// Use `editorQualityLevel`, whatever the hardware.
    bool UseSetEditorQualityByBuildPack = false;

    KILN_FIELDS(QualityOptions, Component, editorQualityLevel, UseSetEditorQualityByBuildPack)
};

}  // namespace KavriFramework
