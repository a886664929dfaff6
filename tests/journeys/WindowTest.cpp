/*
 * Checks where presses, drags and keys land when they come as SDL events through the host's event
 * loop. Move, Button and PressKey only queue events, which wait until the loop runs, so the RunFor
 * calls decide which events share a frame. EnterViewer records the names of the viewer's messages
 * on their way to the panel, so it comes before any check of them. The tests then take that
 * record, which empties it, to tell whether the model or a button heard the input.
 */
#include <SDL.h>

#include "host/EventLoop.h"
#include "host/app/App.h"
#include "support/journey/JourneyTest.h"

namespace Kiln::Testing {
namespace {

using testing::Contains;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::Not;

/// Where the panel's buttons are, at the design size.
constexpr int kTurnLeft[] = {82, 1340};
constexpr int kTurnRight[] = {228, 1340};
constexpr double kFrame = 1.0 / 60;

/// The host as a person has it: the phone app's panels over the module, worked by the events of its window, which come
/// through its event loop. Many events may wait between two frames, as they do when the pointer moves quickly.
class InTheWindow : public JourneyTest {
protected:
    InTheWindow() {
        options.driven = false;
        options.homeScreen = false;
    }

    void SetUp() override {
        JourneyTest::SetUp();
        loop.emplace(*host);
    }

    /// Starts the model viewer, and keeps the names of the events that it sends to the phone app.
    void EnterViewer() {
        EnterGame({.game = "Orvik"});
        AwaitVisible("lower_teeth.001");
        KilnHost::PhoneApp& phone = host->GetApp().Phone();
        // The capture takes the present handler before Handle puts this one in its place. Passing
        // each request on keeps the panel working while its events are recorded.
        phone.Handle("orvik", [this, panel = phone.HandlerOf("orvik")](const KilnHost::ModuleRequest& request) {
            events.push_back(request.Data().at("action"));
            panel(request);
        });
        loop->RunFor(0.5);
    }

    // Leaves the record empty, so each call gives only what came since the one before.
    std::vector<std::string> TakeEvents() { return std::exchange(events, {}); }

    static void Move(int x, int y, bool isHeld) {
        // The button mask in the state tells a drag from a hover. SDL copies a pushed event into
        // its queue, so a local one will do.
        SDL_Event event{.motion = {.type = SDL_MOUSEMOTION, .state = isHeld ? SDL_BUTTON_LMASK : 0u, .x = x, .y = y}};
        SDL_PushEvent(&event);
    }

    static void Button(int x, int y, bool isDown) {
        SDL_Event event{.button = {.type = static_cast<Uint32>(isDown ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP),
                                   .button = SDL_BUTTON_LEFT,
                                   .state = static_cast<Uint8>(isDown ? SDL_PRESSED : SDL_RELEASED),
                                   .clicks = 1,
                                   .x = x,
                                   .y = y}};
        SDL_PushEvent(&event);
    }

    /// Comes to the point, presses and lets go, with no frame in between.
    static void Click(int x, int y) {
        Move(x, y, false);
        Button(x, y, true);
        Button(x, y, false);
    }
    static void Click(const int (&at)[2]) { Click(at[0], at[1]); }

    static void PressKey(SDL_Keycode key) {
        for (const bool isDown : {true, false}) {
            SDL_Event event{.key = {.type = static_cast<Uint32>(isDown ? SDL_KEYDOWN : SDL_KEYUP),
                                    .state = static_cast<Uint8>(isDown ? SDL_PRESSED : SDL_RELEASED),
                                    .keysym = {.sym = key}}};
            SDL_PushEvent(&event);
        }
    }

    /// Comes to the point, presses, and moves to the right over a few frames; it lets go with the next events.
    void PressAndDrag(int x, int y) {
        Move(x, y, false);
        Button(x, y, true);
        // From x = 260 the pointer goes to 290, 320, 350 and 380, with a frame before each move,
        // so the press is handled before the first of them.
        for (int step = 1; step <= 4; ++step) {
            loop->RunFor(kFrame);
            Move(x + 30 * step, y, true);
        }
        loop->RunFor(kFrame);
        // Lets go where the last move ended, 30 * 4 = 120 to the right. No frame follows, so
        // whatever the caller queues next waits together with this release.
        Button(x + 120, y, false);
    }

    // Empty until SetUp builds it from the host. As a member of the derived class it is destroyed
    // before the members of the base.
    std::optional<KilnHost::EventLoop> loop;
    std::vector<std::string> events;
};

TEST_F(InTheWindow, APressGoesToWhatItLandsOnHoweverQuicklyThePointerCameThere) {
    EnterViewer();

    PressAndDrag(260, 800);
    // The drag's release at (380, 800) and this whole click wait for the same frame, so the
    // release must end the drag before the press is given to the button.
    Click(kTurnLeft);
    loop->RunFor(1);
    std::vector<std::string> seen = TakeEvents();
    EXPECT_THAT(seen, Contains("onTouchModelTransformChanged")) << "the model was turned";
    EXPECT_THAT(seen, Contains("onRotateStarted")) << "the button right after the drag was heard";

    Click(kTurnRight);
    // The other way round: the click's three events and the drag's first move and press are queued
    // before the loop runs again.
    PressAndDrag(260, 800);
    loop->RunFor(1);
    seen = TakeEvents();
    EXPECT_THAT(seen, Contains("onRotateStarted")) << "the button was heard";
    EXPECT_THAT(seen, Contains("onTouchModelTransformChanged")) << "the drag right after the button reached the model";

    // The press lands on the panel and the pointer is over the model by the release, all in one
    // batch. Going by the pointer's last place would turn the model.
    Move(600, 1500, false);
    Button(600, 1500, true);
    Move(375, 900, true);
    Button(375, 900, false);
    loop->RunFor(0.5);
    EXPECT_THAT(TakeEvents(), Not(Contains("onTouchModelTransformChanged"))) << "a press on the panel stays there";
}

TEST_F(InTheWindow, AClickThatTheWindowDeliversWithinOneFrameIsHeardOnTheModel) {
    EnterViewer();
    const KilnHost::Point tooth = driver->Require("lower_teeth.004").Center();
    Click(static_cast<int>(tooth.x), static_cast<int>(tooth.y));
    loop->RunFor(0.5);
    // Exactly one event: a turn of the model beside the click would fail this too.
    EXPECT_THAT(TakeEvents(), ElementsAre("onElementClicked"));
}

TEST_F(InTheWindow, NothingBehindTheLeaveDialogTakesAPress) {
    EnterViewer();
    PressKey(SDLK_ESCAPE);
    loop->RunFor(0.2);
    const KilnHost::Prompt* dialog = host->GetApp().Phone().GetOverlays().Front();
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->kind, "close");

    Click(kTurnRight);
    loop->RunFor(0.2);
    PressAndDrag(260, 450);
    loop->RunFor(1);
    EXPECT_THAT(TakeEvents(), IsEmpty()) << "neither the panel nor the model heard a press";

    PressKey(SDLK_ESCAPE);
    loop->RunFor(0.2);
    ASSERT_FALSE(host->GetApp().Phone().GetOverlays().Front()) << "Esc has declined the dialog";
    Click(kTurnRight);
    loop->RunFor(1);
    EXPECT_THAT(TakeEvents(), Contains("onRotateStarted")) << "the same click, with the dialog gone";
}

TEST_F(InTheWindow, TheLeaveDialogKeepsKeysAndTextFromTheModuleButLetsKeysUp) {
    EnterViewer();
    PressKey(SDLK_ESCAPE);
    loop->RunFor(0.2);
    ASSERT_TRUE(host->GetApp().Phone().GetOverlays().Front());

    const auto key = [](Uint32 type, SDL_Keycode code) {
        return SDL_Event{.key = {.type = type, .keysym = {.sym = code}}};
    };
    SDL_Event text{.text = {.type = SDL_TEXTINPUT, .text = "a"}};
    const std::pair<SDL_Event, bool> cases[] = {
        {key(SDL_KEYDOWN, SDLK_RIGHT), true}, {key(SDL_KEYDOWN, SDLK_F1), true},
        {key(SDL_KEYDOWN, SDLK_a), true},     {text, true},
        {key(SDL_KEYUP, SDLK_RIGHT), false},
    };
    for (const auto& [event, isTaken] : cases) {
        SCOPED_TRACE(event.type);
        // Handed over directly, past the loop, because the result tells whether the app kept the
        // event from the module. A key-up is not taken, so a key held since before the dialog can
        // still be released.
        EXPECT_EQ(host->GetApp().HandleEvent(event), isTaken);
    }
}

TEST_F(InTheWindow, TheLeaveDialogTakesAPressThatTheModelHeld) {
    EnterViewer();
    Move(260, 450, false);
    Button(260, 450, true);
    loop->RunFor(0.2);
    PressKey(SDLK_ESCAPE);
    loop->RunFor(0.2);
    ASSERT_TRUE(host->GetApp().Phone().GetOverlays().Front());
    // Drops what the press itself caused before the dialog opened, so that the last check sees
    // only what the drag does behind it.
    TakeEvents();

    for (int step = 1; step <= 4; ++step) {
        Move(260 + 30 * step, 450, true);
        loop->RunFor(kFrame);
    }
    Button(380, 450, false);
    loop->RunFor(1);
    EXPECT_THAT(TakeEvents(), IsEmpty()) << "the drag went on turning the model behind the dialog";
}

}  // namespace
}  // namespace Kiln::Testing
