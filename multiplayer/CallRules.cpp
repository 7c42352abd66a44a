/*
 * Keeps one table of sender rules, keyed by view kind and call name, and copies the matching rows
 * onto a view when Apply runs. Checks set at run time live in a separate map and take the place of
 * a row's whole rule list. Apply reads that map at the moment it runs, so a check has to be set
 * before the views that need it are given their rules. The two predicates at the end judge the
 * arguments of calls whose rule depends on more than the sender's role.
 */
#include "multiplayer/CallRules.h"

#include <map>
#include <utility>
#include <vector>

namespace CallRules {

namespace {

using platform::CallInfo;
using platform::RoomArray;
using platform::SenderRule;

struct Row {
    ViewKind kind;
    const char* method;
    std::vector<SenderRule> rules;
};

// A function-local static is built on first use, so a check can be set from another file's
// start-up code without depending on initialisation order.
std::map<std::pair<ViewKind, std::string>, SenderRule>& Checks() {
    static std::map<std::pair<ViewKind, std::string>, SenderRule> checks;
    return checks;
}

// The index is captured by value because the rule outlives this call; it is also part of the
// rule's name, which tells two such rules apart.
SenderRule OwnView(std::size_t index) {
    return SenderRule::Custom("own view id(" + std::to_string(index) + ")",
                              [index](const CallInfo& i, const RoomArray& a) { return ViewIdOfSender(i, a, index); });
}

const std::vector<Row>& Table() {
    static const std::vector<Row> rows = {
        // the session's view
        {ViewKind::Session, "InstantiateBallRpc", {SenderRule::Self(0), OwnView(1)}},
        {ViewKind::Session, "InstantiateRpc", {SenderRule::Self(0), OwnView(1)}},
        {ViewKind::Session, "updateTimer", {SenderRule::Master(), SenderRule::Self(1)}},
        {ViewKind::Session, "IAmMasterHere", {SenderRule::Master(), SenderRule::Self(0)}},
        {ViewKind::Session, "ResetMultiLevel", {SenderRule::Master(), SenderRule::Self(0)}},
        {ViewKind::Session, "AddExtraTime", {SenderRule::Master()}},
        {ViewKind::Session, "ShowGameOver", {SenderRule::Master()}},
        {ViewKind::Session, "UpdateRestartCounter", {SenderRule::Master()}},
        {ViewKind::Session, "GotFootballGoal", {SenderRule::Master()}},
        {ViewKind::Session, "GotCaptureGoal", {SenderRule::Master()}},
        {ViewKind::Session, "setAIData", {SenderRule::Master()}},
        {ViewKind::Session, "SetPlayerScore", {SenderRule::Custom("master, own id or all zero", &ScoreSenderAllowed)}},
        // The scoring car's owner; the goal sequence sets the check that knows the car.
        {ViewKind::Session, "skipReplayRPC", {SenderRule::Anyone()}},
        {ViewKind::Session, "callUpdateTeamRank", {SenderRule::Anyone()}},
        {ViewKind::Session, "IGotLike", {SenderRule::Anyone()}},
        // the controller's view
        {ViewKind::Controller, "playerIsReadyToStart", {SenderRule::Self(0)}},
        {ViewKind::Controller, "setPlayerInfo", {SenderRule::Self(0)}},
        {ViewKind::Controller, "setPlayerPing", {SenderRule::Self(0)}},
        {ViewKind::Controller, "setPlayerTeamForOthersRPC", {SenderRule::Self(0)}},
        {ViewKind::Controller, "ServerCountToStart", {SenderRule::Master()}},
        {ViewKind::Controller, "LoadLevel", {SenderRule::Master()}},
        {ViewKind::Controller, "changeSendRate", {SenderRule::Master()}},
        {ViewKind::Controller, "RestartLevelRPC", {SenderRule::Master()}},
        {ViewKind::Controller, "addPlayer", {SenderRule::Anyone()}},
        // a car's view
        {ViewKind::Car, "ChangeStateRPC", {SenderRule::Owner()}},
        {ViewKind::Car, "ApplySmokeRPC", {SenderRule::Owner()}},
        {ViewKind::Car, "teleportRPC", {SenderRule::Owner()}},
        {ViewKind::Car, "receiveInit", {SenderRule::Owner()}},
        {ViewKind::Car, "receiveNumberPlate", {SenderRule::Owner()}},
        {ViewKind::Car, "receiveBoardInfo", {SenderRule::Owner()}},
        {ViewKind::Car, "receiveFlag", {SenderRule::Owner()}},
        {ViewKind::Car, "receivePause", {SenderRule::Owner()}},
        {ViewKind::Car, "receiveResume", {SenderRule::Owner()}},
        // the race's computer-car dealer
        {ViewKind::RaceCars, "createAIOnClient", {SenderRule::Master()}},
    };
    return rows;
}

} // namespace

// Walks the table, not the map of checks, so a check set for a call that has no row of this kind
// is never applied. A new call therefore needs a row first, even if only a placeholder.
void Apply(platform::RoomView& view, ViewKind kind) {
    for (const auto& row : Table()) {
        if (row.kind != kind) continue;
        auto custom = Checks().find({kind, row.method});
        if (custom != Checks().end())
            view.SetRules(row.method, {custom->second});
        else
            view.SetRules(row.method, row.rules);
    }
}

// A second check for the same kind and call replaces the first.
void SetCheck(ViewKind kind, const std::string& method, std::string name, SenderRule::Check check) {
    Checks().insert_or_assign({kind, method}, SenderRule::Custom(std::move(name), std::move(check)));
}

// Later Apply calls go back to the table's rows; views that already have their rules are not
// touched here.
void ResetChecks() { Checks().clear(); }

// Tries the cheap grounds first: the master, then a matching id in argument 0. Otherwise arguments
// 1 to 12 must all be 32-bit integers equal to 0. Sender 3 with id 3 passes at once, while sender
// 3 with id 5 passes only with twelve zeros, and one counter of 1 refuses it.
bool ScoreSenderAllowed(const CallInfo& info, const RoomArray& args) {
    if (info.senderIsMaster) return true;
    const auto* id = args.empty() ? nullptr : args[0].Get<std::int32_t>();
    if (id && *id == info.sender) return true;
    // One id plus twelve counters; a shorter call is refused before the loop can read past its
    // end.
    if (args.size() < 13) return false;
    for (std::size_t i = 1; i < 13; ++i) {
        const auto* counter = args[i].Get<std::int32_t>();
        if (!counter || *counter != 0) return false;
    }
    return true;
}

bool ViewIdOfSender(const CallInfo& info, const RoomArray& args, std::size_t index) {
    const auto* id = index < args.size() ? args[index].Get<std::int32_t>() : nullptr;
    // Each actor owns the ids from actor x 1000 + 1 to actor x 1000 + 999. For sender 2, id 2001
    // gives 2 and 1 and passes; 2000 fails on the remainder and 3001 on the quotient. The test for
    // a positive sender matters because ids below 1000 would otherwise match sender 0.
    return id && info.sender > 0 && *id / 1000 == info.sender && *id % 1000 > 0;
}

} // namespace CallRules
