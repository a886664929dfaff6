/*
 * Measures whether scrolling a virtual list costs more with 10,000 rows than with 100. Both lists
 * come from the same small package and stay hidden except while ScrollOnce times a frame of
 * theirs, so neither adds to the other's cost. The medians of the two series are compared.
 */
#include <GLES3/gl3.h>

#include "platform/base/FrameLoop.h"
#include "platform/base/Runtime.h"
#include "platform/engine/Engine.h"
#include "platform/engine/render/Graphics.h"
#include "platform/engine/scene/Screen.h"
#include "platform/engine/text/Fonts.h"
#include "platform/toolkit/Ui.h"
#include "support/Report.h"
#include "support/graphics/HeadlessContext.h"
#include "support/graphics/SystemFonts.h"

using namespace Kiln;

namespace {

constexpr int kFrames = 200;
// Over 200 frames the lists travel 199 * 45 = 8,955 units. A hundred rows of 110 in a view of
// 1,624 leave about 9,376 to scroll, so the short list does not reach its top. More frames or
// bigger steps could change that.
constexpr float kUnitsPerFrame = 45;

constexpr const char* kPackage = R"(<package name="bench">
  <button name="row" size="750 110">
    <graph inset="16 6" radius="24" color="#fff6e0" stroke="#c98a4b"/>
    <text name="title" inset="40 6" align="left" color="#532"/>
  </button>
  <list name="list" size="750 1624" item="row" scroll="vertical"/>
</package>)";

Ref<UiList> MakeList(int rows) {
    const Ref<UiList> list = UiPackage::Create("ui://bench/list").As<UiList>();
    list->itemRenderer = [](int index, Ref<UiComponent> row) {
        row.As<UiButton>()->SetTitle(fmt::format("明信片 No.{:05}", index));
    };
    list->SetVirtual();
    list->SetItemCount(rows);
    list->SetVisible(false);
    UiRoot::Get()->AddChild(list);
    return list;
}

/// One frame on the way up from the list's far end, until the driver has finished.
double ScrollOnce(const Ref<UiList>& list, int frame) {
    list->SetVisible(true);
    const double seconds = Bench::SecondsOf([&] {
        list->ScrollPane()->ScrollTo(list->ScrollPane()->MaxPosition() - kUnitsPerFrame * static_cast<float>(frame));
        Screen::BeginFrame(Screen::DrawPolicy::WhenChanged);
        FrameLoop::RunFrame();
        // Waits until the submitted GL work is complete. Without it the time would cover little
        // more than handing over the commands.
        glFinish();
    });
    list->SetVisible(false);
    return seconds;
}

// Takes a copy, so sorting leaves the caller's samples in order. Of 200 samples it picks the 101st
// smallest. An empty vector is not allowed.
double Median(std::vector<double> samples) {
    std::ranges::sort(samples);
    return samples[samples.size() / 2];
}

}  // namespace

int main() {
    const Runtime runtime({.seed = 1});
    RegisterEngine();
    Testing::UseGraphics();
    Fonts::SetDefault(Font::FromBytes("Sans", Testing::SystemTextFont()));
    UiPackage::Add(kPackage, nullptr);
    const Ref<UiList> shortList = MakeList(100);
    const Ref<UiList> longList = MakeList(10'000);

    // By turns, so that both meet the same load on the machine.
    std::vector<double> few;
    std::vector<double> many;
    for (int frame = 0; frame < kFrames; ++frame) {
        few.push_back(ScrollOnce(shortList, frame));
        many.push_back(ScrollOnce(longList, frame));
    }
    Bench::AtMost("Scrolling a virtual list of 10,000 rows / one of 100", Median(many) / Median(few), 1.2, "x",
                  fmt::format("{:.2f} ms a frame", Median(many) * 1000));
    // Read after the loop, whose last frame showed the long list.
    Bench::Figure("Draw calls of such a frame", Graphics::DrawCalls(), "");
}
