// racingline IN OUT [--center] [--sectors] [--redistribute] [--reverse] [--roll N]: reads the
// track file IN, applies the operations in the order given (--roll N: the last node to the
// front N times, negative the other way) and writes OUT atomically. Prints
// "nodes N sectors S length L". Exit 1 when IN gives no racing line (OUT untouched), 2 on a
// bad option.
#include <iostream>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "tools/racingline/RacingLineTool.h"

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    engine::Engine::Init();
    const int code = racingline::Run(args, std::cout, std::cerr);
    engine::Engine::Shutdown();
    return code;
}
