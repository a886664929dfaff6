#pragma once

#include "sandbox/Messages.h"

namespace KilnSandbox {

/// Fills `path`, `query` and `parameters` from the request line's target and from the headers and body already there.
void ParseTarget(Request& request, std::string_view target);

/// Whether the body is declared to be JSON.
bool HasJsonBody(const Request& request);

/// The pairs of a query text.
Pairs ParseQuery(std::string_view query);

/// A client's text as JSON; a discarded value when it is none or is nested too deeply.
Json ParseJson(std::string_view text);

/// Writes JSON whatever bytes its texts hold.
std::string WriteJson(const Json& value);

}  // namespace KilnSandbox
