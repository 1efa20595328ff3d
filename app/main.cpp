// linesword: the game's executable. Wires the layers together and runs the frame loop.
#include <string>
#include <vector>

#include "app/host.h"
#include "app/options.h"
#include "game/window_catalog.h"

int main(int argc, char** argv) {
    std::vector<std::string> windows;
    for (const game::WindowEntry& e : game::KnownWindows()) windows.push_back(e.resName);
    app::ParseResult parsed = app::ParseOptions(argc, argv, windows);
    if (!parsed.options) return parsed.exitCode;
    return app::Run(*parsed.options);
}
