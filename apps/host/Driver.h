#pragma once

#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "host/Host.h"
#include "host/app/PhoneApp.h"

namespace KilnHost {

/// Screen pixels from the top left.
struct Point {
    float x = 0, y = 0;
};

struct ScreenObject {
    Point Center() const { return {x + width / 2, y + height / 2}; }

    /// Whether `name` is the last names of its path, or its whole text.
    bool Matches(const std::string& name) const;

    std::string path;
    std::string text;
    float x = 0, y = 0, width = 0, height = 0;
};

/// Thrown between the frames of an operation once its interruption says so.
struct Interrupted : std::runtime_error {
    Interrupted() : std::runtime_error("stopped: the input has ended, or the host was asked to stop") {}
};

/// Operates a host as a person would. The drive protocol and the journey tests are both made of these calls.
/// Frames run only inside them, and what cannot be done throws.
class Driver {
public:
    /// Under the virtual clock only an operation's last frame is drawn; without `drawsLastFrames`, only screenshots.
    explicit Driver(Host& host, bool drawsLastFrames = true) : host(host), drawsLastFrames(drawsLastFrames) {}

    /// Runs frames until the start command has gone out, which is at once after load state 1.
    void Start(Launch launch);
    void Close() { Phone().Close(); }

    /// Answers the host's open dialog. An amount is a stake, a top-up or a friend's user id.
    void Answer(bool accept, std::optional<std::int64_t> amount = std::nullopt);

    /// The latest that the module reported; 0 before the first.
    int LoadState() { return Phone().LoadState(); }

    void Wait(double seconds);

    /// False when `done` has not held within `limit` seconds.
    [[nodiscard]] bool WaitUntil(const std::function<bool()>& done, double limit);

    std::string Scene();

    /// All that is visible, back to front.
    std::vector<ScreenObject> Tree();

    /// The frontmost visible match.
    std::optional<ScreenObject> Find(const std::string& name);
    ScreenObject Require(const std::string& name);

    void Tap(Point at);
    void Tap(const std::string& name) { Tap(Require(name).Center()); }

    /// Presses at the first point, passes through each of the others, and lets go.
    void Drag(const std::vector<Point>& through, double seconds = 0.3);

    /// One pointer event and one frame, for a gesture that has to stop halfway.
    void Pointer(kiln_pointer_phase phase, Point at);

    void Pause();
    void Resume();

    /// Runs one frame and gives its picture.
    Picture Shot();

    /// Asked before each frame of an operation; when it answers true, the operation throws `Interrupted`.
    void SetInterruption(std::function<bool()> isOver) { interruption = std::move(isOver); }

    Host& GetHost() { return host; }
    PhoneApp& Phone();

private:
    void Frame(bool isLast = false);

    Host& host;
    bool drawsLastFrames;
    std::function<bool()> interruption;
};

}  // namespace KilnHost
