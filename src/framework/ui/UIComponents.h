#pragma once

namespace KavriFramework {

/// Makes the framework's UI widgets, effects and listeners known to layouts.
void RegisterUIComponents();

}  // namespace KavriFramework
