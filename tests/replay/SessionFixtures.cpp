/*
 * Builds one fixed session in code and gives tests the file access to compare its encoded bytes
 * with committed files. BuildGoldenSession fills one record per type and takes its players and
 * room from MakePlayer and MakeRoom. Every value is a constant, so encoding the session gives the
 * same bytes on each run. A changed value or order changes those bytes, and the committed files
 * then have to be rewritten. For that, a test asks Regenerating, writes through WriteFile, and
 * reads the file back with ReadFile for the usual comparison.
 */
#include "SessionFixtures.h"
#include "support/SourceDir.h"

#include <cstdlib>
#include <fstream>
#include <iterator>

#include "replay/CarEventActions.h"
#include "replay/GameSessionPlayer.h"
#include "replay/GameSessionRoom.h"
#include "replay/GoalActions.h"
#include "replay/ObjectActions.h"
#include "replay/PlayerRoomActions.h"
#include "replay/SessionFlowActions.h"
#include "replay/StateActions.h"

namespace fixtures {

// The id selects the variant: odd ids are red and have a team name, even ids are blue with an
// empty one. Players 1 and 2 together thus cover filled and empty fields. Tests also rely on
// derived values, such as "car_2" for id 2.
std::shared_ptr<GameSessionPlayer> MakePlayer(int id, const std::string& name) {
    auto p = std::make_shared<GameSessionPlayer>(id == 1, id, name);
    p->team = id % 2 ? FootballTeam::Red : FootballTeam::Blue;
    p->ping = 40 + id;
    p->watcher = false;
    p->carriedFlags = {true, false, true, false};
    // Other ids keep an empty image, which is written as length 0; the test that patches the image
    // length depends on that for player 2.
    if (id == 1) p->Image = {0x89, 'P', 'N', 'G', 0x0D, 0x0A};
    p->Country = "DE";
    p->profileId = "user-" + std::to_string(id);
    p->bundle = "com.brimhalt.game";
    p->gameIsPlaying = true;
    p->sessionTime = 12.5;
    p->levelIsLoaded = true;
    // Too large for 32 bits, so a field narrowed to an int would change the bytes.
    p->ServerTime = 1767225600123LL;
    p->carriedText = "carried";
    p->version = 1.5;
    p->rank = 3.25f;
    p->readyToStart = true;
    p->CarID = "car_" + std::to_string(id);
    p->gameStarted = true;
    p->platform = "android";
    p->TeamName = id % 2 ? "Red Drifters" : "";
    return p;
}

// playerCount and PlayersCount, like maxPlayers and MaxPlayers, are separate fields; here they
// agree on 4.
std::shared_ptr<GameSessionRoom> MakeRoom() {
    auto r = std::make_shared<GameSessionRoom>();
    r->name = "room-7f3a";
    r->playerCount = 4;
    r->maxPlayers = 4;
    r->open = true;
    r->isLocalClientInside = true;
    r->visible = true;
    r->Full = true;
    r->version = 2.25;
    r->sessionIsBlocked = false;
    r->RoomType = "soccer";
    r->PlayersCount = 4;
    r->MaxPlayers = 4;
    r->gameTrack = "SoccerDrift_Arena";
    r->goal0_lastCarId = r->goal0_team = r->goal1_lastCarId = r->goal1_team = -1;
    r->goal2_lastCarId = r->goal2_team = r->goal3_lastCarId = r->goal3_team = -1;
    r->GameTime = 300;
    r->extraTimeAdded = 1;
    r->gameMode = "2v2";
    r->gameIsPlaying = true;
    r->RedTeamName = "Red Drifters";
    r->BlueTeamName = "Blue Smoke";
    r->Country = "FR";
    r->WithAI = true;
    return r;
}

namespace {

// Only sets the times; the caller fills in the other fields and pushes the record, which keeps the
// list order visible in the builder below.
template <class T>
std::shared_ptr<T> At(float start, float end) {
    auto a = std::make_shared<T>();
    a->TimeStart = start;
    a->TimeEnd = end;
    return a;
}

} // namespace

// Records are pushed in type-id order, not in time order, and the fixture test compares the ids it
// reads with 1 to 31 without 18. A new record therefore goes to the place of its id. Functions
// that work by list position, such as GetPeriod, see this order too.
GameSessionData BuildGoldenSession() {
    GameSessionData data;
    data.name = "Golden goal";
    data.userId = "user-1";
    data.bundleId = "com.brimhalt.game";
    data.lastBallHitTime = 41.25f;
    ActionList& list = data.actions;

    auto hit = At<BallHitAction>(1.0f, 1.0f);
    // The same car that CreateCarAction below gives to player 1, so a look-up from this hit can
    // reach the name Ava.
    hit->CarId = 11;
    hit->Vel = {3.5f, -0.25f, 12.0f};
    list.push_back(hit);

    auto ball = At<BallStateAction>(1.2f, 1.4f);
    ball->Position = {0.5f, 1.75f, -3.0f};
    ball->Rotation = {0.5f, -0.5f, 0.25f, 0.75f};
    ball->WindActive = true;
    list.push_back(ball);

    auto car = At<CarStateAction>(1.2f, 1.4f);
    car->CarId = 11;
    car->Position = {10.0f, 0.5f, -20.25f};
    car->Rotation = {0.0f, 0.70710677f, 0.0f, 0.70710677f};
    car->MotorInput = 0.8f;
    car->SteerInput = -0.3f;
    car->BrakeInput = 0.0f;
    car->HandbrakeInput = 1.0f;
    list.push_back(car);

    auto createBall = At<CreateBallAction>(0.1f, 0.1f);
    createBall->Mine = true;
    createBall->PlayerId = 1;
    createBall->BallId = 1001;
    list.push_back(createBall);

    auto createCar = At<CreateCarAction>(0.2f, 0.2f);
    createCar->PlayerId = 1;
    createCar->CarId = 11;
    createCar->Mine = true;
    createCar->PrefabName = "Dodge_Challenger";
    createCar->Position = {1.0f, 2.0f, 3.0f};
    // Stored as four full floats, unlike the rotation of a state sample. The fixed part of this
    // record is 10 head + 4 + 4 ids + 1 + 12 position + 16 rotation + 1 = 48 bytes.
    createCar->Rotation = {0.0f, 0.38268343f, 0.0f, 0.92387953f};
    createCar->IsAI = false;
    createCar->Customization = "0.8|paint=#ff2200|decal=star";
    list.push_back(createCar);

    auto deleteBall = At<DeleteBallAction>(50.0f, 50.0f);
    deleteBall->BallId = 1001;
    list.push_back(deleteBall);

    auto deleteCar = At<DeleteCarAction>(50.5f, 50.5f);
    deleteCar->CarId = 12;
    list.push_back(deleteCar);

    auto gotGoal = At<GotGoalAction>(42.0f, 42.0f);
    gotGoal->CarId = 11;
    gotGoal->GoalId = 2;
    list.push_back(gotGoal);

    auto nosOn = At<NosOnAction>(5.0f, 5.0f);
    nosOn->CarId = 11;
    list.push_back(nosOn);

    // Its id is 10, so it stands between nitro on (9) and nitro off (11), although its time is
    // earlier than both.
    auto count = At<ShowCountAction>(0.5f, 0.5f);
    count->count = 3;
    list.push_back(count);

    auto nosOff = At<NosOffAction>(6.5f, 6.5f);
    nosOff->CarId = 11;
    list.push_back(nosOff);

    auto driftStart = At<DriftStartAction>(7.0f, 7.0f);
    driftStart->CarId = 11;
    list.push_back(driftStart);

    auto driftStop = At<DriftStopAction>(8.0f, 8.0f);
    driftStop->CarId = 11;
    list.push_back(driftStop);

    auto addPlayers = At<AddPlayersAction>(0.05f, 0.05f);
    // The second name holds characters of several UTF-8 bytes, so its stored length, which counts
    // bytes, exceeds its number of characters.
    addPlayers->players = {MakePlayer(1, "Ava"), MakePlayer(2, "Zoë 🚗")};
    list.push_back(addPlayers);

    auto removePlayers = At<RemovePlayersAction>(51.0f, 51.0f);
    // These are plain player ids, not player objects; id 4 belongs to no player added above.
    removePlayers->players = {2, 4};
    list.push_back(removePlayers);

    auto setMyPlayer = At<SetMyPlayerAction>(0.06f, 0.06f);
    setMyPlayer->Id = 1;
    list.push_back(setMyPlayer);

    auto jump = At<JumpAction>(9.0f, 9.0f);
    jump->CarId = 11;
    jump->JumpVector = {0.0f, 250000.0f, 0.0f};
    jump->TorqueVector = {1000.0f, 0.0f, -500.0f};
    list.push_back(jump);

    // The ids go from 17 straight to 19 here, because 18 is unused and stops a read.
    auto setTeam = At<SetPlayerTeamAction>(0.07f, 0.07f);
    setTeam->playerId = 2;
    setTeam->team = FootballTeam::Blue;
    list.push_back(setTeam);

    // Has no fields of its own, so its record is just the 10-byte head of id, start and end.
    list.push_back(At<ShowGameOverAction>(300.0f, 300.0f));

    auto init = At<SessionInitializeAction>(0.0f, 0.0f);
    init->Scene = "SoccerDrift_Arena";
    init->Mode = static_cast<GameSession::Mode>(104);
    init->GameType = static_cast<GameSession::GameType>(1);
    init->IsWatcher = false;
    init->date = 46023.5208333333;
    // The record has two four-byte numbers, so mode and game type are stored once; both pairs of
    // fields hold the same values.
    init->_mode = static_cast<GameSession::Mode>(104);
    init->_gameType = static_cast<GameSession::GameType>(1);
    list.push_back(init);

    list.push_back(At<SessionStartAction>(0.3f, 0.3f));
    list.push_back(At<PauseGameAction>(20.0f, 20.0f));

    auto setTime = At<SetTimeAction>(21.0f, 21.0f);
    setTime->TimeLeft = 279.0f;
    list.push_back(setTime);

    auto footballGoal = At<GotFootballGoalAction>(42.0f, 54.0f);
    footballGoal->GoalTeam = 2;
    footballGoal->ByPlayerId = 1;
    footballGoal->GoalTime = 258;
    footballGoal->HitTime = 41.25f;
    footballGoal->ExtraTimeAdded = 0;
    footballGoal->PoolShotGoal = true;
    footballGoal->LongGoal = false;
    list.push_back(footballGoal);

    // Already exactly 3.5 s long, so RemoveInReplayReplaies would not change its length, while the
    // 12 s football goal above would shrink.
    auto captureGoal = At<GotCaptureGoalAction>(60.0f, 63.5f);
    captureGoal->GoalId = 3;
    captureGoal->ByPlayerId = 2;
    captureGoal->GoalTime = 240;
    captureGoal->HitTime = 59.5f;
    captureGoal->IsGoldenGoal = true;
    captureGoal->PoolGoal = false;
    captureGoal->LongGoal = true;
    list.push_back(captureGoal);

    list.push_back(At<SkipReplayAction>(45.0f, 45.0f));

    auto setRoom = At<SetRoomAction>(0.08f, 0.08f);
    setRoom->Room = MakeRoom();
    list.push_back(setRoom);

    auto changeRoom = At<ChangeRoomAction>(42.5f, 42.5f);
    // The argument's C++ type decides how a value is stored: 1 takes four bytes, std::uint8_t{3}
    // one, and 2.25 eight. Changing a literal's type changes the record's length.
    changeRoom->prop.Set("RedTeamScore", 1);
    changeRoom->prop.Set("gameMode", std::string("2v2"));
    changeRoom->prop.Set("PlayersCount", std::uint8_t{3});
    changeRoom->prop.Set("Full", false);
    changeRoom->prop.Set("version", 2.25);
    list.push_back(changeRoom);

    // Thirteen four-byte numbers after the 10-byte head make the 62 bytes the length test expects.
    auto score = At<SetPlayerScoreAction>(299.0f, 299.0f);
    score->PlayerId = 1;
    score->GoalCount = 3;
    score->CapturedGoals = 1;
    score->WinCount = 1;
    score->LoseCount = 0;
    score->DrawCount = 0;
    score->HighScoreCount = 1;
    score->HattrickCount = 1;
    score->SaveGoalCount = 2;
    score->ShameGoalCount = 0;
    score->PoolShotCount = 1;
    score->OvertimeGoalCount = 0;
    score->LongGoalCount = 1;
    list.push_back(score);

    // As the last entry, its time of 280 is the end that GetPeriod reports; anything appended
    // after it changes that result.
    list.push_back(At<AddExtraTimeAction>(280.0f, 280.0f));
    return data;
}

std::string DataPath(const std::string& file) { return SourceDir() + "/tests/replay/data/" + file; }

// A file that cannot be opened gives an empty vector, not an error, so callers have to check for
// emptiness or compare the content.
std::vector<std::uint8_t> ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Replaces the whole file. The directory must already exist, since opening a stream does not
// create it.
void WriteFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

bool Regenerating() {
    const char* flag = std::getenv("BRIMHALT_WRITE_FIXTURES");
    // Only the exact text "1" turns rewriting on; "true" or "0" does not. The pointer is tested
    // first because getenv returns null for an unset variable.
    return flag && std::string(flag) == "1";
}

} // namespace fixtures
