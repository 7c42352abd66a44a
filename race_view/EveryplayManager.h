#pragma once
// Gameplay video recording. So far only its switches, set from the server configuration.
class EveryplayManager {
public:
    static inline bool EnableEveryplay = true;       // recording available at all
    static inline bool EnableInSolo = true;          // in single-player sessions
    static inline bool EnableInMultiplayer = true;   // in online sessions

    // The recording front of the scene, none when there is none; its record button's press.
    static inline EveryplayManager* instance = nullptr;
    virtual ~EveryplayManager() = default;
    virtual void OnClick() {}
};
