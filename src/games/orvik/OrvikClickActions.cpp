/*
 * Maps each action name from the host to the method that serves it. Arguments are taken from
 * `data` inside the chosen entry, so a missing one throws before the method is entered. Some
 * methods get single values and others the whole text, which they parse themselves.
 */
#include "framework/extensions/DebugManager.h"
#include "games/orvik/ActionData.h"
#include "games/orvik/OrvikClick.h"

namespace Orvik {

void OrvikClick::GetAppOrvikMessageEvent(const std::string& action, const std::string& callbackId,
                                         const std::string& data) {
    const auto required = [&](const char* key) { return ActionData::Require(data, key); };
    const auto optional = [&](const char* key) { return ActionData::Find(data, key).value_or(""); };
    // The entries capture this call's arguments by reference, so the table is built for each call
    // and must not outlive it.
    const std::pair<std::string_view, std::function<void()>> actions[] = {
        {"updateMatrix", [&] { updateMatrix(required("matrix")); }},
        {"setTouchEnabled", [&] { isControl = ToBool(required("enabled"), true); }},
        {"rotateTo", [&] { rotateTo(data, callbackId); }},
        {"provideModelRotateXY", [&] { provideModelRotateXY(callbackId); }},
        {"updateMaximumRotateDegreeRange", [&] { updateMaximumRotateDegreeRange(data); }},
        {"playAnimator", [&] { playAnimator(data, callbackId); }},
        {"setAnimatorToLastFrame", [&] { setAnimatorToLastFrame(data, callbackId); }},
        {"clearAnimators", [&] { clearAnimators(required("reset"), optional("nextAnim")); }},
        {"removeAnimator", [&] { removeAnimator(required("animatorName")); }},
        {"showElement", [&] { showElement(required("elementName")); }},
        {"hideElement", [&] { hideElement(optional("elementName")); }},
        {"resetElementMaterial", [&] { resetElementMaterial(required("elementName")); }},
        {"changeElementColorFactor", [&] { changeElementColorFactor(data); }},
        {"changeElementEmissiveFactor", [&] { changeElementEmissiveFactor(data); }},
    };

    if (action.empty()) return DebugManager::LogError("action is empty");
    for (const auto& [name, run] : actions) {
        // Names match exactly, including letter case, and one entry runs at most.
        if (name == action) return run();
    }
    DebugManager::LogError(fmt::format("action {} is not found!", Strings::Excerpt(action)));
}

bool OrvikClick::ToBool(std::string_view str, bool defaultValue) {
    // Only this exact text is false among numbers: "0.0" goes on to the next line and is true.
    if (str == "0") return false;
    // An infinity or NaN does not count as a number and falls through to the words.
    if (const auto number = Strings::ParseDouble(str); number && std::isfinite(*number)) return true;
    const std::string word = Strings::ToLower(Strings::Trim(str));
    // " TRUE " is true and "False" is false; another word, such as "maybe", gives the default.
    return word == "true" || (word != "false" && defaultValue);
}

}  // namespace Orvik
