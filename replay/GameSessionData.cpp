/*
 * Moves a recorded session between a byte image, a detached action list and a live session.
 * Reading and writing go through the header in the same field order, so a change on one side needs
 * its match on the other. For each record the type id selects an empty action, which then reads
 * its own fields. Exchange with a session goes through copies of the actions, while the goal cut
 * edits the stored list in place and so has to run before the copy. The lookups of cars and
 * players search from the tail, where the newest record wins.
 */
#include "replay/GameSessionData.h"

#include "core/Debug.h"
#include "core/BinaryIO.h"
#include "replay/CarEventActions.h"
#include "replay/GameSessionPlayer.h"
#include "replay/GoalActions.h"
#include "replay/ObjectActions.h"
#include "replay/PlayerRoomActions.h"
#include "replay/SessionFlowActions.h"
#include "replay/StateActions.h"

namespace {

// The ids are stored in saved images, so an id must keep its type. 18 has none and yields nullptr
// like any unknown id, which ReadAction turns into a reader failure.
ActionPtr MakeAction(std::uint16_t typeId) {
    switch (typeId) {
        case 0: return std::make_shared<GameAction>();
        case 1: return std::make_shared<BallHitAction>();
        case 2: return std::make_shared<BallStateAction>();
        case 3: return std::make_shared<CarStateAction>();
        case 4: return std::make_shared<CreateBallAction>();
        case 5: return std::make_shared<CreateCarAction>();
        case 6: return std::make_shared<DeleteBallAction>();
        case 7: return std::make_shared<DeleteCarAction>();
        case 8: return std::make_shared<GotGoalAction>();
        case 9: return std::make_shared<NosOnAction>();
        case 10: return std::make_shared<ShowCountAction>();
        case 11: return std::make_shared<NosOffAction>();
        case 12: return std::make_shared<DriftStartAction>();
        case 13: return std::make_shared<DriftStopAction>();
        case 14: return std::make_shared<AddPlayersAction>();
        case 15: return std::make_shared<RemovePlayersAction>();
        case 16: return std::make_shared<SetMyPlayerAction>();
        case 17: return std::make_shared<JumpAction>();
        case 19: return std::make_shared<SetPlayerTeamAction>();
        case 20: return std::make_shared<ShowGameOverAction>();
        case 21: return std::make_shared<SessionInitializeAction>();
        case 22: return std::make_shared<SessionStartAction>();
        case 23: return std::make_shared<PauseGameAction>();
        case 24: return std::make_shared<SetTimeAction>();
        case 25: return std::make_shared<GotFootballGoalAction>();
        case 26: return std::make_shared<GotCaptureGoalAction>();
        case 27: return std::make_shared<SkipReplayAction>();
        case 28: return std::make_shared<SetRoomAction>();
        case 29: return std::make_shared<ChangeRoomAction>();
        case 30: return std::make_shared<SetPlayerScoreAction>();
        case 31: return std::make_shared<AddExtraTimeAction>();
        default: return nullptr;
    }
}

// Every record is at least its head long.
constexpr std::size_t kMinRecordSize = 10;

} // namespace

std::vector<std::uint8_t> GameSessionData::Write() const {
    BinaryWriter writer;
    Write(writer);
    return writer.Take();
}

void GameSessionData::Write(BinaryWriter& writer) const {
    writer.WriteSingle(version);
    GameSessionUtil::WriteString(writer, name);
    GameSessionUtil::WriteString(writer, userId);
    GameSessionUtil::WriteString(writer, bundleId);
    writer.WriteUInt16(0);   // the thumbnail lives in its own file
    writer.WriteSingle(lastBallHitTime);
    // The count is patched in at the end because null actions are skipped: a list of five with one
    // null writes 4.
    const std::size_t countAt = writer.Size();
    writer.WriteInt32(0);
    std::int32_t count = 0;
    for (const auto& action : actions) {
        if (!action) continue;
        action->Write(writer);
        ++count;
    }
    writer.PatchInt32(countAt, count);
}

ActionPtr GameSessionData::ReadAction(BinaryReader& reader) {
    const std::uint16_t typeId = reader.ReadUInt16();
    // Without this test a failed read could pass for a valid id, as 0 is one too.
    if (!reader.ok()) return nullptr;
    ActionPtr action = MakeAction(typeId);
    if (!action) {
        reader.Fail("not able to read type " + std::to_string(typeId));
        return nullptr;
    }
    action->Read(reader);
    // A record that fails halfway is dropped here and never reaches the list.
    return reader.ok() ? action : nullptr;
}

bool GameSessionData::Read(const std::uint8_t* data, std::size_t size) {
    BinaryReader reader(data, size);
    return Read(reader);
}

bool GameSessionData::Read(const std::vector<std::uint8_t>& bytes) { return Read(bytes.data(), bytes.size()); }

bool GameSessionData::Read(BinaryReader& reader) {
    // Still has to be read, to bring the reader to the name.
    reader.ReadSingle();   // the image version is not used
    name = reader.ReadString();
    userId = reader.ReadString();
    bundleId = reader.ReadString();
    const std::uint16_t thumbnailLength = reader.ReadUInt16();
    if (reader.ok() && thumbnailLength > 0) {
        Debug::LogError("========= thumbnail is in replay " + name);
        reader.Skip(thumbnailLength);
    }
    lastBallHitTime = reader.ReadSingle();
    const std::int32_t count = reader.ReadInt32();
    if (reader.ok() && count < 0) reader.Fail("negative action count " + std::to_string(count));
    std::int32_t read = 0;
    for (; read < count && reader.ok(); ++read) {
        // The count comes from the image, so the bytes left are checked before each record. With
        // 25 bytes and a count of 3, two records of 10 leave 5, and the read fails with "image
        // ends after 2 of 3 actions".
        if (reader.remaining() < kMinRecordSize) {
            reader.Fail("image ends after " + std::to_string(read) + " of " + std::to_string(count) + " actions");
            break;
        }
        ActionPtr action = ReadAction(reader);
        if (action) actions.push_back(std::move(action));
    }
    if (!reader.ok()) {
        Debug::LogError("GameSessionData : " + reader.error() + " (record " + std::to_string(read) + ")");
        return false;
    }
    return true;
}

void GameSessionData::FillFrom(const ActionList& sessionActions, float sessionLastBallHitTime,
                               const std::string& sessionUserId, const std::string& sessionBundleId,
                               std::int32_t sessionCrc) {
    lastBallHitTime = sessionLastBallHitTime;
    userId = sessionUserId;
    bundleId = sessionBundleId;
    crc = sessionCrc;
    actions = CopyActions(sessionActions);
}

// Null entries are dropped, so the result can be shorter than the source.
ActionList GameSessionData::CopyActions(const ActionList& source) {
    ActionList copies;
    for (const auto& action : source) {
        if (action) copies.push_back(action->Copy());
    }
    return copies;
}

ActionList GameSessionData::CopyForReplay() const {
    ActionList copies = CopyActions(actions);
    // Works on the copies, so the stored actions are not the ones handed to this step.
    GameSessionUtil::FixBallAndCarsStates(copies);
    return copies;
}

// A goal from 10 to 20 then ends at 13.5, and an action at 25 moves to 18.5; what starts inside
// the old span stays. A goal shorter than 3.5 s grows instead: 10 to 12 also ends at 13.5, and the
// action at 25 moves to 26.5.
void GameSessionData::RemoveInReplayReplaies() {
    for (auto it = actions.begin(); it != actions.end(); ++it) {
        GameAction* goal = it->get();
        // Null entries fail both casts and are skipped here too.
        if (!dynamic_cast<GotFootballGoalAction*>(goal) && !dynamic_cast<GotCaptureGoalAction*>(goal)) continue;
        // Saved before the overwrite, as it decides which later actions move. Later goals have
        // already been shifted when their turn comes, so their old end is on the shortened clock.
        const float oldEnd = goal->TimeEnd;
        goal->TimeEnd = goal->TimeStart + 3.5f;
        const float removed = oldEnd - goal->TimeEnd;
        for (auto later = std::next(it); later != actions.end(); ++later) {
            GameAction* action = later->get();
            if (action && action->TimeStart > oldEnd) {
                action->TimeStart -= removed;
                action->TimeEnd -= removed;
            }
        }
    }
}

float GameSessionData::GetPeriod() const {
    if (actions.empty()) return 0.0f;
    // Measured from start to start: the length of the last action is not counted, and a single
    // action gives 0.
    return actions.back()->TimeStart - actions.front()->TimeStart;
}

GameSession::Mode GameSessionData::GetMode() const {
    auto init = GetFirstAction<SessionInitializeAction>();
    return init ? init->Mode : GameSession::Mode::None;
}

float GameSessionData::GetMemSize() const {
    // The constants are the fixed header fields in written order: version 4, thumbnail length 2,
    // last hit time 4 and action count 4.
    int size = GameSessionUtil::GetMemSize(name) + GameSessionUtil::GetMemSize(userId) +
               GameSessionUtil::GetMemSize(bundleId) + 4 + 2 + 4 + 4;
    for (const auto& action : actions) size += action ? action->GetMemSize() : 0;
    return static_cast<float>(size) / 1024.0f;
}

// The search from the tail matters when a car id is used again: created for player 1 and later for
// player 2, it gives 2.
std::int32_t GameSessionData::GetPlayerIdFromCarId(std::int32_t carId) const {
    for (auto it = actions.rbegin(); it != actions.rend(); ++it) {
        if (auto* create = dynamic_cast<CreateCarAction*>(it->get()); create && create->CarId == carId) {
            return create->PlayerId;
        }
    }
    return 2147483647;
}

std::shared_ptr<GameSessionPlayer> GameSessionData::GetPlayer(std::int32_t playerId) const {
    for (auto it = actions.rbegin(); it != actions.rend(); ++it) {
        if (auto* add = dynamic_cast<AddPlayersAction*>(it->get())) {
            // A record without this player does not end the search; an older one may still hold
            // them.
            if (auto player = add->GetPlayer(playerId)) return player;
        }
    }
    return nullptr;
}

// Follows the last hit to its car, the car to its player and the player to a name; a missing hit
// or player gives "".
std::string GameSessionData::GetGoalerName() const {
    auto hit = GetLastAction<BallHitAction>();
    if (!hit) return "";
    auto player = GetPlayer(GetPlayerIdFromCarId(hit->CarId));
    return player ? player->name : "";
}

std::string GameSessionData::WriteText(const std::vector<std::string>& excludedTypeNames) const {
    std::string excluded;
    for (const auto& typeName : excludedTypeNames) excluded += typeName + "  ";
    std::string text = "version == 0 \nactions count is " + std::to_string(actions.size()) + "\n";
    int number = 0;
    for (const auto& action : actions) {
        if (!action) continue;
        // A substring search in the joined names, so a type name contained in a longer excluded
        // one is left out too.
        if (!excluded.empty() && excluded.find(action->TypeName()) != std::string::npos) continue;
        // Only listed actions are numbered: of three with one excluded, the heading says 3 and the
        // lines run 0 and 1.
        text += std::to_string(number++) + "-" + action->WriteDebug();
    }
    return text;
}

void GameSessionData::FillFrom(const GameSession& session) {
    FillFrom(session.actions, session.lastBallHitTime, session.userId, session.bundleId, session.crc);
}

// Replaces the session's whole action list but leaves its clock alone; PlayFullReplay resets that
// itself.
void GameSessionData::SetTo(GameSession& session) const {
    session.lastBallHitTime = lastBallHitTime;
    session.userId = userId;
    session.bundleId = bundleId;
    session.crc = crc;
    session.actions = CopyForReplay();
}
