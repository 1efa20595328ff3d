// linesword: the game's executable. Wires the layers together and runs the frame loop.
#include <chrono>

#include "app/host.h"
#include "app/options.h"

int main(int argc, char** argv) {
    app::ParseResult parsed = app::ParseOptions(argc, argv);
    if (!parsed.options) return parsed.exitCode;
    return app::Run(*parsed.options);
}
