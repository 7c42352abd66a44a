#pragma once
// A small game driver for two-process tests: the game and its content on the room service
// named by a settings file. It meets another driver in one room, loads the arena session
// scene, makes its car and announces it, drives a short script, and reports what it sees as
// lines on standard output ("car ACTOR X Y Z mine|copy", "log " + each warning and error,
// "master", "car gone ACTOR", ...). With --soccer it loads the soccer arena and lets the
// game's own online set-up run: the team screen, the car at its team's spawn, the countdown.
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "engine/Vector3.h"
#include "platform/RoomCallbacks.h"

class GameSession;
class NetworkRigidbody;

namespace matchpeer {

struct MatchOptions {
    std::string serversFile;
    std::string name = "peer";
    std::string room = "match";
    bool create = true;
    bool forge = false;        // after its report, sends calls it has no right to
    double quitAfter = -1;     // seconds after the report; -1 stays
    int cars = 1;              // the report waits for this many cars, all standing still
    double limit = 60;         // seconds before giving up
    bool soccer = false;       // the soccer arena with the game's own online set-up
    std::string team = "auto"; // soccer: "red" or "blue" clicked on the team screen, or "auto"
};

bool ParseOptions(int argc, char** argv, MatchOptions& out, std::string& error);

class MatchPeer : public platform::MatchmakingCallbacks,
                  public platform::ConnectionCallbacks,
                  public platform::InRoomCallbacks {
public:
    explicit MatchPeer(MatchOptions options);
    ~MatchPeer() override;

    // The engine, the content and the settings; false with the reason.
    bool Start(const std::string& settingsText, std::string& error);
    // One frame; false once the script is over (or the limit reached).
    bool Step(double now);
    int exitCode() const { return exitCode_; }

    void OnConnectedToMaster() override;
    void OnJoinedRoom() override;
    void OnJoinRoomFailed(int code, const std::string& message) override;
    void OnDisconnected(platform::DisconnectCause cause) override;
    void OnMasterClientSwitched(const platform::RoomPlayer& newMaster, std::int32_t changedBy) override;
    void OnPlayerLeftRoom(const platform::RoomPlayer& player) override;
    void OnPlayerEnteredRoom(const platform::RoomPlayer& player) override;

private:
    enum class Phase { Connecting, Joining, Loading, Starting, Driving, Braking, Settling, Reported, Done };
    enum class Soccer { Choosing, Teamed, Counting, Playing };
    void Say(const std::string& line);
    void EnterRoom();
    void OnSceneReady();
    void MakeCar();
    void Drive(double now);
    bool AllCarsStill(double now);
    void Report();
    void Forge();
    void FlushLog();
    void StepSoccer(double now);
    void SoccerReported(double now);
    GameSession* Session() const;

    MatchOptions options_;
    Phase phase_ = Phase::Connecting;
    double started_ = -1, phaseAt_ = 0, retryAt_ = -1, restSince_ = -1;
    std::int32_t me_ = 0;
    int exitCode_ = 0;
    std::map<std::int32_t, bool> carsSeen_;
    std::map<std::int32_t, engine::Vector3> lastPositions_;
    double stillSince_ = -1;
    engine::LogSinkToken sink_;
    std::mutex logMutex_;
    std::vector<std::string> logged_;
    Soccer soccer_ = Soccer::Choosing;
    bool clicked_ = false, mastered_ = false, playingSaid_ = false;
    double masterAt_ = -1;
};

} // namespace matchpeer
