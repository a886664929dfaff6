/*
 * Works on quality levels by index and finds an index by searching the engine's list of names.
 * Render scales are written to a level's pipeline, either to the named levels in one go or to the
 * current one.
 */
#include "lobby/config/AppQualitySettings.h"

#include <algorithm>
#include <array>

#include "framework/extensions/DebugManager.h"
#include "lobby/Namespaces.h"
#include "platform/engine/render/QualitySettings.h"

namespace AssetsLobbyCoreApp::AppQualitySettings {
namespace {

constexpr std::array<std::pair<std::string_view, float>, 4> kRenderScales{
    {{"Low", 0.85F}, {"Performant", 0.9F}, {"Balanced", 1.0F}, {"High Fidelity", 1.0F}}};

const std::string& CurrentLevelName() {
    // `at` throws when the level is no valid index into the names.
    return QualitySettings::Names().at(QualitySettings::Level());
}

std::optional<int> LevelNamed(std::string_view name) {
    const std::vector<std::string>& names = QualitySettings::Names();
    const auto found = std::ranges::find(names, name);
    if (found == names.end()) return std::nullopt;
    // The position in the list is the level's index.
    return static_cast<int>(found - names.begin());
}

}  // namespace

void ResetQualitySettings() {
    DebugManager::Log("Current Quality Level: " + CurrentLevelName());
    for (const auto& [name, scale] : kRenderScales) {
        // A name the engine does not have is skipped, and a level outside the table keeps its
        // scale.
        if (const auto level = LevelNamed(name)) QualitySettings::PipelineAt(*level)->SetRenderScale(scale);
    }
}

void SetRenderScale(float scale) {
    QualitySettings::CurrentPipeline()->SetRenderScale(scale);
}

void SetQualityByIndex(int index) {
    QualitySettings::SetLevel(index);
    DebugManager::Log("Quality set to: " + CurrentLevelName());
}

void SetQualityByName(const std::string& name) {
    // Going through the index version keeps the log line for both ways.
    if (const auto level = LevelNamed(name)) SetQualityByIndex(*level);
}

}  // namespace AssetsLobbyCoreApp::AppQualitySettings
