#pragma once
#include "app/options.h"

namespace app {

// Creates the engine, installs every layer, boots scene 0 and runs frames; returns the exit code.
int Run(const AppOptions& options);

}  // namespace app
