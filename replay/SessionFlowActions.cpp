/*
 * Stores, loads, copies and describes the match-flow records that have fields of their own. Write
 * and Read start with the GameAction head and then handle the fields in the same order and widths;
 * nothing marks a field in the stream, so a change to one side must be made to the other or all
 * later data shifts.
 */
#include "replay/SessionFlowActions.h"

#include "core/BinaryIO.h"
#include "replay/GameSessionUtil.h"

void ShowCountAction::Write(BinaryWriter& writer) const {
    GameAction::Write(writer);
    writer.WriteInt32(count);
}

void ShowCountAction::Read(BinaryReader& reader) {
    GameAction::Read(reader);
    count = reader.ReadInt32();
}

// CopyHeadTo carries over only the common part, so each new field needs its own line here.
std::shared_ptr<GameAction> ShowCountAction::Copy() {
    auto copy = std::make_shared<ShowCountAction>();
    CopyHeadTo(*copy);
    copy->count = count;
    return copy;
}

// Varies with the text of Scene, unlike the fixed sizes of the count and clock records.
int SessionInitializeAction::GetMemSize() const { return 26 + GameSessionUtil::GetMemSize(Scene); }

void SessionInitializeAction::Write(BinaryWriter& writer) const {
    GameAction::Write(writer);
    GameSessionUtil::WriteString(writer, Scene);
    writer.WriteInt32(static_cast<std::int32_t>(Mode));
    writer.WriteInt32(static_cast<std::int32_t>(GameType));
    writer.WriteBool(IsWatcher);
    writer.WriteDouble(date);
}

void SessionInitializeAction::Read(BinaryReader& reader) {
    GameAction::Read(reader);
    Scene = reader.ReadString();
    // The number is cast without a range check. Mode and _mode start out equal, so a later change
    // to Mode leaves the value as read in _mode.
    Mode = _mode = static_cast<GameSession::Mode>(reader.ReadInt32());
    GameType = _gameType = static_cast<GameSession::GameType>(reader.ReadInt32());
    IsWatcher = reader.ReadBool();
    date = reader.ReadDouble();
}

std::string SessionInitializeAction::WriteDebug() const {
    return GameAction::WriteDebug() + "scene : " + Scene + "Mode : " + ModeName(static_cast<std::int32_t>(Mode)) + "GameType : " +
           GameTypeName(static_cast<std::int32_t>(GameType)) + "IsWatcher : " + GameSessionUtil::FormatBool(IsWatcher) + "Data : " +
           GameSessionUtil::FormatDouble(date) + "\n";
}

// _mode and _gameType are copied separately, as they may differ from Mode and GameType.
// startedSession is left empty in the copy.
std::shared_ptr<GameAction> SessionInitializeAction::Copy() {
    auto copy = std::make_shared<SessionInitializeAction>();
    CopyHeadTo(*copy);
    copy->Scene = Scene;
    copy->Mode = Mode;
    copy->GameType = GameType;
    copy->IsWatcher = IsWatcher;
    copy->date = date;
    copy->_mode = _mode;
    copy->_gameType = _gameType;
    return copy;
}

// An unknown number stays readable in a log: 106 gives "106".
std::string SessionInitializeAction::ModeName(std::int32_t mode) {
    switch (mode) {
        case 100: return "None";
        case 101: return "SingleFree";
        case 102: return "SingleBFG";
        case 103: return "SingleAI";
        case 104: return "Multiplayer";
        case 105: return "MultiplayerCaptureTheField";
        default: return std::to_string(mode);
    }
}

std::string SessionInitializeAction::GameTypeName(std::int32_t gameType) {
    switch (gameType) {
        case 0: return "None";
        case 1: return "Multiplayer";
        case 2: return "Single";
        default: return std::to_string(gameType);
    }
}

void SetTimeAction::Write(BinaryWriter& writer) const {
    GameAction::Write(writer);
    writer.WriteSingle(TimeLeft);
}

void SetTimeAction::Read(BinaryReader& reader) {
    GameAction::Read(reader);
    TimeLeft = reader.ReadSingle();
}

std::string SetTimeAction::WriteDebug() const {
    return GameAction::WriteDebug() + "TimeLeft : " + GameSessionUtil::FormatFloat(TimeLeft) + "\n";
}

std::shared_ptr<GameAction> SetTimeAction::Copy() {
    auto copy = std::make_shared<SetTimeAction>();
    CopyHeadTo(*copy);
    copy->TimeLeft = TimeLeft;
    return copy;
}
