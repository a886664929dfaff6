#pragma once

#include "host/app/PhoneApp.h"

// Each installs the handlers of one family of requests; the constructor of `PhoneApp` calls them.

namespace KilnHost {

/// HTTP on the module's behalf, and top-up.
void HandleServerRequests(PhoneApp& app);

/// Toasts, dialogs, web views, user panels, vibration, the status bar, analytics and text conversion.
void HandleDeviceRequests(PhoneApp& app);

/// The album, the friend picker and postcards.
void HandleSharingRequests(PhoneApp& app);

/// The card game's bet dialog and winnings.
void HandleBettingRequests(PhoneApp& app);

/// The balance that a successful reply names.
std::optional<std::int64_t> GoldOf(const ServerReply& reply);

std::vector<Prompt::Choice> AmountChoices(std::initializer_list<std::int64_t> amounts);

/// The app's own words for a failed server call, in the language of a start command.
std::string WordsForError(int language, std::int64_t code);

/// Passes the server's verdict on to the module, and shows a refusal to the user, both in the app's own words.
void Relay(PhoneApp& app, const ModuleRequest& request, const ServerReply& reply);

}  // namespace KilnHost
