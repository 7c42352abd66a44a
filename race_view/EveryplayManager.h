#pragma once
// Gameplay video recording. So far only its switches, set from the server configuration.
class EveryplayManager {
public:
    static inline bool EnableEveryplay = true;       // recording available at all
    static inline bool EnableInSolo = true;          // in single-player sessions
    static inline bool EnableInMultiplayer = true;   // in online sessions
};
