// The catalogue's four tracks as a player meets them: each chosen by clicks from the garage
// through Single player and Free Drive, loaded and drawn, and driven for ten seconds on the
// keyboard without leaving the road; a time trial on one of them to its end screen; a race
// against three computer drivers on another.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <csignal>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "GarageStartFixture.h"
#include "ai/BaseRacingLine.h"
#include "car/vehicle/AI4UlvekVehiclePhysics.h"
#include "content/tracks/TrackRace.h"
#include "engine/Time.h"
#include "engine/render/MeshRenderer.h"
#include "content/tracks/CatalogueTracks.h"
#include "engine/GameObject.h"
#include "engine/KeyCode.h"
#include "engine/Transform.h"
#include "content/tracks/TrackPicture.h"
#include "engine/render/Material.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/UIBoxCollider.h"
#include "engine/ui/UITexture.h"
#include "menus/LevelInformation.h"
#include "engine/Random.h"
#include "engine/render/RenderSystem.h"
#include "multiplayer/GameRoomService.h"
#include "platform/PropertyTable.h"
#include "platform/RoomClient.h"
#include "session/GameSession.h"

namespace {

using content::tracks::TrackSpec;
using engine::KeyCode;
using engine::Vector3;

TrackSpec SpecOf(const std::string& name) {
    for (const auto& track : content::tracks::CatalogueTracks())
        if (track.spec.name == name) return track.spec;
    return {};
}

// Distance to the centre line seen from above, and the index of the nearest point.
float ToCentre(const TrackSpec& spec, Vector3 p, std::size_t& nearest) {
    float best = INFINITY;
    const auto& c = spec.centre;
    for (std::size_t i = 0; i < c.size(); ++i) {
        const auto a = c[i], b = c[(i + 1) % c.size()];
        const float dx = b.x - a.x, dz = b.z - a.z;
        const float t = std::fmax(0.0f, std::fmin(1.0f, ((p.x - a.x) * dx + (p.z - a.z) * dz) / (dx * dx + dz * dz)));
        const float d = std::hypot(p.x - (a.x + dx * t), p.z - (a.z + dz * t));
        if (d < best) {
            best = d;
            nearest = i;
        }
    }
    return best;
}

class CatalogueTracksPlaythrough : public GarageStartFixture, public ::testing::WithParamInterface<std::string> {
protected:
    // TRACK_SHOTS=1 keeps the frames the test reads in /tmp.
    static void Save(const engine::Picture& p, const std::string& name) { KeepShot(p, "TRACK_SHOTS", "/tmp/track-" + name + ".png"); }

    // Snowflakes as drawn: small white dots, each pixel brighter than what lies 4 px away on
    // all four sides; counted in the world's part of the frame, left of and above the HUD.
    static int FlakeDots(const engine::Picture& p) {
        constexpr int kRight = 1040, kBottom = 460;
        const auto light = [](Rgb c) { return c.r + c.g + c.b; };
        int n = 0;
        for (int y = 4; y + 4 < std::min(p.height, kBottom); ++y)
            for (int x = 4; x + 4 < std::min(p.width, kRight); ++x) {
                const Rgb c = At(p, x, y);
                if (std::min({c.r, c.g, c.b}) < 200) continue;
                const int l = light(c) - 90;
                if (light(At(p, x - 4, y)) < l && light(At(p, x + 4, y)) < l && light(At(p, x, y - 4)) < l &&
                    light(At(p, x, y + 4)) < l)
                    ++n;
            }
        return n;
    }

    static engine::GameObject* PlayerCar() {
        GameSession* session = GameSession::Instance.get();
        return session ? session->PlayerCar() : nullptr;
    }

    // A carousel item beyond the screen's edge is brought in by the arrow keys.
    void Choose(const std::string& name, const std::function<bool()>& chosen) {
        for (int i = 0; i < 10 && !chosen(); ++i) {
            const auto r = ObjectRect(name);
            if (!r || r->x < 0 || r->x + r->w > kWidth) Press(KeyCode::RightArrow);
            else if (!ClickObject(name)) return;
            RunSeconds(0.6);
        }
        ASSERT_TRUE(chosen()) << name;
    }

    void OpenTrackPage(const std::string& mode, const std::string& track) {
        ASSERT_TRUE(ClickObject("SinglePlayerButton"));
        ASSERT_TRUE(StepUntil([] { return Shown("free") && Shown("time"); }, 5.0));
        RunSeconds(0.5);
        Choose(mode, [&] { return Shown(track); });
        RunSeconds(0.6);
    }

    // The mode's track page, the track by clicks, the intro skipped, the countdown run out.
    void DriveOn(const std::string& mode, const std::string& track) {
        OpenTrackPage(mode, track);
        if (HasFatalFailure()) return;
        Choose(track, [&] { return !Shown(track) || ActiveScene() == track; });
        if (HasFatalFailure()) return;
        ASSERT_TRUE(StepUntil([&] { return ActiveScene() == track && Shown("SkipIntro"); }, 30.0)) << ActiveScene();
        RunSeconds(0.7);   // the shutter opens; the player skips the intro flight
        ASSERT_TRUE(ClickObject("SkipIntro"));
        ASSERT_TRUE(StepUntil([] { return Shown("Pause Button"); }, 10.0));
        ASSERT_NE(PlayerCar(), nullptr);
        RunSeconds(1.0);   // the follow settles behind the car
    }

    // Drives on the arrow keys towards the centre line a little ahead, at town speed; returns
    // the metres driven, the farthest the car got from the centre line and the most it climbed.
    // It stops early once `stop` holds.
    void DriveAlong(const TrackSpec& spec, double seconds, float& driven, float& farthest, float& climbed,
                    const std::function<bool()>& stop = {}, float pace = 14.0f) {
        driven = 0.0f;
        farthest = 0.0f;
        climbed = 0.0f;
        engine::GameObject* car = PlayerCar();
        ASSERT_TRUE(car);
        Vector3 last = car->transform()->position();
        const float startHeight = last.y;
        bool left = false, right = false, gas = false;
        const auto set = [this](bool& held, bool want, KeyCode key) {
            if (held == want) return;
            held = want;
            if (want) Hold(key);
            else Release(key);
        };
        const int frames = static_cast<int>(seconds / kFrameTime);
        for (int f = 0; f < frames && !(stop && stop()); ++f) {
            const Vector3 p = car->transform()->position();
            std::size_t nearest = 0;
            farthest = std::fmax(farthest, ToCentre(spec, p, nearest));
            climbed = std::fmax(climbed, p.y - startHeight);
            const auto target = spec.centre[(nearest + 2) % spec.centre.size()];
            Vector3 ahead = car->transform()->forward();
            ahead.y = 0.0f;
            const Vector3 to(target.x - p.x, 0.0f, target.z - p.z);
            const float angle = Vector3::SignedAngle(ahead.normalized(), to.normalized(), Vector3::up());
            const float speed = Vector3::Distance(p, last) / static_cast<float>(kFrameTime);
            driven += Vector3::Distance(p, last);
            last = p;
            set(right, angle > 4.0f, KeyCode::RightArrow);
            set(left, angle < -4.0f, KeyCode::LeftArrow);
            set(gas, speed < pace, KeyCode::UpArrow);
            Step();
        }
        set(right, false, KeyCode::RightArrow);
        set(left, false, KeyCode::LeftArrow);
        set(gas, false, KeyCode::UpArrow);
    }
};

TEST_P(CatalogueTracksPlaythrough, FreeDriveLoadsTheTrackDrawsItAndTheCarStaysOnTheRoad) {
    const std::string track = GetParam();
    const TrackSpec spec = SpecOf(track);
    ASSERT_FALSE(spec.centre.empty());
    DriveOn("free", track);
    if (HasFatalFailure()) return;
    const engine::Picture start = Frame();
    Save(start, track);
    EXPECT_FALSE(IsOneColour(start));
    // Below the horizon the ground, the road and its sides, not the sky.
    EXPECT_LT(CountNear(start, {0, 400, 1280, 140}, ToRgb(spec.palette.sky), 12), 1000) << "no ground below the horizon";
    EXPECT_GT(CountContrast(start, {0, 240, 1280, 300}), 2000) << "no road drawn";
    ExpectGolden(start, "tests/playthrough/golden/track_" + track + ".png", 24, 0.03);
    const int flakes = FlakeDots(start);
    if (track == "SkiZantharDrift") EXPECT_GT(flakes, 250) << "no snow falling";
    else EXPECT_LT(flakes, 250) << "snow where none falls";

    // On the mountain road the drive goes on up the climb to the top hairpins.
    const bool mountain = track == "SkiZantharDrift";
    float driven = 0.0f, farthest = 0.0f, climbed = 0.0f;
    DriveAlong(spec, mountain ? 28.0 : 10.0, driven, farthest, climbed);
    if (HasFatalFailure()) return;
    Save(Frame(), track + "-driven");
    EXPECT_GT(driven, 60.0f);
    EXPECT_LT(farthest, spec.halfWidth) << "the car left the road";
    if (mountain) EXPECT_GT(climbed, 10.0f) << "the car did not climb";
    else EXPECT_LT(climbed, 0.5f);
}

INSTANTIATE_TEST_SUITE_P(Tracks, CatalogueTracksPlaythrough,
                         ::testing::Values("ParkingDrift", "Solvance", "AirportDrift", "SkiZantharDrift"));

class CatalogueTrackPage : public CatalogueTracksPlaythrough {};

TEST_F(CatalogueTrackPage, EveryCatalogueTrackIsUnlockedAndATimeTrialOnOneRunsToItsEnd) {
    OpenTrackPage("time", "ParkingDrift");
    if (HasFatalFailure()) return;
    for (const auto& entry : content::tracks::CatalogueTracks()) {
        engine::GameObject* item = Live(entry.spec.name);
        ASSERT_TRUE(item) << entry.spec.name;
        auto* info = item->GetComponent<LevelInformation>();
        ASSERT_TRUE(info);
        EXPECT_FALSE(info->isLocked) << entry.spec.name;
        EXPECT_TRUE(item->GetComponent<engine::UIBoxCollider>()) << entry.spec.name << " cannot be chosen";
    }
    // Each shows its own picture, drawn from above from its scene, in place of the plain glyph.
    for (const auto& entry : content::tracks::CatalogueTracks()) {
        engine::GameObject* item = Live(entry.spec.name);
        engine::Transform* art = item->transform()->Find("Art");
        auto* shown = art ? art->gameObject()->GetComponent<engine::UITexture>() : nullptr;
        ASSERT_TRUE(shown && shown->material()) << entry.spec.name;
        EXPECT_EQ(shown->material()->mainTexture(), content::tracks::TrackPicture(entry.spec.name)) << entry.spec.name;
        engine::Transform* icon = item->transform()->Find("Icon");
        EXPECT_TRUE(icon && !icon->gameObject()->activeSelf()) << entry.spec.name << " still shows the glyph";
    }
    const engine::Picture page = Frame();
    Save(page, "page");
    const auto first = ObjectRect("ParkingDrift");
    ASSERT_TRUE(first);
    // The picture holds the track: the road's asphalt and the lot around it, not one colour.
    EXPECT_GT(CountContrast(page, {first->x + 30, first->y + 50, first->w - 60, 140}, 24), 800);
    Choose("Solvance", [] { return !Shown("Solvance") || ActiveScene() == "Solvance"; });
    if (HasFatalFailure()) return;
    ASSERT_TRUE(StepUntil([] { return ActiveScene() == "Solvance" && Shown("SkipIntro"); }, 30.0)) << ActiveScene();
    RunSeconds(0.7);
    ASSERT_TRUE(ClickObject("SkipIntro"));
    ASSERT_TRUE(StepUntil([] { return Shown("Pause Button"); }, 10.0));
    float driven = 0.0f, farthest = 0.0f, climbed = 0.0f;
    DriveAlong(SpecOf("Solvance"), 5.0, driven, farthest, climbed);
    ASSERT_TRUE(CoarseUntil([] { return Shown("Continue"); }, 45.0));
    Step(2);
    Save(Frame(), "trial-end");
    EXPECT_GT(driven, 30.0f);
}

// The lap at the line's node speeds: each stretch at the slower of its two ends.
float LineLapTime(BaseRacingLine& line) {
    const auto& nodes = line.nodes();
    float seconds = 0.0f;
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        const RacingLineNode& a = nodes[i];
        const RacingLineNode& b = nodes[(i + 1) % nodes.size()];
        seconds += Vector3::Distance(a.position, b.position) / std::max(1.0f, std::min(a.maxSpeed, b.maxSpeed));
    }
    return seconds;
}

// The race mode's page offers the catalogue's tracks; on one of them three computer drivers
// start from the grid ahead of the player, drawn, and each laps within twice the racing line's
// own lap time while the race board counts.
TEST_F(CatalogueTrackPage, ARaceAgainstThreeComputerDriversRunsItsLaps) {
    const std::string track = "AirportDrift";
    OpenTrackPage(content::tracks::kRaceMode, track);
    if (HasFatalFailure()) return;
    for (const char* other : {"SoccerDrift", "TestTrack"}) EXPECT_FALSE(Shown(other)) << other << " has no race";
    Save(Frame(), "race-page");
    Choose(track, [&] { return !Shown(track) || ActiveScene() == track; });
    if (HasFatalFailure()) return;
    ASSERT_TRUE(StepUntil([&] { return ActiveScene() == track && Shown("SkipIntro"); }, 30.0)) << ActiveScene();
    RunSeconds(0.7);
    ASSERT_TRUE(ClickObject("SkipIntro"));
    ASSERT_TRUE(StepUntil([] { return Shown("Pause Button") && Live("racingSystem"); }, 10.0));
    RunSeconds(0.5);
    std::vector<AI4UlvekVehiclePhysics*> drivers;
    for (int i = 0; i < content::tracks::kRaceDrivers; ++i) {
        engine::GameObject* car = Live("TrackRacer" + std::to_string(i));
        ASSERT_TRUE(car) << i;
        drivers.push_back(car->GetComponent<AI4UlvekVehiclePhysics>());
        ASSERT_TRUE(drivers.back());
    }
    // On the grid: the race scene with its board, the computer cars ahead of the player's.
    Step(2);
    const engine::Picture grid = Frame();
    Save(grid, "race-grid");
    EXPECT_FALSE(IsOneColour(grid));
    EXPECT_GT(CountContrast(grid, {0, 240, 1280, 300}), 2000) << "no road drawn";
    EXPECT_TRUE(Shown("Lap") && Shown("Position")) << "no race board";
    EXPECT_GT(CountContrast(grid, {20, 16, 420, 76}), 200) << "the race board is empty";
    std::vector<engine::Renderer*> bodies;
    for (auto* driver : drivers)
        for (auto* r : driver->gameObject()->GetComponentsInChildren<engine::Renderer>())
            if (r->enabled()) bodies.push_back(r);
    for (auto* r : bodies) r->SetEnabled(false);
    Step(1);
    const engine::Picture without = Frame();
    for (auto* r : bodies) r->SetEnabled(true);
    EXPECT_GT(CountChanged(grid, without, 2, 60), 400) << "the computer cars are not drawn";

    auto* line = engine::GameObject::Find("RacingLine")->GetComponent<BaseRacingLine>();
    ASSERT_TRUE(line);
    const float lineLap = LineLapTime(*line);
    // A lap is timed from a car's first crossing of the start line to its next.
    std::vector<float> firstCrossing(drivers.size(), -1.0f), lapTime(drivers.size(), -1.0f);
    const auto lapped = [&] {
        bool all = true;
        for (std::size_t c = 0; c < drivers.size(); ++c) {
            const int lap = drivers[c]->AI.lapNumber();
            const float now = engine::Time::time();
            if (lap >= 1 && firstCrossing[c] < 0.0f) firstCrossing[c] = now;
            if (lap >= 2 && lapTime[c] < 0.0f) lapTime[c] = now - firstCrossing[c];
            all = all && lapTime[c] >= 0.0f;
        }
        return all;
    };
    engine::RenderSystem::SetEnabled(false);   // nothing reads a picture while they lap
    const bool done = CoarseUntil(lapped, 3.0 * lineLap + 30.0, 0.1);
    engine::RenderSystem::SetEnabled(true);
    Step(2);
    const engine::Picture racing = Frame();
    Save(racing, "race-lapped");
    EXPECT_FALSE(IsOneColour(racing));
    ASSERT_TRUE(done) << "not every computer car lapped";
    for (std::size_t c = 0; c < drivers.size(); ++c) EXPECT_LT(lapTime[c], 2.0f * lineLap) << "car " << c;

    // The player drives the race's laps on the keyboard to the finish and its result panel.
    float driven = 0.0f, farthest = 0.0f, climbed = 0.0f;
    engine::RenderSystem::SetEnabled(false);
    DriveAlong(SpecOf(track), 400.0, driven, farthest, climbed, [] { return Shown("ResultGarage"); }, 18.0f);
    engine::RenderSystem::SetEnabled(true);
    ASSERT_TRUE(StepUntil([] { return Shown("ResultGarage"); }, 2.0)) << "no finish after " << driven << " m";
    Step(2);
    const engine::Picture finish = Frame();
    Save(finish, "race-finish");
    EXPECT_FALSE(Shown("Lap")) << "the race board stays over the result";
    const auto panel = ObjectRect("ResultGarage");
    ASSERT_TRUE(panel);
    EXPECT_GT(CountContrast(finish, {440, 200, 400, 200}), 800) << "the result panel is empty";
    ASSERT_TRUE(ClickObject("ResultGarage"));
    EXPECT_TRUE(StepUntil([] { return ActiveScene() == "MainmenuGarage"; }, 30.0)) << ActiveScene();
}

// Two Against Two needs a pitch: its track page leaves the free-roam tracks off and lands on
// the soccer arena.
TEST_F(CatalogueTrackPage, TheTwoAgainstTwoPageOffersNoFreeRoamTrack) {
    OpenTrackPage("singleAI", "SoccerDrift");
    if (HasFatalFailure()) return;
    for (const auto& entry : content::tracks::CatalogueTracks()) EXPECT_FALSE(Shown(entry.spec.name)) << entry.spec.name;
    EXPECT_TRUE(Shown("SoccerDrift"));
    const auto arena = ObjectRect("SoccerDrift");
    ASSERT_TRUE(arena);
    EXPECT_GT(arena->x, 0);
    EXPECT_LT(arena->x + arena->w, kWidth);
}

// The free-roam entry, alone on the server, makes a room on a free track the catalogue draws
// and loads it; seeded draws bring each of the four once.
class CatalogueFreeRooms : public CatalogueTracksPlaythrough {
protected:
    void BeforeStart() override {
        devserver.Kill(SIGTERM);
        ASSERT_TRUE(devserver.Start({ChildProcess::BuiltTool("devserver"), "--port", "0", "--room-port", "0", "--im-port",
                                     "0", "--data", data->File("devserver"), "--settings-out", serverSettingsFile}));
        ASSERT_FALSE(devserver.WaitForLine("inbox listening on 127.0.0.1:").empty());
    }
    static platform::RoomClient& Client() { return GameRoomService::Client(); }
    static std::string RoomTrack() { return PropertyOr<std::string>(Client().RoomProperties(), "gameTrack", ""); }
};

TEST_F(CatalogueFreeRooms, EachFreeTrackLoadsInAFreeRoomAndIsDrawn) {
    std::set<std::string> seen;
    for (int seed = 1; seed <= 24 && seen.size() < 4; ++seed) {
        SCOPED_TRACE(seed);
        ASSERT_TRUE(StepUntil([] { return ActiveScene() == "MainmenuGarage" && ObjectRect("FreePlayButton"); }, 30.0));
        RunSeconds(0.5);
        engine::Random::InitState(seed);
        ASSERT_TRUE(ClickObject("FreePlayButton"));
        engine::RenderSystem::SetEnabled(false);   // nothing reads a picture until the level is up
        ASSERT_TRUE(StepUntil([] { return Client().InRoom() && !RoomTrack().empty() && ActiveScene() == RoomTrack(); }, 60.0))
            << ActiveScene();
        const std::string track = RoomTrack();
        engine::RenderSystem::SetEnabled(true);
        if (seen.insert(track).second) {
            RunSeconds(3.0);
            const engine::Picture frame = Frame();
            Save(frame, "room-" + track);
            EXPECT_FALSE(SpecOf(track).centre.empty()) << track << " is not a catalogue track";
            EXPECT_FALSE(IsOneColour(frame)) << track;
            EXPECT_GT(CountContrast(frame, {0, 240, 1280, 300}), 2000) << track << ": no road drawn";
        }
        Client().LeaveRoom();
    }
    EXPECT_EQ(seen.size(), 4u);
}

} // namespace
