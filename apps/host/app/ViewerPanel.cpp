#include "host/app/ViewerPanel.h"

#include <fmt/format.h>
#include <imgui.h>

namespace KilnHost {
namespace {

constexpr std::size_t kEventsShown = 4;
constexpr int kButtonsAcross = 5;
constexpr float kFontScale = 0.72f;

// In design pixels.
constexpr float kDesignWidth = 750;
constexpr float kPadding = 14;
constexpr float kGap = 8;
constexpr float kCorner = 12;
constexpr float kButtonHeight = 48;

/// Cut short with an ellipsis where it would run past `width` surface pixels, and never inside a character.
std::string Elided(std::string text, float width) {
    constexpr const char* kEllipsis = "...";
    if (ImGui::CalcTextSize(text.c_str()).x <= width) return text;
    while (!text.empty() && ImGui::CalcTextSize((text + kEllipsis).c_str()).x > width) {
        while (!text.empty() && (static_cast<unsigned char>(text.back()) & 0xC0) == 0x80) text.pop_back();
        if (!text.empty()) text.pop_back();
    }
    return text + kEllipsis;
}

}  // namespace

ViewerPanel::ViewerPanel(PhoneApp& app, PhoneScreen& screen) : app(app), screen(screen) {
    app.Handle("orvik", [this](const ModuleRequest& request) { OnEvent(request.Data()); });
    screen.AddPanel("Orvik", [this] { Draw(); });
}

std::vector<ViewerPanel::Button> ViewerPanel::Buttons() const {
    const auto animation = [](const std::string& name) { return Json{{"animatorName", name}}; };
    const auto turn = [](int rx) { return Json{{"rx", rx}, {"ry", 0}, {"degreePerMilliseconds", 0.06}}; };
    const Json named = {{"elementName", element}};
    return {
        {"Turn left", "rotateTo", turn(-30)},
        {"Turn right", "rotateTo", turn(30)},
        {"Face front", "updateMatrix", {{"matrix", {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}}}},
        {"Ask angles", "provideModelRotateXY", nullptr},
        {"Reset", "clearAnimators", {{"reset", true}}},
        {"Touch on", "setTouchEnabled", {{"enabled", true}}},
        {"Touch off", "setTouchEnabled", {{"enabled", false}}},
        {"Free turn", "updateMaximumRotateDegreeRange", {{"x", 180}, {"y", 40}}},
        {"Bite", "playAnimator", animation("orvik_shut")},
        {"Open", "playAnimator", animation("orvik_open")},
        {"Press", "playAnimator", animation(element)},
        {"Press now", "setAnimatorToLastFrame", animation(element)},
        {"Release", "removeAnimator", animation(element)},
        {"Hide", "hideElement", named},
        {"Show", "showElement", named},
        {"Gild", "changeElementColorFactor", {{"elementName", element}, {"r", 1}, {"g", 0.76}, {"b", 0.2}}},
        {"Glow", "changeElementEmissiveFactor", {{"elementName", element}, {"r", 0}, {"g", 0.2}, {"b", 0.6}}},
        {"Clean", "resetElementMaterial", named},
    };
}

void ViewerPanel::Send(const Button& button) {
    app.Push("orvik", {{"action", button.action}, {"callbackId", std::to_string(++sentCount)}, {"data", button.data}});
}

void ViewerPanel::OnEvent(const Json& event) {
    const std::string name = event.at("action");
    const Json& data = event.at("data");
    if (name == "onLoadSucceed") {
        events.clear();
        const Json& elements = data.at("elements");
        element = elements.size() > 1 ? elements[1].get<std::string>() : "";
    } else if (name == "onElementClicked") {
        element = data.at("elementName");
    }

    const bool isRepeat = !events.empty() && events.back().name == name;
    if (isRepeat) {
        ++events.back().repeats;
    } else {
        events.push_back({name});
    }
    events.back().detail = data.is_null() ? "" : Dump(data);
    if (events.size() > kEventsShown) events.pop_front();
    screen.Invalidate();
}

void ViewerPanel::Draw() {
    const ImVec2 display = ImGui::GetIO().DisplaySize;
    const float scale = display.x / kDesignWidth;
    const std::pair<ImGuiStyleVar, float> spacings[] = {{ImGuiStyleVar_WindowPadding, kPadding},
                                                        {ImGuiStyleVar_ItemSpacing, kGap}};
    for (const auto& [style, size] : spacings) ImGui::PushStyleVar(style, ImVec2(size * scale, size * scale));
    ImGui::PushStyleVar(ImGuiStyleVar_FrameRounding, kCorner * scale);
    ImGui::SetNextWindowPos({0, display.y}, ImGuiCond_Always, {0, 1});
    ImGui::SetNextWindowSize({display.x, 0});
    ImGui::Begin("viewer", nullptr, ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove);
    ImGui::SetWindowFontScale(kFontScale);

    const float width = (kDesignWidth - 2 * kPadding - (kButtonsAcross - 1) * kGap) / kButtonsAcross;
    int column = 0;
    for (const Button& button : Buttons()) {
        if (ImGui::Button(button.label.c_str(), {width * scale, kButtonHeight * scale})) Send(button);
        if (++column % kButtonsAcross != 0) ImGui::SameLine();
    }
    ImGui::AlignTextToFramePadding();
    ImGui::TextUnformatted(Elided(element, ImGui::GetContentRegionAvail().x).c_str());
    DrawEvents();

    ImGui::End();
    ImGui::PopStyleVar(std::size(spacings) + 1);
}

/// Always as many lines, each on one line, so that the buttons stay where they are.
void ViewerPanel::DrawEvents() const {
    ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, ImVec2(0, 0));
    for (const EventLine& event : events) {
        const std::string count = event.repeats > 1 ? fmt::format(" x{}", event.repeats) : "";
        const std::string line = fmt::format("{}{} {}", event.name, count, event.detail);
        ImGui::TextDisabled("%s", Elided(line, ImGui::GetContentRegionAvail().x).c_str());
    }
    for (std::size_t line = events.size(); line < kEventsShown; ++line) ImGui::NewLine();
    ImGui::PopStyleVar();
}

}  // namespace KilnHost
