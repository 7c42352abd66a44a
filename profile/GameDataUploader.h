#pragma once
// Sends one profile's journal to "PostGameData" and hands the server's totals back to that
// profile. Lives on its own holder object "uploader" and removes it at the end of every path.
#include <functional>
#include <string>
#include <vector>

#include "engine/Behaviour.h"

class GameData;
struct PostGameDataReturn;

class GameDataUploader : public engine::Behaviour {
public:
    static constexpr double kDefaultRequestTimeout = 60.0;
    // Seconds the post may take in all.
    static inline double RequestTimeout = kDefaultRequestTimeout;

    GameData* Profile = nullptr;
    std::vector<std::function<void()>> OnSucceed;
    std::vector<std::function<void()>> OnFailed;

protected:
    void OnStart() override;

private:
    engine::Routine Run();
    // Waits for the writer, closes the journal and reads it; false when it cannot be read.
    engine::Routine TakeJournal(bool& readable, std::string& bytes);
    void Succeeded(const PostGameDataReturn& reply, std::size_t bytesSent);
    // The journal stays for the next upload; the profile is saved.
    void Failed(const std::string& why);
    void Finish(const std::vector<std::function<void()>>& handlers);
};
