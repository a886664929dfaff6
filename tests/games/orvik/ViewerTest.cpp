/*
 * Drives the Orvik model viewer as its host app would: the tests push actions as JSON, run frames,
 * and check the events sent back, the error lines, the picture and the scene. `Act` sends an
 * action, `TakeEvents` and `TakeStory` drain the events, and `Angles` asks the viewer how the
 * model is turned. The helpers drain one shared queue, so their order matters: an event that one
 * has taken is gone for the next. The last tests call the conversion rules directly, without a
 * viewer.
 */
#include "framework/bridge/AppBridge.h"
#include "games/orvik/Matrix4x4Extension.h"
#include "games/orvik/OrvikClick.h"
#include "games/orvik/OrvikLightChange.h"
#include "platform/base/Files.h"
#include "platform/engine/model/Light.h"
#include "platform/engine/render/Graphics.h"
#include "platform/engine/scene/Scenes.h"
#include "support/TestModel.h"
#include "support/journey/JourneyTest.h"

namespace Kiln::Testing {
namespace {

using namespace testing;
using KilnHost::Picture;
using KilnHost::Point;
using Orvik::OrvikClick;

constexpr const char* kTooth = "lower_teeth.004";
constexpr const char* kToothNamed = R"({"elementName": "lower_teeth.004"})";
constexpr const char* kShut = R"({"animatorName": "orvik_shut"})";
constexpr const char* kOpen = R"({"animatorName": "orvik_open"})";
// 30 degrees at 0.06 degrees a millisecond take 500 ms; the waits in the rotation tests are chosen
// around that.
constexpr const char* kSlowTurn = R"({"rx": 30, "ry": 0, "degreePerMilliseconds": 0.06})";

class Viewer : public JourneyTest {
protected:
    // Without `extra` the viewer shows its sample model. Returns once load state 2 is reached,
    // with the launch's events still waiting to be taken.
    void Launch(const Json& extra = nullptr) {
        driver->Start({.game = "Orvik", .extra = extra});
        AwaitLoadState(2);
    }

    // Drops the launch's own events, so that a test sees only what its actions cause.
    void LaunchSample() {
        Launch();
        TakeEvents();
    }

    // Each call overwrites the same file, so an earlier result points at the newest bytes. Use it
    // before asking for another.
    Json ExtraFor(const std::string& bytes) {
        Files::Write(folder / "model", bytes);
        return {{"filePath", (folder / "model").string()}};
    }

    /// Sends an action, and runs the frames in which it takes effect.
    void Act(const std::string& action, const std::string& data = "", const std::string& callbackId = "") {
        // Empty `data` or `callbackId` leaves the key out altogether, which the viewer treats
        // differently from a value. `data` must be valid JSON: the text "null" in quotes is a
        // string, not a null.
        Json message = {{"action", action}};
        if (!data.empty()) message["data"] = Json::parse(data);
        if (!callbackId.empty()) message["callbackId"] = callbackId;
        driver->Phone().Push("orvik", message);
        driver->Wait(0.03);
    }

    // Empties the host's queue of calls. Those of other modules are dropped too, so they cannot be
    // checked afterwards.
    std::vector<Json> TakeEvents() {
        std::vector<Json> events;
        for (const KilnHost::ModuleCall& call : host->TakeCalls()) {
            const Json frame = Json::parse(call.text);
            if (frame.value("api", "") == "com.qv.kiln.orvik") events.push_back(frame["data"]);
        }
        return events;
    }

    /// "name#id data" for each run of like events, without the matrices.
    std::vector<std::string> TakeStory() {
        // Only neighbouring equal lines merge. Since matrices are left out, the many "onRotating"
        // events of one turn, each with its own matrix, become a single "onRotating#7".
        std::vector<std::string> story;
        for (const Json& event : TakeEvents()) {
            std::string line = event["action"];
            if (event.contains("callbackId")) line += "#" + event["callbackId"].get<std::string>();
            if (!event["data"].is_null() && !event["data"].contains("matrix")) line += " " + event["data"].dump();
            if (story.empty() || story.back() != line) story.push_back(line);
        }
        return story;
    }

    /// The host's rx and ry. Drops earlier events.
    std::pair<float, float> Angles() {
        // The answer is the last event, after whatever was still queued. `Act` also runs frames,
        // so a turn under way goes on while the angles are asked for.
        Act("provideModelRotateXY");
        const Json answer = TakeEvents().back()["data"];
        return {answer["rx"], answer["ry"]};
    }

    static Transform& Model() { return *OrvikClick::Instance()->GetTransform(); }
    static float HeadTilt() { return Model().Find("orvik/head")->LocalEulerAngles().x; }
    static float ToothHeight() { return Model().Find(std::string("orvik/") + kTooth)->LocalPosition().y; }
    // Tells whether the viewer is still listening for the host's actions.
    static bool HasHandler() { return bool(KavriFramework::AppBridge::Instance()->GetAppOrvikMessageEvent); }
};

TEST_F(Viewer, TheSampleIsAnnouncedKeepsDrawingAndLeavesNothingBehind) {
    Launch();
    const std::vector<Json> events = TakeEvents();
    ASSERT_EQ(events.size(), 1U);
    EXPECT_EQ(events[0]["action"], "onLoadSucceed");
    const std::vector<std::string> elements = events[0]["data"]["elements"];
    ASSERT_EQ(elements.size(), 21U);
    EXPECT_THAT((std::array{elements[0], elements[1], elements[9], elements[20]}),
                ElementsAre("orvik", "lower_teeth.001", "upper_teeth.001", "upper_teeth_shut.006"));
    EXPECT_THAT(events[0]["data"]["animators"].get<std::vector<std::string>>(),
                AllOf(SizeIs(16), IsSupersetOf({"orvik_shut", "orvik_open", "upper_teeth_006"})));

    const Picture first = Shot("viewer-open");
    driver->Wait(6);
    EXPECT_TRUE(driver->Shot().bytes == first.bytes);
    LeaveGame();
    EXPECT_FALSE(HasHandler());
    // Counted after one whole visit, so objects that the first visit leaves for good belong to the
    // baseline, and only growth in the second visit fails the test.
    const std::size_t objects = ObjectTable::Count();

    Launch();
    // The bite and the turn are both still running when the game is left. The 4 seconds below
    // outlast the turn and the reopening of the mouth, so a callback that survived the close would
    // show as an event.
    Act("playAnimator", kShut, "1");
    Act("rotateTo", kSlowTurn, "2");
    LeaveGame();
    TakeEvents();
    driver->Wait(4);
    EXPECT_THAT(TakeEvents(), IsEmpty());
    EXPECT_EQ(ObjectTable::Count(), objects);
}

TEST_F(Viewer, ACloseThatWaitedForTheLaunchDisposesTheController) {
    AwaitLoadState(1);
    driver->Wait(0.2);
    // Pushes the start without waiting for the viewer to load, unlike `Launch`, so that the close
    // comes right behind it.
    driver->Phone().Start({.game = "Orvik", .extra = ExtraFor(SquareModel().Finish())});
    LeaveGame();
    EXPECT_THAT(TakeEvents(), IsEmpty());
    EXPECT_FALSE(HasHandler());
    EXPECT_FALSE(OrvikClick::Instance());
}

TEST_F(Viewer, ABadLaunchEndsInOneFailureAndTheNextStartWorks) {
    // Expects one failure event and one error line, both with the given beginning, and the way
    // back to the lobby. Returns the message sent to the host and the line logged, for closer
    // checks. As it starts the game anew each time, every call also shows that the failure before
    // it did no lasting harm.
    const auto expectFailure = [&](const Json& extra, const std::string& beginning) {
        SCOPED_TRACE(beginning);
        driver->Start({.game = "Orvik", .extra = extra});
        AwaitScene("OrvikScene");
        driver->Wait(0.2);
        // Checked before the lobby returns: by then the failed launch must already have stopped
        // listening.
        EXPECT_FALSE(HasHandler());
        AwaitScene("GameLobbyScene");
        const std::vector<Json> events = TakeEvents();
        const std::vector<std::string> errors = TakeErrors();
        EXPECT_THAT(errors, ElementsAre(StartsWith(beginning)));
        // The lambda returns a value, so the ASSERT macros, which return nothing, cannot guard the
        // indexing below. Two empty texts stand for the failed check.
        if (events.size() != 1U || errors.size() != 1U) {
            ADD_FAILURE() << events.size() << " events";
            return std::pair<std::string, std::string>();
        }
        EXPECT_EQ(events[0]["action"], "onLoadFailed");
        EXPECT_THAT(events[0]["data"]["errMsg"].get<std::string>(), StartsWith(beginning));
        return std::pair(events[0]["data"]["errMsg"].get<std::string>(), errors[0]);
    };
    const auto changed = [&](const char* pointer, const char* value) {
        return ExtraFor(With(SquareModel(), pointer, value).Finish());
    };
    expectFailure("", "Orvik model path is empty:");
    expectFailure(Json::object(), "Extra not contain filePath:{}");
    expectFailure("no json", "Load Model no json error:");
    // The device never comes to an end, so a reader that waited for one would hang here.
    expectFailure({{"filePath", "/dev/zero"}}, "Load orvik model is empty:{");
    expectFailure(ExtraFor(SquareModel().Finish().substr(0, 200)), "Load orvik model is empty:{");
    // The host is sent back its own text whole; the error line quotes its start.
    const std::string pad(10'000, 'z');
    for (const auto& [longExtra, beginning] :
         {std::pair<Json, std::string>{{{"filePath", "/dev/zero"}, {"pad", pad}}, "Load orvik model is empty:"},
          {{{"pad", pad}}, "Extra not contain filePath:"},
          {pad, "Load Model "}}) {
        // A string is compared bare, without JSON quotes, and an object in its dumped form.
        // `{"pad":"…"}` adds 10 characters to the 10,000, so its log line must say "10010 bytes",
        // while the message to the host holds all of them.
        const std::string text = longExtra.is_string() ? longExtra.get<std::string>() : longExtra.dump();
        const auto [sent, logged] = expectFailure(longExtra, beginning);
        EXPECT_THAT(sent, StartsWith(beginning + text));
        EXPECT_THAT(logged, AllOf(HasSubstr(fmt::format("…({} bytes)", text.size())), SizeIs(Lt(4000))));
    }
    expectFailure(changed("/scenes/0/name", R"("other")"), "Load Model {");
    expectFailure(changed("/nodes/0/name", R"("other")"), "InitCallback() error:");
    expectFailure(changed("/nodes/1", R"({"name": "lower_teeth.1"})"), "InitCallback() error:");

    // The start matrix as a text; and without an animator, an animation is over at once.
    Json extra = ExtraFor(SquareModel().Finish());
    // The numbers run column by column: a scale of 2, then a shift of 1 along x in the last four.
    // The point (1, 1, 1) thus lands at 2 * 1 + 1 = 3 in x and at 2 in y and z.
    extra["modeMatrix"] = "[2,0,0,0, 0,2,0,0, 0,0,2,0, 1,0,0,1]";
    Launch(extra);
    EXPECT_EQ(Model().TransformPoint({1, 1, 1}), Vec3(3, 2, 2));
    Act("playAnimator", kShut, "1");
    Act("clearAnimators", R"({"reset": 1})");
    EXPECT_THAT(TakeStory(), ElementsAre(R"(onLoadSucceed {"elements":["orvik","lower_teeth.1"],"animators":[]})",
                                         StartsWith("onAnimatorStarted#1"), StartsWith("onAnimatorFinished#1")));
}

TEST_F(Viewer, TheHostsModelOptionReplacesTheSample) {
    // The option is set before the restart because the host already running was started without
    // it.
    options.modelFile = ExtraFor(SquareModel().Finish())["filePath"].get<std::string>();
    RestartHost();
    Launch();
    EXPECT_THAT(TakeStory(), ElementsAre(HasSubstr(R"("elements":["orvik","lower_teeth.1"])")));
}

TEST_F(Viewer, RotateToRunsAtItsSpeedAndReportsPlainGltfRotations) {
    LaunchSample();
    Act("rotateTo", kSlowTurn, "7");
    // With the 0.03 s in `Act`, 0.44 s of the 0.5 s have passed and the turn is still going. The
    // next 0.08 s carry it past its end.
    driver->Wait(0.41);
    EXPECT_THAT(TakeStory(), ElementsAre("onRotateStarted#7", "onRotating#7"));
    driver->Wait(0.08);
    const std::vector<Json> events = TakeEvents();
    ASSERT_GE(events.size(), 2U);
    EXPECT_EQ(events.back().dump(), R"({"action":"onRotateFinished","data":null,"callbackId":"7"})");
    // Column by column, a right-handed turn about the y axis: the host's rx is a yaw. The last
    // "onRotating" event, just before the finish, must already hold the target.
    const std::vector<float> thirtyAboutY = {0.866f, 0, -0.5f, 0, 0, 1, 0, 0, 0.5f, 0, 0.866f, 0, 0, 0, 0, 1};
    EXPECT_THAT(events.end()[-2]["data"]["matrix"].get<std::vector<float>>(),
                Pointwise(FloatNear(1e-3f), thirtyAboutY));

    // From a yaw of 330 to 20, the short way leads through 0.
    Act("rotateTo", R"({"RX": -20, "ry": 2.5, "degreePerMilliseconds": 0.1})");
    driver->Wait(0.25);
    EXPECT_NEAR(Angles().first, 0, 3);
    driver->Wait(0.3);
    // `Angles` above has dropped what came before, so this covers the end of the turn: without a
    // callbackId it is silent. The ry of 2.5 is then reported as 2.
    EXPECT_THAT(TakeEvents(), IsEmpty());
    EXPECT_THAT(Angles(), Pair(-20, 2));

    // A missing or negative speed does not stall the turn: it ends within the 0.03 s of `Act`, and
    // still sends all three kinds of event.
    for (const char* data : {R"({"rx": 90})", R"({"rx": -90, "degreePerMilliseconds": -1})"}) {
        Act("rotateTo", data, "8");
        EXPECT_THAT(TakeStory(), ElementsAre("onRotateStarted#8", "onRotating#8", "onRotateFinished#8"));
    }
    // Here the matrix travels as a text inside the JSON. Sending back the one reported above must
    // give the angles that produced it.
    Act("updateMatrix", Json{{"matrix", Json(thirtyAboutY).dump()}}.dump());
    Act("provideModelRotateXY", "", "9");
    EXPECT_THAT(TakeStory(), ElementsAre(R"(provideModelRotateXY#9 {"rx":30.0,"ry":0.0})"));
}

TEST_F(Viewer, ACancelledRotationJumpsToItsTargetOnlyWithACallbackId) {
    LaunchSample();
    // A sideways move of 8 pixels is enough to count as a drag and to cancel a turn.
    const auto nudge = [&] { driver->Drag({{300, 1400}, {308, 1400}}, 0); };
    Act("rotateTo", kSlowTurn);
    nudge();
    driver->Wait(1);
    // Left alone, the turn would have reached 30 degrees after half a second. It had only the 0.03
    // s in `Act`, about 2 degrees, before the drag stopped it.
    EXPECT_LT(Angles().first, 10);

    Act("rotateTo", kSlowTurn, "1");
    nudge();
    EXPECT_THAT(TakeStory(),
                ElementsAre("onRotateStarted#1", "onRotating#1", "onRotateCanceled#1", "onTouchModelTransformChanged"));
    EXPECT_THAT(Angles(), Pair(30, 0));
}

TEST_F(Viewer, ADragStopsAtTheLimitAndIsNoTap) {
    LaunchSample();
    const auto dragAcross = [&] { driver->Drag({{75, 1100}, {375, 800}}); };
    dragAcross();
    EXPECT_THAT(TakeStory(), ElementsAre("onTouchModelTransformChanged"));
    // The drag is long enough to hit the limit both ways, so the angles are the limits themselves
    // and do not depend on the speed of the drag.
    EXPECT_THAT(Angles(), Pair(50, -5));

    // A range with x alone. The level drag that follows leaves ry at -5, but the slanted one at
    // the end of the test brings it to 0.
    Act("updateMaximumRotateDegreeRange", R"({"x": 20})");
    driver->Drag({{675, 800}, {375, 800}});
    EXPECT_THAT(Angles(), Pair(-20, -5));

    Act("setTouchEnabled", R"({"enabled": 0})");
    dragAcross();
    driver->Tap(kTooth);
    EXPECT_THAT(TakeEvents(), IsEmpty());
    // A null switches touch on again, where the 0 above switched it off.
    Act("setTouchEnabled", R"({"enabled": null})");
    dragAcross();
    EXPECT_THAT(Angles(), Pair(20, 0));
}

TEST_F(Viewer, ATapNamesTheToothButNotAHiddenOne) {
    LaunchSample();
    const Point tooth = driver->Require(kTooth).Center();
    const auto tap = [&] {
        // A move of 4 pixels each way, under 6 in all, is still a tap.
        driver->Drag({tooth, {tooth.x + 4, tooth.y - 4}});
        return TakeStory();
    };
    const std::string clicked = R"(onElementClicked {"elementName":"lower_teeth.004"})";
    EXPECT_THAT(tap(), ElementsAre(clicked));
    Act("hideElement", kToothNamed);
    // With the tooth hidden, the tap reaches another element at the same place, so there is still
    // one event, but with a different name.
    EXPECT_THAT(tap(), ElementsAre(AllOf(StartsWith("onElementClicked"), Ne(clicked))));
    Act("showElement", kToothNamed);
    EXPECT_THAT(tap(), ElementsAre(clicked));
    driver->Tap(Point{20, 1500});
    EXPECT_THAT(TakeEvents(), IsEmpty());
}

TEST_F(Viewer, ColouringOneToothChangesOnlyItsPixels) {
    LaunchSample();
    const KilnHost::ScreenObject tooth = driver->Require(kTooth);
    const Picture before = driver->Shot();
    const auto centreOf = [&](const Picture& shot) { return shot.At(int(tooth.Center().x), int(tooth.Center().y)); };

    const char* red = R"({"elementName": "lower_teeth.004", "r": 1})";
    // Only r is given, and green and blue turn dark: a factor that is left out does not keep its
    // old colour.
    Act("changeElementColorFactor", red);
    const Picture after = driver->Shot();
    EXPECT_THAT(centreOf(after), FieldsAre(Gt(200), Lt(60), Lt(60)));
    // One pixel wider on each side, as the tooth's smoothed edge may colour pixels just outside
    // its box.
    const Rect box{tooth.x - 1, tooth.y - 1, tooth.width + 2, tooth.height + 2};
    int changedElsewhere = 0;
    for (int byte = 0; byte < std::ssize(before.bytes); ++byte) {
        if (before.bytes[byte] == after.bytes[byte]) continue;
        // Three bytes make a pixel, row after row. In a picture 100 wide, byte 754 belongs to
        // pixel 251, which is x 51 in row 2.
        changedElsewhere += !box.Contains({byte / 3 % before.width, byte / 3 / before.width});
    }
    EXPECT_EQ(changedElsewhere, 0);

    Act("changeElementEmissiveFactor", R"({"elementName": "lower_teeth.004", "b": 1})");
    EXPECT_THAT(centreOf(driver->Shot()), FieldsAre(Gt(200), Lt(60), 255));
    // Setting the colour again also ends the blue glow, as the pixel must match the one from
    // before it.
    Act("changeElementColorFactor", red);
    EXPECT_EQ(centreOf(driver->Shot()), centreOf(after));
    Act("resetElementMaterial", kToothNamed);
    EXPECT_TRUE(driver->Shot().bytes == before.bytes);
}

TEST_F(Viewer, TheMouthReopensByItselfOnlyAfterABiteWithACallbackId) {
    LaunchSample();
    const float open = HeadTilt();
    Act("playAnimator", kShut, "1");
    EXPECT_THAT(TakeStory(), ElementsAre(R"(onAnimatorStarted#1 {"modelAnimatorName":"orvik_shut"})"));
    // The bite is over by now, but the mouth stays shut for a while: it is still shut about 2.3 s
    // after the start and open again at about 3.5 s.
    driver->Wait(0.6);
    EXPECT_THAT(TakeStory(),
                ElementsAre(R"(onAnimatorFinished#1 {"modelAnimatorName":"orvik_shut","willKeepLastFrame":false})"));
    Shot("viewer-shut");
    driver->Wait(1.7);
    const float shut = HeadTilt();
    EXPECT_NEAR(shut, 17, 0.1);
    // The shut mouth shows a second set of upper teeth in place of the first; the lower teeth are
    // the same in both.
    EXPECT_TRUE(IsVisible("upper_teeth_shut.001") && !IsVisible("upper_teeth.001") && IsVisible("lower_teeth.008"));
    driver->Wait(1.2);
    EXPECT_NEAR(HeadTilt(), open, 0.1);
    EXPECT_TRUE(!IsVisible("upper_teeth_shut.001") && IsVisible("upper_teeth.001"));

    // A callbackId inside the data does not count, only the one beside it. The bite therefore
    // sends no events and the mouth stays shut.
    Act("playAnimator", R"({"animatorName": "orvik_shut", "callbackId": "inner"})");
    driver->Wait(4);
    EXPECT_EQ(HeadTilt(), shut);
    EXPECT_THAT(TakeEvents(), IsEmpty());

    Act("setAnimatorToLastFrame", kOpen, "2");
    EXPECT_NEAR(HeadTilt(), open, 0.1);
    EXPECT_THAT(TakeStory(), ElementsAre(StartsWith("onAnimatorStarted#2"), EndsWith(R"("willKeepLastFrame":true})")));

    // Opening by hand cancels the reopening, which would otherwise undo the second bite.
    Act("setAnimatorToLastFrame", kShut, "3");
    Act("setAnimatorToLastFrame", kOpen);
    Act("setAnimatorToLastFrame", kShut);
    driver->Wait(3);
    EXPECT_EQ(HeadTilt(), shut);
    Act("removeAnimator", kShut);
    EXPECT_NEAR(HeadTilt(), open, 0.1);
}

TEST_F(Viewer, ClearingAtRestKeepsASnapshotThatReturnsOnceTheMouthHasOpened) {
    LaunchSample();
    const float raised = ToothHeight();
    // The animator moves `lower_teeth.004`, the tooth that `ToothHeight` measures, though its
    // number is written without zeros.
    const char* press = R"({"animatorName": "lower_teeth.4"})";
    Act("playAnimator", press, "1");
    driver->Wait(0.4);
    EXPECT_THAT(TakeStory(), ElementsAre(StartsWith("onAnimatorStarted#1"), StartsWith("onAnimatorFinished#1")));
    const float pressed = ToothHeight();
    EXPECT_LT(pressed, raised - 0.1f);
    Act("hideElement", R"({"elementName": "lower_teeth.002"})");

    // The text "False" counts as false, so nothing is reset and the hidden tooth stays hidden.
    Act("clearAnimators", R"({"reset": "False", "nextAnim": "orvik_open"})");
    EXPECT_FALSE(IsVisible("lower_teeth.002") || IsVisible("upper_teeth_shut.001"));
    // The reset shows every part checked here, raises the tooth and leaves the head at the tilt of
    // a shut mouth. The hidden and pressed teeth are remembered and return once the opening has
    // played.
    Act("clearAnimators", R"({"reset": true, "nextAnim": "orvik_open"})");
    EXPECT_TRUE(IsVisible("lower_teeth.002") && IsVisible("upper_teeth_shut.001"));
    EXPECT_NEAR(HeadTilt(), 17, 0.1);
    EXPECT_EQ(ToothHeight(), raised);

    Act("playAnimator", kOpen);
    driver->Wait(0.8);
    EXPECT_FALSE(IsVisible("lower_teeth.002"));
    EXPECT_EQ(ToothHeight(), pressed);
    Act("removeAnimator", press);
    EXPECT_EQ(ToothHeight(), raised);

    // A reset moves the tooth behind the animator's back; pressing it in the same frame must still show.
    Act("setAnimatorToLastFrame", press);
    // Pushed without `Act`, so no frame runs in between and the viewer gets this reset and the
    // next press together.
    driver->Phone().Push("orvik", {{"action", "clearAnimators"}, {"data", {{"reset", 1}}}});
    Act("setAnimatorToLastFrame", press);
    EXPECT_EQ(ToothHeight(), pressed);
}

TEST_F(Viewer, AMalformedActionGetsItsErrorLineAndChangesNothing) {
    LaunchSample();
    const Picture before = driver->Shot();
    // The general line, for the cases below in which the action has no message of its own.
    const char* dropped = "CallRunOnceQueue() error:";
    // Action, data and a part of the error line expected. Action names depend on case. The short
    // matrix has 15 numbers, and 1e39 is beyond the largest float, about 3.4e38.
    const std::array<const char*, 3> cases[] = {
        {"", "", "action is empty"},
        {"UpdateMatrix", "{}", "action UpdateMatrix is not found!"},
        {"updateMatrix", "[]", dropped},
        {"updateMatrix", R"({"matrix": null})", "updateMatrix() json is null or empty"},
        {"updateMatrix", R"({"matrix": [2,0,0,0, 0,2,0,0, 0,0,2,0, 0,0,0]})", "updateMatrix() array.Length < 16"},
        {"updateMatrix", R"({"matrix": [1e39,0,0,0, 0,1,0,0, 0,0,1,0, 0,0,0,1]})", dropped},
        {"rotateTo", "", "rotateTo() json is null or empty"},
        {"rotateTo", R"("null")", "rotateTo() rotateToJson is null"},
        {"rotateTo", R"({"rx": "left"})", dropped},
        {"updateMaximumRotateDegreeRange", "", "updateMaximumRotateDegreeRange() json is null or empty"},
        {"playAnimator", "{}", "playAnimatorJson.animatorName is null or empty:{}"},
        {"playAnimator", R"({"animatorName": "upper_teeth_003"})", dropped},
        {"setAnimatorToLastFrame", R"("null")", dropped},
        {"clearAnimators", R"({"nextAnim": "orvik_open"})", dropped},
        {"removeAnimator", R"({"animatorName": ""})", "removeAnimator() animateName is null or empty"},
        {"showElement", "{}", dropped},
        {"hideElement", "{}", "SetElementActive() elementName is null or empty"},
        {"changeElementColorFactor", R"({"elementName": "orvik"})", "GetTeethByName() find orvik fail"},
        {"changeElementEmissiveFactor", R"({"r": 1})", "changeElementEmissiveFactor() colorJson.elementName is null"},
    };
    for (const auto& [action, data, line] : cases) {
        // The callbackId would let an action that went through report back, which gives the check
        // for no events at the end its force.
        Act(action, data, "1");
        EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr(line))) << action << data;
    }
    EXPECT_THAT(TakeEvents(), IsEmpty());
    EXPECT_TRUE(driver->Shot().bytes == before.bytes);
}

TEST_F(Viewer, TheSlidersSetTheLightsAndLeaveTheModelAlone) {
    LaunchSample();
    EXPECT_EQ(TextOf("Ambient/Value"), "170");
    EXPECT_EQ(TextOf("Sun/Value"), "0.5");
    const Point handle = driver->Require("Sun/Slider/Handle").Center();
    // Pulls the handle to the right end, where the slider reads 2.
    driver->Drag({handle, {740, handle.y}});
    EXPECT_EQ(TextOf("Sun/Value"), "2");
    EXPECT_EQ(Light::Current()->Intensity(), 2);
    EXPECT_THAT(TakeEvents(), IsEmpty());

    // Halves round to the even neighbour, so 127.5 gives 128 and 126.5 gives 126. The result is
    // then cut to a byte: 257 wraps to 1.
    for (const auto& [value, grey] : {std::pair(127.5f, 128), {126.5f, 126}, {257.0f, 1}}) {
        Scenes::FindOfType<Orvik::OrvikLightChange>()->OnAmbientChange(value);
        EXPECT_FLOAT_EQ(Graphics::AmbientLight().g * 255, grey);
    }
}

TEST(ViewerRules, TextsBecomeBooleans) {
    for (const char* text : {"0", "false", "FALSE"}) EXPECT_FALSE(OrvikClick::ToBool(text, true)) << text;
    // Only a whole number equal to zero is false, so "0.0" is true. The second argument is the
    // fallback for texts that are neither number nor boolean, as the last loop shows.
    for (const char* text : {"0.0", "2", "-1", "True"}) EXPECT_TRUE(OrvikClick::ToBool(text, false)) << text;
    for (const char* text : {"", "no"}) EXPECT_TRUE(OrvikClick::ToBool(text, true) && !OrvikClick::ToBool(text, false));
}

TEST(ViewerRules, MatricesKeepTheirOrderAndTheirTranslation) {
    using namespace Orvik::Matrix4x4Extension;
    // Each slot holds its own index, so a result shows where every number came from.
    const Numbers numbers = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
    const Mat4 matrix = SetArray(Mat4(1), numbers);
    // Mirrors the x axis: 1, 2, 4 and 8 link x with y or z and change sign, while 0 lies on both
    // and keeps it. The x shift in slot 12 is left as it is.
    EXPECT_THAT(ToArray(OrvikClick::ChangeMatrix(matrix)),
                ElementsAre(0, -1, -2, 3, -4, 5, 6, 7, -8, 9, 10, 11, 12, 13, 14, 15));
    // The nested form is indexed by row first, while the flat one runs by column, so row 1 holds
    // 1, 5, 9 and 13.
    EXPECT_THAT(ToArray2(matrix)[1], ElementsAre(1, 5, 9, 13));
    EXPECT_EQ(SetArray2(Mat4(1), ToArray2(matrix)), matrix);
}

}  // namespace
}  // namespace Kiln::Testing
