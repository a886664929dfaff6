#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace KilnHost {

/// A dialog or sheet of the phone app. It covers the module until it is answered.
struct Prompt {
    struct Choice {
        std::string label;
        std::int64_t amount = 0;
    };

    /// Opening a prompt declines an open one of the same kind.
    std::string kind;
    std::string title;
    std::string message;
    bool messageIsAddress = false;  ///< Its lines end after "/", "?" or "&", never inside a host name.

    /// Each is a button that accepts with its amount. Without any, there is one button `acceptText`.
    std::vector<Choice> choices;
    std::string acceptText;
    std::string declineText;  ///< An empty text leaves its button out.

    /// With a text, the choices are stakes: only those that the balance covers show, once it is known, and while none
    /// does, this text does.
    std::optional<std::string> onlyCovered;

    /// The choices that show: with `onlyCovered`, those that the balance covers, and none while it is unknown.
    std::vector<Choice> Offered(std::optional<std::int64_t> balance) const;

    /// The share of the screen's height that it fills, from the bottom up; 0 for a small dialog.
    float sheetHeight = 0;
    bool showsBalance = false;

    std::function<void(std::int64_t amount)> accepted;
    std::function<void()> declined;
};

/// What the phone app shows over the module. `PhoneScreen` draws it; a driver answers it directly.
class Overlays {
public:
    explicit Overlays(std::function<double()> now) : now(std::move(now)) {}

    /// `above`: the names of an object of the module that the toast ends above while the module shows it.
    void ShowToast(std::string text, std::string above = {});

    /// Empty when none is showing.
    std::string Toast() const;
    const std::string& ToastAbove() const { return toastAbove; }

    void Open(Prompt prompt);

    /// Null when none is open.
    const Prompt* Front() const { return prompts.empty() ? nullptr : &prompts.back(); }

    /// Closes the front prompt; without an amount, accepting takes the first choice. False when none is open.
    bool Answer(bool accept, std::optional<std::int64_t> amount = std::nullopt);

    void Decline(const std::string& kind);
    void DeclineAll();

private:
    std::function<double()> now;
    std::string toast;
    std::string toastAbove;
    double toastEnd = 0;
    std::vector<Prompt> prompts;
};

}  // namespace KilnHost
