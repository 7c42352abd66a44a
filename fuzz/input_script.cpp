// Reads --input-script files as a player or a test writes them.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/desktop/InputScript.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    engine::InputScript script;
    std::string error;
    const bool ok = engine::ParseInputScript(std::string(reinterpret_cast<const char*>(data), size), script, error);
    if (ok != error.empty() && ok) __builtin_trap();
    // A refused script must leave no events behind, and its error must begin with "line "; rfind
    // from position 0 tests only that prefix.
    if (!ok && (!script.events.empty() || error.rfind("line ", 0) != 0)) __builtin_trap();
    long last = -1;
    for (const auto& e : script.events) {
        // Frames may repeat but not go back: 3, 3, 5 passes, while 5, 3 traps.
        if (e.frame < last) __builtin_trap();
        if (e.kind == engine::InputScriptEvent::Kind::Click && (e.x < 0 || e.y < 0 || e.x >= 1280 || e.y >= 720)) __builtin_trap();
        last = e.frame;
    }
    return 0;
}
