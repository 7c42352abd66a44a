/*
 * Stores a session player's state in a binary record, restores it from one, and fills it from the
 * room service's properties. Write and Read form a pair: the record carries no field tags, so both
 * must go through the fields in the same order and with the same widths. FillFrom takes live
 * values instead, and its networkPlayer overload hands over to the property-based one. The score
 * counters stand apart: ResetScore clears them, GetStateScore weighs them, and neither Write nor
 * Read touches them.
 */
#include "replay/GameSessionPlayer.h"

#include "core/BinaryIO.h"
#include "replay/GameSessionUtil.h"

// Members missing from the initializer list keep their class defaults, so a new player starts with
// team None, ping 0 and no image bytes.
GameSessionPlayer::GameSessionPlayer(bool local, int playerId, std::string playerName)
    : name(std::move(playerName)), id(playerId), isLocal(local) {}

// A field added here needs its read at the same place in Read, and kMinRecordSize grows with it.
// Today the fixed-width fields take 59 bytes, the image length included, and the eight texts take
// at least one byte each, which gives 67.
void GameSessionPlayer::Write(BinaryWriter& writer) const {
    writer.WriteSingle(0.1f);
    writer.WriteString(name);
    writer.WriteInt32(id);
    writer.WriteInt32(static_cast<std::int32_t>(team));
    writer.WriteBool(isLocal);
    writer.WriteInt32(ping);
    writer.WriteBool(isMasterClient);
    writer.WriteBool(watcher);
    for (bool flag : carriedFlags) writer.WriteBool(flag);
    // The length goes ahead of the bytes because Read has no other way to tell where the image
    // ends. An empty image is stored as 0 with nothing after it.
    writer.WriteInt32(static_cast<std::int32_t>(Image.size()));
    writer.WriteBytes(Image);
    writer.WriteString(Country);
    writer.WriteString(profileId);
    writer.WriteString(bundle);
    writer.WriteBool(gameIsPlaying);
    writer.WriteDouble(sessionTime);
    writer.WriteBool(levelIsLoaded);
    writer.WriteInt64(ServerTime);
    writer.WriteString(carriedText);
    writer.WriteDouble(version);
    writer.WriteSingle(rank);
    writer.WriteBool(readyToStart);
    writer.WriteString(CarID);
    writer.WriteBool(gameStarted);
    writer.WriteString(platform);
    writer.WriteString(TeamName);
}

void GameSessionPlayer::Read(BinaryReader& reader) {
    // The value is dropped, but its four bytes must still be consumed, or name would be read from
    // the wrong position.
    reader.ReadSingle();   // record version, not used
    name = reader.ReadString();
    id = reader.ReadInt32();
    team = static_cast<FootballTeam>(reader.ReadInt32());
    isLocal = reader.ReadBool();
    ping = reader.ReadInt32();
    reader.ReadBool();     // whoever is master now decides, not the record
    isMasterClient = false;
    watcher = reader.ReadBool();
    for (bool& flag : carriedFlags) flag = reader.ReadBool();
    const std::int32_t imageLength = reader.ReadInt32();
    if (imageLength > 0) {
        // Tested before ReadBytes, so a damaged length cannot ask for more than the record holds:
        // 5000 with 200 bytes left fails here. The early return leaves the player half updated,
        // with the fields above already replaced and those from Country on still holding their
        // former values.
        if (static_cast<std::size_t>(imageLength) > reader.remaining()) {
            reader.Fail("image length " + std::to_string(imageLength) + " exceeds the bytes left");
            return;
        }
        Image = reader.ReadBytes(static_cast<std::size_t>(imageLength));
    }   // none or a negative length: no image bytes follow
    Country = reader.ReadString();
    profileId = reader.ReadString();
    bundle = reader.ReadString();
    gameIsPlaying = reader.ReadBool();
    sessionTime = reader.ReadDouble();
    levelIsLoaded = reader.ReadBool();
    ServerTime = reader.ReadInt64();
    carriedText = reader.ReadString();
    version = reader.ReadDouble();
    rank = reader.ReadSingle();
    readyToStart = reader.ReadBool();
    CarID = reader.ReadString();
    gameStarted = reader.ReadBool();
    platform = reader.ReadString();
    TeamName = reader.ReadString();
}

std::shared_ptr<GameSessionPlayer> GameSessionPlayer::Copy() const {
    auto copy = std::make_shared<GameSessionPlayer>();
    copy->name = name;
    // The two images differ in ownership: this shared pointer makes both players refer to one
    // texture, while the Image bytes further down are duplicated and can change independently.
    copy->image = image;
    copy->id = id;
    copy->team = team;
    copy->CapturedGoals = CapturedGoals;
    copy->isLocal = isLocal;
    copy->watcher = watcher;
    copy->carriedFlags = carriedFlags;
    copy->Image = Image;
    copy->Country = Country;
    copy->profileId = profileId;
    copy->bundle = bundle;
    copy->gameIsPlaying = gameIsPlaying;
    copy->sessionTime = sessionTime;
    copy->levelIsLoaded = levelIsLoaded;
    copy->ServerTime = ServerTime;
    copy->carriedText = carriedText;
    copy->version = version;
    copy->rank = rank;
    copy->readyToStart = readyToStart;
    copy->CarID = CarID;
    copy->gameStarted = gameStarted;
    copy->platform = platform;
    copy->TeamName = TeamName;
    return copy;
}

// A missing property resets its field to the fallback on that line, so refilling a player does not
// keep stale values. Fields without a line here, such as rank, CarID and the score counters, stay
// as they were.
void GameSessionPlayer::FillFrom(const std::string& nickName, int actorNumber, bool local, bool masterClient,
                                 const PropertyTable& properties) {
    name = nickName;
    id = actorNumber;
    isLocal = local;
    isMasterClient = masterClient;
    team = static_cast<FootballTeam>(PropertyOr<std::int32_t>(properties, "FootballTeam", 0));
    ping = PropertyOr<std::int32_t>(properties, "ping", 0);
    watcher = PropertyOr<bool>(properties, "watcher", false);
    Image = PropertyOr<std::vector<std::uint8_t>>(properties, "Image", {});
    Country = PropertyOr<std::string>(properties, "Country", "");
    // The property key is "ID", not the field's name.
    profileId = PropertyOr<std::string>(properties, "ID", "");
    bundle = PropertyOr<std::string>(properties, "bundle", "");
    TeamName = PropertyOr<std::string>(properties, "TeamName", "");
}

// Clears the twelve counters only; lastBallHitPos and lastBallHitTime survive a reset.
void GameSessionPlayer::ResetScore() {
    GoalCount = CapturedGoals = WinCount = LoseCount = DrawCount = HighScoreCount = 0;
    HattrickCount = SaveGoalCount = ShameGoalCount = PoolShotCount = OvertimeGoalCount = LongGoalCount = 0;
}

// A shame goal counts twice: it lowers the net goals and also adds its own weight. With 3 goals, 1
// of them offset by a shame goal, 1 win and weights of 10 per goal, 20 per win and -5 per shame
// goal, the result is (3 - 1) * 10 + 20 - 5 = 35. CapturedGoals has no part in the sum.
int GameSessionPlayer::GetStateScore(const ScoreWeights& w) const {
    return (GoalCount - ShameGoalCount) * w.Football_Goal_Count + WinCount * w.Football_Win +
           LoseCount * w.Football_Lose + DrawCount * w.Football_Draw + HighScoreCount * w.Football_Highest_Score +
           HattrickCount * w.Football_Hattrick + SaveGoalCount * w.Football_Save_Goal +
           ShameGoalCount * w.Football_Shame_Goal + PoolShotCount * w.Football_Pool_Shot_Goal +
           OvertimeGoalCount * w.Football_Overtime_Goal + LongGoalCount * w.Football_Long_Goal;
}

int GameSessionPlayer::GetMemSize() const {
    using U = GameSessionUtil;
    // Each text adds one plus its length, so a player with empty texts and no image gives 51 + 8 +
    // 4 = 63.
    return 51 + U::GetMemSize(name) + U::GetMemSize(Country) + U::GetMemSize(profileId) + U::GetMemSize(bundle) +
           U::GetMemSize(carriedText) + U::GetMemSize(CarID) + U::GetMemSize(platform) + U::GetMemSize(TeamName) + 4 +
           static_cast<int>(Image.size());
}

// Gives one line of "label == value, " pairs, ending in a comma and a space. The image appears by
// size only, and carriedFlags and carriedText are left out.
std::string GameSessionPlayer::WriteDebug() const {
    using U = GameSessionUtil;
    std::string t;
    t += "name == " + name + ", ";
    t += "id == " + std::to_string(id) + ", ";
    t += "team == " + FootballTeamName(team) + ", ";
    t += "isLocal == " + U::FormatBool(isLocal) + ", ";
    t += "ping == " + std::to_string(ping) + ", ";
    t += "isMasterClient == " + U::FormatBool(isMasterClient) + ", ";
    t += "watcher == " + U::FormatBool(watcher) + ", ";
    t += Image.empty() ? std::string("no image, ") : "image size " + std::to_string(Image.size()) + ", ";
    t += "Country == " + Country + ", ";
    t += "profileId == " + profileId + ", ";
    t += "bundle == " + bundle + ", ";
    t += "gameIsPlaying == " + U::FormatBool(gameIsPlaying) + ", ";
    t += "sessionTime == " + U::FormatDouble(sessionTime) + ", ";
    t += "levelIsLoaded == " + U::FormatBool(levelIsLoaded) + ", ";
    t += "ServerTime == " + std::to_string(ServerTime) + ", ";
    t += "version == " + U::FormatDouble(version) + ", ";
    t += "rank == " + U::FormatFloat(rank) + ", ";
    t += "readyToStart == " + U::FormatBool(readyToStart) + ", ";
    t += "CarID == " + CarID + ", ";
    t += "gameStarted == " + U::FormatBool(gameStarted) + ", ";
    t += "platform == " + platform + ", ";
    t += "teamName == " + TeamName + ", ";
    return t;
}

void GameSessionPlayer::FillFrom(const platform::RoomPlayer& networkPlayer) {
    // Keeps the service's player alongside the extracted fields, which the overload below then
    // overwrites.
    realOwner = networkPlayer;
    FillFrom(networkPlayer.nickname, networkPlayer.actor, networkPlayer.isLocal, networkPlayer.isMaster,
             networkPlayer.customProperties);
}
