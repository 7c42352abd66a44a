#pragma once
// Scene loaders answering button messages.
#include <string>

#include "engine/Behaviour.h"

class LoadTrack : public engine::Behaviour {
public:
    LoadTrack();
    LoadTrack(const LoadTrack&) = default;

    std::string TrackName = "Tolmek";

    // Stores the path to drive and opens TrackName.
    void loadTrackWithPath(std::string pathName);
    void loadLevel(std::string levelName);
};

class LoadLevelWithDifficulty : public engine::Behaviour {
public:
    LoadLevelWithDifficulty();
    LoadLevelWithDifficulty(const LoadLevelWithDifficulty&) = default;

    std::string levelToLoad;
    std::string difficulty;

    void loadLevelWithDifficulty(std::string diff) {}

protected:
    void OnStart() override;
};
