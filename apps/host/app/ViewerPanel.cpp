/*
 * Draws a strip of buttons at the bottom of the surface that sends actions to the model viewer,
 * and lists the events that come back. Both directions use the name "orvik": a button pushes an
 * action with its data, and an incoming event updates the selected element and the event list,
 * then invalidates the screen. The buttons are built anew from the selected element at each use,
 * so there is no button state to keep in step.
 */
#include "host/app/ViewerPanel.h"

#include <fmt/format.h>
#include <imgui.h>

namespace KilnHost {
namespace {

// This limits the stored events and also sets how many lines are padded out, so the two agree.
constexpr std::size_t kEventsShown = 3;
constexpr int kButtonsAcross = 5;
constexpr float kFontScale = 0.72f;
constexpr float kEventFontScale = 0.6f;

// In design pixels. The panel stays below the model's stage, whose ground lies some 370 above the bottom.
constexpr float kDesignWidth = 750;
// Must hold everything: four button rows with their gaps take 4 * 48 + 4 * 6 = 216 of the 296
// inside the padding, which leaves 80 for the event lines. A fifth row would need 54 of those.
constexpr float kHeight = 320;
constexpr float kPadding = 12;
constexpr float kGap = 6;
constexpr float kCorner = 12;
constexpr float kButtonHeight = 48;

namespace Labels {
constexpr Phrase kTurnLeft{"左转", "左轉", "Turn left", "左轉"};
constexpr Phrase kTurnRight{"右转", "右轉", "Turn right", "右轉"};
constexpr Phrase kFaceFront{"正面", "正面", "Face front", "正面"};
constexpr Phrase kAskAngles{"查角度", "查角度", "Ask angles", "查角度"};
constexpr Phrase kReset{"复位", "復位", "Reset", "復位"};
constexpr Phrase kTouchOn{"开触摸", "開觸控", "Touch on", "開觸控"};
constexpr Phrase kTouchOff{"关触摸", "關觸控", "Touch off", "關觸控"};
constexpr Phrase kFreeTurn{"自由转", "自由轉", "Free turn", "自由轉"};
constexpr Phrase kBite{"咬合", "咬合", "Bite", "咬合"};
constexpr Phrase kOpen{"张嘴", "張嘴", "Open", "張嘴"};
constexpr Phrase kPress{"按下", "按下", "Press", "按下"};
constexpr Phrase kPressNow{"立即按", "立即按", "Press now", "立即按"};
constexpr Phrase kRelease{"松开", "鬆開", "Release", "鬆開"};
constexpr Phrase kHide{"隐藏", "隱藏", "Hide", "隱藏"};
constexpr Phrase kShow{"显示", "顯示", "Show", "顯示"};
constexpr Phrase kGild{"镀金", "鍍金", "Gild", "鍍金"};
constexpr Phrase kGlow{"发光", "發光", "Glow", "發光"};
constexpr Phrase kClean{"还原", "還原", "Clean", "還原"};
}  // namespace Labels

/// Cut short with an ellipsis where it would run past `width` surface pixels, and never inside a character.
std::string Elided(std::string text, float width) {
    constexpr const char* kEllipsis = "...";
    // The width is measured in the font scale now in force, so set the scale before calling this.
    if (ImGui::CalcTextSize(text.c_str()).x <= width) return text;
    while (!text.empty() && ImGui::CalcTextSize((text + kEllipsis).c_str()).x > width) {
        while (!text.empty() && (static_cast<unsigned char>(text.back()) & 0xC0) == 0x80) text.pop_back();
        // The inner loop has dropped the UTF-8 continuation bytes, and this drops the byte that
        // leads them. A three-byte Chinese character thus loses two bytes there and one here, and
        // an ASCII letter just this one.
        if (!text.empty()) text.pop_back();
    }
    // When not even one character fits, the result is the ellipsis alone, which may still be wider
    // than `width`.
    return text + kEllipsis;
}

}  // namespace

// Both callbacks hold `this`, and nothing here takes them back; hence the rule on lifetime in the
// header.
ViewerPanel::ViewerPanel(PhoneApp& app, PhoneScreen& screen) : app(app), screen(screen) {
    app.Handle("orvik", [this](const ModuleRequest& request) { OnEvent(request.Data()); });
    screen.AddPanel("Orvik", {.draw = [this] { Draw(); }, .texts = [this] { return Texts(); }});
}

std::string ViewerPanel::Texts() const {
    std::string texts = element;
    // The label must be in the language that `Draw` uses, or the font could lack its characters.
    for (const Button& button : Buttons()) texts += button.label.In(app.CurrentLaunch().language);
    for (const EventLine& event : events) texts += event.detail;
    return texts;
}

std::vector<ViewerPanel::Button> ViewerPanel::Buttons() const {
    const auto animation = [](const std::string& name) { return Json{{"animatorName", name}}; };
    // At 0.06 degrees per millisecond, 30 degrees take 500 ms.
    const auto turn = [](int rx) { return Json{{"rx", rx}, {"ry", 0}, {"degreePerMilliseconds", 0.06}}; };
    // Before a model has loaded, and for one with fewer than two elements, this name is empty
    // until an element is clicked.
    const Json named = {{"elementName", element}};
    using namespace Labels;
    // The order here is the order on screen, five to a row. Face front sends the identity matrix.
    // Press, Press now and Release use the element's own name as the animator's name, while Bite
    // and Open name fixed animators.
    return {
        {kTurnLeft, "rotateTo", turn(-30)},
        {kTurnRight, "rotateTo", turn(30)},
        {kFaceFront, "updateMatrix", {{"matrix", {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}}}},
        {kAskAngles, "provideModelRotateXY", nullptr},
        {kReset, "clearAnimators", {{"reset", true}}},
        {kTouchOn, "setTouchEnabled", {{"enabled", true}}},
        {kTouchOff, "setTouchEnabled", {{"enabled", false}}},
        {kFreeTurn, "updateMaximumRotateDegreeRange", {{"x", 180}, {"y", 40}}},
        {kBite, "playAnimator", animation("orvik_shut")},
        {kOpen, "playAnimator", animation("orvik_open")},
        {kPress, "playAnimator", animation(element)},
        {kPressNow, "setAnimatorToLastFrame", animation(element)},
        {kRelease, "removeAnimator", animation(element)},
        {kHide, "hideElement", named},
        {kShow, "showElement", named},
        {kGild, "changeElementColorFactor", {{"elementName", element}, {"r", 1}, {"g", 0.76}, {"b", 0.2}}},
        {kGlow, "changeElementEmissiveFactor", {{"elementName", element}, {"r", 0}, {"g", 0.2}, {"b", 0.6}}},
        {kClean, "resetElementMaterial", named},
    };
}

void ViewerPanel::Send(const Button& button) {
    // The count rises before use, so the first `callbackId` is "1" and no two presses share one.
    app.Push("orvik", {{"action", button.action}, {"callbackId", std::to_string(++sentCount)}, {"data", button.data}});
}

void ViewerPanel::OnEvent(const Json& event) {
    const std::string name = event.at("action");
    const Json& data = event.at("data");
    if (name == "onLoadSucceed") {
        // Events of the earlier model go, and this one becomes the first line of the new list.
        events.clear();
        const Json& elements = data.at("elements");
        // The second element is preselected, not the first: ["base", "jaw"] selects "jaw".
        element = elements.size() > 1 ? elements[1].get<std::string>() : "";
    } else if (name == "onElementClicked") {
        element = data.at("elementName");
    }

    // Only the latest line can absorb a repeat. The events A, A, B, A show as "A x2", "B" and "A".
    const bool isRepeat = !events.empty() && events.back().name == name;
    if (isRepeat) {
        ++events.back().repeats;
    } else {
        events.push_back({name});
    }
    // Replaced on repeats too, so a counted line shows the data of its newest event.
    events.back().detail = data.is_null() ? "" : Dump(data);
    // One call adds at most one line, so removing one is enough to keep the limit.
    if (events.size() > kEventsShown) events.pop_front();
    screen.Invalidate();
}

void ViewerPanel::Draw() {
    const ImVec2 display = ImGui::GetIO().DisplaySize;
    // Every size below is multiplied by this: a surface 1500 pixels wide gives 2, and buttons 96
    // pixels high.
    const float scale = display.x / kDesignWidth;
    const std::pair<ImGuiStyleVar, float> spacings[] = {{ImGuiStyleVar_WindowPadding, kPadding},
                                                        {ImGuiStyleVar_ItemSpacing, kGap}};
    for (const auto& [style, size] : spacings) ImGui::PushStyleVar(style, ImVec2(size * scale, size * scale));
    ImGui::PushStyleVar(ImGuiStyleVar_FrameRounding, kCorner * scale);
    // The pivot {0, 1} puts the window's bottom left corner at the given point, the bottom left of
    // the surface.
    ImGui::SetNextWindowPos({0, display.y}, ImGuiCond_Always, {0, 1});
    ImGui::SetNextWindowSize({display.x, kHeight * scale});
    ImGui::Begin("viewer", nullptr, ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove);
    ImGui::SetWindowFontScale(kFontScale);

    // (750 - 24 - 24) / 5 gives 140.4 design pixels a button.
    const float width = (kDesignWidth - 2 * kPadding - (kButtonsAcross - 1) * kGap) / kButtonsAcross;
    int column = 0;
    for (const Button& button : Buttons()) {
        // Dear ImGui derives a button's identity from its label, so the labels must differ within
        // each language.
        if (ImGui::Button(button.label.In(app.CurrentLaunch().language), {width * scale, kButtonHeight * scale}))
            Send(button);
        // After the 18th button the line is still open, so the element's name lands beside the
        // last three buttons.
        if (++column % kButtonsAcross != 0) ImGui::SameLine();
    }
    ImGui::AlignTextToFramePadding();
    ImGui::TextUnformatted(Elided(element, ImGui::GetContentRegionAvail().x).c_str());
    DrawEvents();

    ImGui::End();
    // Pops the spacings and the one rounding; a further push above needs a higher count here.
    ImGui::PopStyleVar(std::size(spacings) + 1);
}

/// Always as many lines, each on one line, so that the buttons stay where they are.
void ViewerPanel::DrawEvents() const {
    ImGui::SetWindowFontScale(kEventFontScale);
    ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, ImVec2(0, 0));
    for (const EventLine& event : events) {
        const std::string count = event.repeats > 1 ? fmt::format(" x{}", event.repeats) : "";
        const std::string line = fmt::format("{}{} {}", event.name, count, event.detail);
        // The text goes through "%s" because event data may contain percent signs, which would
        // otherwise be read as a format.
        ImGui::TextDisabled("%s", Elided(line, ImGui::GetContentRegionAvail().x).c_str());
    }
    for (std::size_t line = events.size(); line < kEventsShown; ++line) ImGui::NewLine();
    ImGui::PopStyleVar();
}

}  // namespace KilnHost
