#pragma once

#include "sandbox/Service.h"

namespace KilnSandbox {

/// Takes the JSON envelopes posted to "/api/app/event" and keeps the latest of them.
class Analytics : public Service {
public:
    explicit Analytics(Context& context);

    /// Oldest first.
    std::vector<Json> Envelopes();

private:
    Response Receive(const Request& request);

    Context& context;
};

}  // namespace KilnSandbox
