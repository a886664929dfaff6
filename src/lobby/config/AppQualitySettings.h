#pragma once

#include <string>

/// The render scales of the engine's quality levels. Main thread only.
namespace AssetsLobbyCoreApp::AppQualitySettings {

/// Gives each level the scale that goes with its name.
void ResetQualitySettings();

/// For the current level.
void SetRenderScale(float scale);

void SetQualityByIndex(int index);

/// A name that no level has changes nothing.
void SetQualityByName(const std::string& name);

}  // namespace AssetsLobbyCoreApp::AppQualitySettings
