/*
 * Stores, loads, prints and copies the records that add or remove cars, balls and players. Write
 * and Read of a record are a matched pair: the base part goes first, then the fields in one fixed
 * order with no tags between them, so a change to one side needs the same change to the other.
 * Copy takes the recorded data but not the links to objects made at run time, so a copy starts out
 * as if it had never been applied.
 */
#include "replay/ObjectActions.h"

#include "core/Debug.h"
#include "core/BinaryIO.h"
#include "replay/GameSessionPlayer.h"
#include "replay/GameSessionUtil.h"

using U = GameSessionUtil;

void CreateBallAction::Write(BinaryWriter& writer) const {
    GameAction::Write(writer);
    writer.WriteBool(Mine);
    writer.WriteInt32(PlayerId);
    writer.WriteInt32(BallId);
}

// The flag comes before the two ids here, while a car's record has its ids first; the orders are
// not interchangeable.
void CreateBallAction::Read(BinaryReader& reader) {
    GameAction::Read(reader);
    Mine = reader.ReadBool();
    PlayerId = reader.ReadInt32();
    BallId = reader.ReadInt32();
}

std::string CreateBallAction::WriteDebug() const {
    return GameAction::WriteDebug() + " Mine : " + U::FormatBool(Mine) + " ," + " PlayerId : " +
           std::to_string(PlayerId) + " ," + " BallId : " + std::to_string(BallId) + " ," + "\n";
}

// CreatedBall stays unset in the copy, which therefore has no tie to a ball made by this record.
std::shared_ptr<GameAction> CreateBallAction::Copy() {
    auto copy = std::make_shared<CreateBallAction>();
    CopyHeadTo(*copy);
    copy->Mine = Mine;
    copy->PlayerId = PlayerId;
    copy->BallId = BallId;
    return copy;
}

// The fixed part is a constant; the two strings are measured on each call because their length
// varies.
int CreateCarAction::GetMemSize() const { return 48 + U::GetMemSize(PrefabName) + U::GetMemSize(Customization); }

void CreateCarAction::Dump() const {
    // Name, Country, Flag_Texture and PlayerImage are printed as empty labels because the record
    // has no such fields.
    Debug::Log("CreateCarAction CarId : " + std::to_string(CarId) + ", Mine : " + U::FormatBool(Mine) +
               ", Name : , PrefabName :" + PrefabName + ", Position : " + U::FormatVector(Position) +
               ", Country : , Flag_Texture : , PlayerImage : , Customization : " + Customization);
}

void CreateCarAction::Write(BinaryWriter& writer) const {
    GameAction::Write(writer);
    writer.WriteInt32(PlayerId);
    writer.WriteInt32(CarId);
    writer.WriteBool(Mine);
    U::WriteString(writer, PrefabName);
    U::Write(writer, Position);
    U::Write(writer, Rotation);
    writer.WriteBool(IsAI);
    U::WriteString(writer, Customization);
}

void CreateCarAction::Read(BinaryReader& reader) {
    GameAction::Read(reader);
    PlayerId = reader.ReadInt32();
    CarId = reader.ReadInt32();
    Mine = reader.ReadBool();
    // Strings have no fixed length, so a misread here shifts the pose and all fields after it.
    PrefabName = reader.ReadString();
    Position = U::ReadVector(reader);
    Rotation = U::ReadQuaternion(reader);
    IsAI = reader.ReadBool();
    Customization = reader.ReadString();
}

std::string CreateCarAction::WriteDebug() const {
    return GameAction::WriteDebug() + "PlayerId " + std::to_string(PlayerId) + ", " + "CarId " +
           std::to_string(CarId) + ", " + "Mine " + U::FormatBool(Mine) + ", " + "PrefabName " + PrefabName + ", " +
           "Customization " + Customization + ", " + "\n";
}

// The three run-time links are left out on purpose: Start treats a set rigid as a car already
// made, so a copy carrying it would toggle this record's car instead of making its own.
std::shared_ptr<GameAction> CreateCarAction::Copy() {
    auto copy = std::make_shared<CreateCarAction>();
    CopyHeadTo(*copy);
    copy->PlayerId = PlayerId;
    copy->CarId = CarId;
    copy->Mine = Mine;
    copy->PrefabName = PrefabName;
    copy->Position = Position;
    copy->Rotation = Rotation;
    copy->IsAI = IsAI;
    copy->Customization = Customization;
    return copy;
}

void DeleteBallAction::Write(BinaryWriter& writer) const {
    GameAction::Write(writer);
    writer.WriteInt32(BallId);
}

void DeleteBallAction::Read(BinaryReader& reader) {
    GameAction::Read(reader);
    BallId = reader.ReadInt32();
}

std::string DeleteBallAction::WriteDebug() const { return GameAction::WriteDebug() + "\n"; }

std::shared_ptr<GameAction> DeleteBallAction::Copy() {
    auto copy = std::make_shared<DeleteBallAction>();
    CopyHeadTo(*copy);
    copy->BallId = BallId;
    return copy;
}

void DeleteCarAction::Write(BinaryWriter& writer) const {
    GameAction::Write(writer);
    writer.WriteInt32(CarId);
}

void DeleteCarAction::Read(BinaryReader& reader) {
    GameAction::Read(reader);
    CarId = reader.ReadInt32();
}

std::string DeleteCarAction::WriteDebug() const { return GameAction::WriteDebug() + "\n"; }

std::shared_ptr<GameAction> DeleteCarAction::Copy() {
    auto copy = std::make_shared<DeleteCarAction>();
    CopyHeadTo(*copy);
    copy->CarId = CarId;
    return copy;
}

// Null entries add nothing, in line with Write, which leaves them out.
int AddPlayersAction::GetMemSize() const {
    int size = 14;
    for (const auto& p : players) size += p ? p->GetMemSize() : 0;
    return size;
}

void AddPlayersAction::Write(BinaryWriter& writer) const {
    GameAction::Write(writer);
    // Counts the non-null entries first, because the count must equal the number of records that
    // follow. For a list of A, null, B it writes 2, then A and B.
    std::int32_t count = 0;
    for (const auto& p : players) count += p ? 1 : 0;
    writer.WriteInt32(count);
    for (const auto& p : players) {
        if (p) p->Write(writer);
    }
}

void AddPlayersAction::Read(BinaryReader& reader) {
    GameAction::Read(reader);
    players.clear();
    // The id list is built only once, so it has to be dropped when the players are replaced.
    cachedArray_.reset();
    const std::int32_t count = reader.ReadInt32();
    // A refused count leaves the record with no players, since the old ones are already cleared.
    if (!reader.CheckCount(count, GameSessionPlayer::kMinRecordSize, "player")) return;
    for (std::int32_t i = 0; i < count && reader.ok(); ++i) {
        auto player = std::make_shared<GameSessionPlayer>();
        player->Read(reader);
        // A player cut off by the end of the data is dropped; those read completely before it
        // stay.
        if (reader.ok()) players.push_back(std::move(player));
    }
}

std::string AddPlayersAction::WriteDebug() const {
    std::string text = GameAction::WriteDebug();
    if (players.empty()) return text + "players are empty";
    text += "players count is " + std::to_string(players.size()) + "\n";
    for (const auto& p : players) {
        if (p) text += "     " + p->WriteDebug() + "\n";
    }
    return text;
}

std::shared_ptr<GameAction> AddPlayersAction::Copy() {
    auto copy = std::make_shared<AddPlayersAction>();
    CopyHeadTo(*copy);
    // Each player is copied as well, so the copy shares no player objects with this record or with
    // a session it was applied to.
    for (const auto& p : players) {
        if (p) copy->players.push_back(p->Copy());
    }
    return copy;
}

const std::vector<std::int32_t>* AddPlayersAction::GetPlayersArray() const {
    if (players.empty()) return nullptr;
    // Built on the first call and then reused, so later changes made directly to players do not
    // show. The returned pointer belongs to this record and must not be kept past the next Read. A
    // list holding only null entries gives an empty array, not nullptr.
    if (!cachedArray_) {
        cachedArray_.emplace();
        for (const auto& p : players) {
            if (p) cachedArray_->push_back(p->id);
        }
    }
    return &*cachedArray_;
}

// Returns the first match in list order, or nullptr for an unknown id.
std::shared_ptr<GameSessionPlayer> AddPlayersAction::GetPlayer(std::int32_t id) const {
    for (const auto& p : players) {
        if (p && p->id == id) return p;
    }
    return nullptr;
}

void RemovePlayersAction::Write(BinaryWriter& writer) const {
    GameAction::Write(writer);
    writer.WriteInt32(static_cast<std::int32_t>(players.size()));
    for (std::int32_t id : players) writer.WriteInt32(id);
}

void RemovePlayersAction::Read(BinaryReader& reader) {
    GameAction::Read(reader);
    players.clear();
    const std::int32_t count = reader.ReadInt32();
    if (!reader.CheckCount(count, 4, "player id")) return;
    // Must stay below the count check: a negative count cast to size_t would ask for an enormous
    // block.
    players.reserve(static_cast<std::size_t>(count));
    for (std::int32_t i = 0; i < count; ++i) players.push_back(reader.ReadInt32());
}

std::string RemovePlayersAction::WriteDebug() const { return GameAction::WriteDebug() + "\n"; }

std::shared_ptr<GameAction> RemovePlayersAction::Copy() {
    auto copy = std::make_shared<RemovePlayersAction>();
    CopyHeadTo(*copy);
    // Only the ids are copied. The removed players stay with the record whose forward start took
    // them out, so that same record has to do the backward start.
    copy->players = players;
    return copy;
}
