#pragma once

#include "sandbox/Service.h"

namespace KilnSandbox {

/// What the demos fetch, below "/samples". Their addresses are the members of the setting "samples".
class Samples : public Service {
public:
    explicit Samples(Context& context);
};

}  // namespace KilnSandbox
