/*
 * Plays the part of a user at the module: taps, drags, waits and checks of what is on screen.
 * Gestures and waits advance the host through Frame, which first checks for an interruption, and
 * WaitUntil repeats that until a condition holds or host time runs out. Names are looked up in a
 * fresh inspection, through Find.
 */
#include "host/Driver.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "host/app/App.h"

namespace KilnHost {
namespace {

constexpr double kTolerance = 1e-6;
constexpr double kMovesPerSecond = 60;
constexpr double kLongestStartWait = 30;

}  // namespace

bool ScreenObject::Matches(const std::string& name) const {
    // For the path "Canvas/Menu/Play", "Play" and "Menu/Play" match but "lay" does not: the added
    // slash keeps the match to whole path parts.
    return path == name || path.ends_with("/" + name) || (!text.empty() && text == name);
}

void Driver::Frame(bool isLast) {
    if (interruption && interruption()) throw Interrupted();
    host.AwaitNextFrame();
    // On a virtual clock a frame is drawn only for a capture, unless it ends an action and
    // drawsLastFrames is set.
    const bool isSeen = !host.GetOptions().virtualClock || (isLast && drawsLastFrames);
    host.Frame(isSeen ? KILN_DRAW_WHEN_CHANGED : KILN_DRAW_ONLY_FOR_CAPTURE);
}

PhoneApp& Driver::Phone() {
    return host.GetApp().Phone();
}

void Driver::Start(Launch launch) {
    if (host.GetOptions().standalone) throw std::runtime_error("the module's bridge is off");
    Phone().Start(std::move(launch));
    if (!WaitUntil([this] { return !Phone().IsStartWaiting(); }, kLongestStartWait)) {
        throw std::runtime_error("the module has not reported load state 1");
    }
    if (Phone().Server().Token().empty()) throw std::runtime_error("the user could not be signed in");
}

void Driver::Answer(bool accept, std::optional<std::int64_t> amount) {
    if (!Phone().GetOverlays().Answer(accept, amount)) throw std::runtime_error("no dialog is open");
}

void Driver::Wait(double seconds) {
    // The condition never holds, so the false that comes back just means the time has passed.
    std::ignore = WaitUntil([] { return false; }, seconds);
}

bool Driver::WaitUntil(const std::function<bool()>& done, double limit) {
    // Frame times can be sums of rounded steps: without the tolerance, 60 steps of 1/60 s could
    // fall just short of 1 s and cost one more frame.
    const double end = host.Now() + limit - kTolerance;
    // Tested before the clock, so a condition that already holds runs no frame, even with a limit
    // of 0.
    while (!done()) {
        if (host.Now() >= end) return false;
        Frame(host.Now() + host.TimeToNextFrame() >= end);
    }
    return true;
}

std::string Driver::Scene() {
    return host.Inspect(false).at("scene");
}

std::vector<ScreenObject> Driver::Tree() {
    std::vector<ScreenObject> objects;
    const Json inspection = host.Inspect(true);
    for (const Json& object : inspection.at("objects")) {
        const Json& rect = object.at("rect");
        objects.push_back({object.at("path"), object.at("text"), rect[0], rect[1], rect[2], rect[3]});
    }
    return objects;
}

std::optional<ScreenObject> Driver::Find(const std::string& name) {
    const std::vector<ScreenObject> objects = Tree();
    // Searched from the back: of several matches, the last in the inspection's order wins.
    const auto found =
        std::find_if(objects.rbegin(), objects.rend(), [&](const auto& one) { return one.Matches(name); });
    return found == objects.rend() ? std::nullopt : std::optional(*found);
}

ScreenObject Driver::Require(const std::string& name) {
    if (auto found = Find(name)) return std::move(*found);
    throw std::runtime_error("nothing visible is called or says \"" + name + "\"");
}

void Driver::Pointer(kiln_pointer_phase phase, Point at) {
    Check(kiln_pointer(host.Module(), 0, phase, at.x, at.y));
    Frame();
}

void Driver::Tap(Point at) {
    Pointer(KILN_POINTER_DOWN, at);
    Frame();
    Pointer(KILN_POINTER_UP, at);
    Frame(true);
}

void Driver::Drag(const std::vector<Point>& through, double seconds) {
    if (through.empty()) throw std::invalid_argument("a drag needs at least one point");
    const double legs = std::max(1.0, static_cast<double>(through.size()) - 1);
    // Three points in 0.5 s make 2 legs of 0.5 * 60 / 2 = 15 moves. At least one move per leg
    // means that the points are still reached when `seconds` is 0.
    const int movesPerLeg = std::max(1, static_cast<int>(std::lround(seconds * kMovesPerSecond / legs)));
    Pointer(KILN_POINTER_DOWN, through.front());
    for (std::size_t leg = 1; leg < through.size(); ++leg) {
        for (int move = 1; move <= movesPerLeg; ++move) {
            const float share = static_cast<float>(move) / static_cast<float>(movesPerLeg);
            Pointer(KILN_POINTER_MOVE, {std::lerp(through[leg - 1].x, through[leg].x, share),
                                        std::lerp(through[leg - 1].y, through[leg].y, share)});
        }
    }
    Pointer(KILN_POINTER_UP, through.back());
    Frame(true);
}

void Driver::Pause() {
    host.SetInBackground(true);
}

void Driver::Resume() {
    host.SetInBackground(false);
    Frame(true);
}

Picture Driver::Shot() {
    if (!host.GetWindow()) throw std::runtime_error("this host does not draw");
    Picture picture;
    host.AwaitNextFrame();
    // The picture is read inside the callback given to the host for this frame, which is drawn
    // even if nothing changed.
    host.Frame(KILN_DRAW_ALWAYS, [&] { picture = host.GetWindow()->Read(); });
    return picture;
}

}  // namespace KilnHost
