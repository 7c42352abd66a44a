#pragma once
// The engine's own version text, sent with crash reports beside the game's build version.

namespace engine {

inline constexpr const char kEngineVersion[] = "Brimhalt Engine 1.4.0";

} // namespace engine
