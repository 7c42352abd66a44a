// Track files are content from outside: any bytes must read or be refused without a crash,
// and whatever reads writes a text that reads back to the same text.
#include <cstddef>
#include <cstdint>
#include <string>

#include "ai/BaseRacingLine.h"
#include "ai/RacingLine.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"

namespace {

engine::GameObject* Holder() {
    static engine::GameObject* holder = [] {
        engine::Logger::SetConsoleEnabled(false);
        engine::Engine::Init();
        return engine::GameObject::Create("TrackFile");
    }();
    return holder;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    RacingLine* line = BaseRacingLine::FromJson(text, Holder());
    if (!line) return 0;
    const std::string first = BaseRacingLine::ToJson(*line);
    RacingLine* again = BaseRacingLine::FromJson(first, Holder());
    if (!again || BaseRacingLine::ToJson(*again) != first) __builtin_trap();
    return 0;
}
