// The replay manager: modes, the full replay's seek and clock, the refusals; replay slots on
// disk with their CRC identity and the unreadable-file mend; the download of a shared replay
// from a loopback server; the goal-replay panel's countdown and the full-replay player.
#include <gtest/gtest.h>
#include <zlib.h>

#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "content/ReplayContent.h"
#include "core/ConfigFile.h"
#include "core/Debug.h"
#include "core/GameConfig.h"
#include "engine/Application.h"
#include "engine/AtomicFile.h"
#include "engine/GameObject.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UISlider.h"
#include "replay/FullReplayGUI.h"
#include "replay/GameManager.h"
#include "replay/GameSessionData.h"
#include "replay/GoalActions.h"
#include "replay/ReplayGUI.h"
#include "replay/SessionFlowActions.h"
#include "replay/StateActions.h"
#include "session/GameSession.h"
#include "support/EngineFixture.h"
#include "support/LoopbackHttpServer.h"
#include "support/WebPump.h"

namespace {

// A record that writes which of its steps ran.
class Probe : public GameAction {
public:
    // The record writes into a list that the test owns, so that list must outlive the probe's last
    // step.
    Probe(std::vector<int>* seen, int id, float start, float end) : seen_(seen), id_(id) {
        TypeId = 99;
        TimeStart = start;
        TimeEnd = end;
    }
    void Start(GameSession*, bool) override { Note(); }
    void End(GameSession*, bool) override { Note(); }
    void Interpolate(GameSession*, bool, float) override { Note(); }

private:
    // Calls in a row from one record leave a single entry, so a record that starts, interpolates
    // and ends within one seek is listed once. The list therefore shows the order of the records,
    // not how many steps each one ran. Steps of two records that took turns would show as repeated
    // ids.
    void Note() {
        if (seen_->empty() || seen_->back() != id_) seen_->push_back(id_);
    }
    std::vector<int>* seen_;
    int id_;
};

// The manager keeps its mode, clock limits and flags in static members, which outlive a test. Each
// test therefore relies on TearDown to put them back, and a new static that a test changes belongs
// there too.
class ReplayManager : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        Debug::Enable = true;
        engine::GameObject* main = engine::GameObject::Create("MAIN");
        session = main->AddComponent<GameSession>();
        // One frame passes so that the session has been through an update before a test sets its
        // clock, speed or records.
        RunFrames(1, 0.02);
    }
    void TearDown() override {
        GameManager::IsFullReplay = false;
        GameManager::PauseReplay = false;
        GameManager::isWatcher = false;
        GameManager::startTime = 0.0f;
        GameManager::lastTime = 0.0f;
        GameManager::mode = GameSession::Mode::None;
        GameManager::gameType = GameSession::GameType::None;
        FullReplayGUI::allowLike = true;
        server.Stop();
        // Undoes what UseServer loads, so that later tests do not keep pointing at a loopback
        // server that has stopped. It also runs after tests that never called UseServer.
        ConfigFile::ReloadServerSettings();
        EngineFixture::TearDown();
    }
    // A recording of the active scene: initialisation, a ball sample, a goal, a sample.
    static std::shared_ptr<GameSessionData> Recording(const std::string& name = "") {
        auto data = std::make_shared<GameSessionData>();
        data->name = name;
        auto init = std::make_shared<SessionInitializeAction>();
        // The recording names the scene that is running, so showing it does not ask for a scene
        // the fixture lacks.
        init->Scene = engine::SceneManager::GetActiveScene().name();
        // The initialisation has to be the first record: a test below removes the front one and
        // expects the recording to be refused.
        data->actions.push_back(init);
        // The samples end at 1.2, 2.2 and 3.2, which makes four records with the first one. Tests
        // below count on that number and on 3.2 as the end of the replay.
        for (float t : {1.0f, 2.0f, 3.0f}) {
            auto b = std::make_shared<BallStateAction>();
            b->TimeStart = t;
            b->TimeEnd = t + 0.2f;
            b->Position = {t, 2, 0};
            data->actions.push_back(b);
        }
        return data;
    }
    // Every host key gets the loopback address, whichever of them a request uses. The assertion
    // returns from this helper only; the calling test goes on after a failure.
    void UseServer() {
        nlohmann::json j;
        j["scheme"] = "http";
        for (const auto& key : ConfigFile::ServerHostKeys()) j["hosts"][key] = server.host();
        ASSERT_TRUE(ConfigFile::LoadServerSettings(j.dump()));
    }
    static std::string Slot(int n) { return GameManager::SlotPath(n); }

    GameSession* session = nullptr;
    LoopbackHttpServer server;
};

TEST_F(ReplayManager, ModesAndTheOneManager) {
    using M = GameSession::Mode;
    using T = GameSession::GameType;
    // The rows run in order and the mode is not reset between them, so a row can expect what the
    // one before it left. "nope" is the clear case: it logs, and the mode stays at
    // MultiplayerCaptureTheField from the previous row. Moving or inserting rows changes what is
    // expected.
    struct Case {
        const char* name;
        M mode;
        T type;
        const char* logged;
    };
    GameManager::mode = M::SingleBFG;
    GameManager::gameType = T::Single;
    for (const Case& c : {Case{"free", M::SingleFree, T::Single, nullptr}, Case{"replay", M::SingleFree, T::Single, nullptr},
                          Case{"multiplayer", M::Multiplayer, T::Multiplayer, nullptr},
                          Case{"path", M::Multiplayer, T::Multiplayer, "Is this used???"},
                          Case{"captureTheField", M::MultiplayerCaptureTheField, T::Multiplayer, nullptr},
                          Case{"nope", M::MultiplayerCaptureTheField, T::Multiplayer, "unknown mode nope"},
                          Case{"singleAI", M::SingleAI, T::Single, nullptr}, Case{"time", M::SingleBFG, T::Single, nullptr}}) {
        // Both flags are raised before each call; otherwise the check below would pass even if
        // SetMode never lowered them.
        GameManager::IsFullReplay = GameManager::isWatcher = true;
        log.Clear();
        GameManager::SetMode(c.name);
        EXPECT_EQ(GameManager::mode, c.mode) << c.name;
        EXPECT_EQ(GameManager::gameType, c.type) << c.name;
        EXPECT_FALSE(GameManager::IsFullReplay || GameManager::isWatcher) << c.name;
        // The name is kept even when it is unknown and the mode has not changed.
        EXPECT_EQ(GameManager::modeStr, c.name);
        if (c.logged) {
            EXPECT_TRUE(log.Contains(c.logged)) << c.name;
        }
    }
    GameManager* first = GameManager::Instance();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->gameObject()->name(), "GameManager");
    EXPECT_EQ(GameManager::Instance(), first);
}

// The five records are laid around the span from 10 to 20. Those that overlap it are handled, in
// list order when seeking forward and in reverse order when seeking back. Record 1 is over before
// the span and record 5 begins after it, so neither may appear.
TEST_F(ReplayManager, SeekHandlesTheAffectedRecordsInOrderBothWays) {
    std::vector<int> seen;
    auto add = [&](int id, float a, float b) { session->actions.push_back(std::make_shared<Probe>(&seen, id, a, b)); };
    add(1, 5, 8);     // over before 10
    add(2, 9, 11);    // spans 10
    add(3, 12, 12);
    add(4, 15, 25);   // starts before 20
    add(5, 21, 22);   // after 20
    GameManager::IsFullReplay = true;
    // The start time is the lower limit of a seek; the request for -5 further down ends just above
    // it.
    GameManager::startTime = 2.0f;
    session->currentTime = 10.0f;
    GameManager::Seek(20.0f);
    EXPECT_EQ(seen, (std::vector<int>{2, 3, 4}));
    EXPECT_FLOAT_EQ(session->currentTime, 20.0f);
    seen.clear();
    GameManager::Seek(10.0f);
    // The same span crossed backwards touches the same three records, last one first, so later
    // states are undone before earlier ones.
    EXPECT_EQ(seen, (std::vector<int>{4, 3, 2}));
    seen.clear();
    GameManager::Seek(10.0f);   // the current clock: nothing
    EXPECT_TRUE(seen.empty());
    GameManager::Seek(-5.0f);
    // A target before the start is held at the start time plus 0.01, here 2 + 0.01.
    EXPECT_FLOAT_EQ(session->currentTime, 2.01f);
    GameManager::IsFullReplay = false;
    // Outside a full replay a seek does nothing. The target of 15 is a valid one and differs from
    // the clock, so only the flag can explain why the clock stays.
    GameManager::Seek(15.0f);
    EXPECT_FLOAT_EQ(session->currentTime, 2.01f);
}

TEST_F(ReplayManager, TheFullReplayClockBySpeed) {
    // Called so that the manager is in the scene while the frames run; the pointer itself is not
    // needed.
    GameManager* manager = GameManager::Instance();
    // The temporary recording is gone after this statement, but the copied list shares ownership
    // of its records and keeps them alive.
    session->actions = Recording()->actions;
    GameManager::IsFullReplay = true;
    GameManager::startTime = 1.0f;
    GameManager::lastTime = 3.2f;
    session->currentTime = 2.0f;
    session->speed = -2.0f;
    RunFrames(5, 0.02);
    // Each frame moves the clock by speed times frame time, -2 x 0.02 = -0.04, so five frames take
    // it from 2.0 to 1.8. The tolerance allows for rounding in the repeated float additions.
    EXPECT_NEAR(session->currentTime, 2.0f - 5 * 0.04f, 1e-4f);
    RunFrames(100, 0.02);
    // A hundred frames would go back 4 seconds, well past the start, so the clock stops at the
    // same limit a seek has: 1.0 + 0.01.
    EXPECT_FLOAT_EQ(session->currentTime, 1.01f);
    session->speed = 0.0f;
    RunFrames(5, 0.02);
    EXPECT_FLOAT_EQ(session->currentTime, 1.01f);
    session->speed = 2.0f;
    RunFrames(100, 0.02);
    // Going forward, the clock would reach 5.01 but is held at lastTime exactly, with no margin as
    // at the start.
    EXPECT_FLOAT_EQ(session->currentTime, 3.2f);
    (void)manager;
}

TEST_F(ReplayManager, RecordingsThatCannotBeShownAreRefused) {
    GameManager* manager = GameManager::Instance();
    auto bad = std::make_shared<GameSessionData>();
    auto noInit = Recording();
    noInit->actions.pop_front();
    auto nanClock = Recording();
    // This makes the end of the last record not a number. Comparisons with such a value are false,
    // so a plain range check could let it through into the clock.
    nanClock->actions.back()->TimeEnd = std::nanf("");
    // An empty recording, one without initialisation, one with a broken clock and a null pointer
    // are all refused in the same way: one message, and the full replay stays off.
    for (const auto& data : {bad, noInit, nanClock, std::shared_ptr<GameSessionData>()}) {
        log.Clear();
        manager->ShowFullReplay(data, true);
        RunFrames(2, 0.02);
        EXPECT_TRUE(log.Contains("start action is null ???, no actions in replay"));
        EXPECT_FALSE(GameManager::IsFullReplay);
    }
    // The same manager accepts a good recording after four refusals, so a refusal leaves nothing
    // behind that blocks the next one. The second argument arrives in allowLike.
    manager->ShowFullReplay(Recording(), false);
    RunFrames(2, 0.02);
    EXPECT_TRUE(GameManager::IsFullReplay);
    EXPECT_FALSE(FullReplayGUI::allowLike);
    EXPECT_EQ(session->actions.size(), 4u);
    // The end of the replay is taken from the recording: the last sample starts at 3 and ends at
    // 3.2.
    EXPECT_FLOAT_EQ(GameManager::lastTime, 3.2f);
}

TEST_F(ReplayManager, SlotsCrcAndSizes) {
    EXPECT_EQ(GameManager::GetFreeSlot(), 0);
    for (const auto& r : GameManager::GetReplaies()) EXPECT_FALSE(r);
    for (int n : {0, 1, 3}) ASSERT_GT(GameSession::SaveReplay(*Recording(), n), 0);
    // Slots 0, 1 and 3 are taken, so the lowest gap is returned, not the slot after the highest
    // one.
    EXPECT_EQ(GameManager::GetFreeSlot(), 2);
    for (int n = 0; n < 10; ++n) GameSession::SaveReplay(*Recording(), n);
    // With slots 0 to 9 filled none is left, and -1 says so; callers must check for it before they
    // build a path.
    EXPECT_EQ(GameManager::GetFreeSlot(), -1);
    // Sizes in whole kilobytes: a name sized to give images of 2,047 and 1,023 bytes.
    for (auto [bytes, kb] : {std::pair{2047, 1.0f}, std::pair{1023, 0.0f}}) {
        GameSessionData data;
        // The name fills the image up to the wanted size: the size of an empty image and one
        // further byte are taken off, and each 'x' adds one byte. Both sizes are above 200, so the
        // extra byte counts in both cases. The assertion below catches a change in the format that
        // would spoil this sum.
        data.name = std::string(static_cast<std::size_t>(bytes) - GameSessionData::kEmptyImageSize - (bytes > 200 ? 1 : 0), 'x');
        ASSERT_EQ(data.Write().size(), static_cast<std::size_t>(bytes));
        GameSession::SaveReplay(data, 5);
        auto loaded = GameManager::LoadReplay(Slot(5));
        ASSERT_TRUE(loaded);
        // The size is cut down, not rounded: 2,047 / 1,024 is just under 2 and gives 1, and 1,023
        // bytes give 0.
        EXPECT_EQ(loaded->fileSize, kb);
    }
    // A saved file is exactly the image; its crc is zlib's, signed (a fixture with the top bit set).
    auto data = Recording();
    // The name changes until the checksum comes out negative. Without such a sample, a mix-up of
    // signed and unsigned values would go unnoticed.
    for (int i = 0; GameManager::ReplayCrc(data->Write()) >= 0; ++i) data->name = "n" + std::to_string(i);
    const std::vector<std::uint8_t> image = data->Write();
    EXPECT_EQ(GameSession::SaveReplay(*data, 6), static_cast<std::int32_t>(image.size()));
    std::vector<std::uint8_t> stored;
    ASSERT_TRUE(engine::AtomicFile::ReadAll(Slot(6), stored));
    EXPECT_EQ(stored, image);
    auto loaded = GameManager::LoadReplay(Slot(6));
    ASSERT_TRUE(loaded);
    const auto zcrc = static_cast<std::int32_t>(crc32(0, stored.data(), static_cast<uInt>(stored.size())));
    EXPECT_EQ(loaded->crc, zcrc);
    EXPECT_LT(loaded->crc, 0);
    EXPECT_FALSE(loaded->thumbnailTexture);
    EXPECT_TRUE(log.Contains("no thumbnail for " + Slot(6)));
    GameSession::SaveReplay(*data, 7);
    EXPECT_EQ(GameManager::LoadReplay(Slot(7))->crc, loaded->crc);   // equal files, equal crc
    const std::vector<std::uint8_t> jpeg(8, 0xFF);
    engine::AtomicFile::Write(Slot(6) + "_thumb.jpg", std::span<const std::uint8_t>(jpeg));
    EXPECT_EQ(GameManager::LoadReplay(Slot(6))->crc, loaded->crc);   // the thumbnail is not the identity
    // The digits 1 to 9 are the usual check input for CRC-32. The result is 0xCBF43926, or
    // 3,421,780,262 unsigned; less 2^32 that is -873,187,034 as a signed value.
    EXPECT_EQ(GameManager::ReplayCrc(std::vector<std::uint8_t>{'1', '2', '3', '4', '5', '6', '7', '8', '9'}), -873187034);
}

TEST_F(ReplayManager, AnUnreadableFileIsMovedAsideAndItsSlotFreed) {
    auto data = Recording();
    auto stray = std::make_shared<BallStateAction>();
    std::vector<std::uint8_t> image = data->Write();
    // The fourth record's type id becomes 18, which has no record type.
    GameSessionData three;
    // The copy shares the records but has its own list, so dropping the last one here leaves the
    // full recording with four.
    three.actions = data->actions;
    three.actions.pop_back();
    // The image of the first three records is as long as the part of the full image in front of
    // the fourth, so its size is the offset of that record. This holds while records come last and
    // what precedes them keeps its length.
    const std::size_t fourthAt = three.Write().size();
    // The id takes two bytes with the low one first, so 18 and then 0 read as 18; the other way
    // round they would read as 4,608.
    image[fourthAt] = 18;
    image[fourthAt + 1] = 0;
    engine::AtomicFile::Write(Slot(2), std::span<const std::uint8_t>(image));
    // A file set aside earlier already has the target name, so the move has to replace it instead
    // of failing.
    engine::AtomicFile::Write(Slot(2) + ".unreadable", std::string_view("older"));
    EXPECT_FALSE(GameManager::LoadReplay(Slot(2)));
    EXPECT_FALSE(std::filesystem::exists(Slot(2)));
    std::vector<std::uint8_t> aside;
    ASSERT_TRUE(engine::AtomicFile::ReadAll(Slot(2) + ".unreadable", aside));
    // The damaged bytes are kept unchanged under the new name, so the recording is not lost when
    // its slot is freed.
    EXPECT_EQ(aside, image);
    EXPECT_EQ(GameManager::GetFreeSlot(), 0);
    GameSession::SaveReplay(*data, 0);
    EXPECT_EQ(GameManager::GetFreeSlot(), 1);
    (void)stray;
}

TEST_F(ReplayManager, DeleteLogsItsThreeWaysAndKeepsTheThumbnail) {
    // One object serves all three cases: first without a file name, then with a name that has no
    // file, then with the file present. It never holds any records, which shows that deletion goes
    // by the file name alone.
    GameSessionData none;
    GameManager::Delete(none);
    EXPECT_TRUE(log.Contains("file is empty"));
    none.fileName = Slot(4);
    GameManager::Delete(none);
    EXPECT_TRUE(log.Contains("not able to find replay file :  " + Slot(4)));
    GameSession::SaveReplay(*Recording(), 4);
    engine::AtomicFile::Write(Slot(4) + "_thumb.jpg", std::string_view("jpg"));
    GameManager::Delete(none);
    EXPECT_TRUE(log.Contains("file : " + Slot(4) + " is deleted successfully"));
    EXPECT_FALSE(std::filesystem::exists(Slot(4)));
    EXPECT_TRUE(std::filesystem::exists(Slot(4) + "_thumb.jpg"));
}

TEST_F(ReplayManager, DownloadsAreReadWholeOrNotShown) {
    UseServer();
    auto data = Recording("shared");
    const std::vector<std::uint8_t> image = data->Write();
    const std::string body(image.begin(), image.end());
    const std::int32_t crc = GameManager::ReplayCrc(image);
    struct Case {
        const char* name;
        LoopbackReply reply;
        // The checksum sent with the request. The first row asks for one more than the true value,
        // so the downloaded file cannot match it.
        std::int32_t asked;
        // A differing checksum is only logged and the replay is still shown. A body that cannot be
        // read, one over the size limit or an error status shows nothing.
        bool shown;
        const char* logged;
    };
    const Case cases[] = {
        {"mismatch", LoopbackReply::Ok(body, "application/octet-stream"), crc + 1, true,
         "crc are not same, it is different"},
        {"truncated", LoopbackReply::Ok(body.substr(0, body.size() - 3), "application/octet-stream"), crc, false,
         "downloaded replay cannot be read"},
        {"too big", LoopbackReply::Ok(std::string(GameManager::kMaxDownload + 1, 'x'), "application/octet-stream"), crc,
         false, " when requesting "},
        {"http error", LoopbackReply::Status(500), crc, false, " when requesting "},
    };
    for (const Case& c : cases) {
        server.On("/Brimhalt/get_replay.jsp", c.reply);
        // The first row leaves the full replay on. If it stayed on, the wait below would end at
        // once and the refused rows would seem to be shown.
        GameManager::IsFullReplay = false;
        log.Clear();
        // Requests add up over the rows, so the count before the call is needed to prove that this
        // row sent exactly one, with no retry.
        const std::size_t before = server.RequestsTo("/Brimhalt/get_replay.jsp").size();
        GameManager::ShowFullReplay("abc", c.asked, true);
        // The download finishes over several frames, so the test steps until either sign appears.
        // The two need not come in the same frame, which is why a few more frames run before both
        // are checked.
        ASSERT_TRUE(StepUntil(*clock, [&] { return log.Contains(c.logged) || GameManager::IsFullReplay; }, 3000, 0.02))
            << c.name;
        RunFrames(3, 0.02);
        EXPECT_EQ(GameManager::IsFullReplay, c.shown) << c.name;
        EXPECT_TRUE(log.Contains(c.logged)) << c.name;
        const auto requests = server.RequestsTo("/Brimhalt/get_replay.jsp");
        ASSERT_EQ(requests.size(), before + 1);
        EXPECT_EQ(requests.back().Field("userID"), "abc_#$_" + GameConfig::bundleIdentifier());
        EXPECT_EQ(requests.back().Field("crc"), std::to_string(c.asked));
    }
    // The log is cleared for each row, so this line comes from the last one, which asks for the
    // true checksum.
    EXPECT_TRUE(log.Contains(" userId : abc_#$_" + GameConfig::bundleIdentifier() + ", crc : " + std::to_string(crc)));
}

TEST_F(ReplayManager, TheGoalReplayPanelCountsDown) {
    session->replayTimeBeforeGoal = 4.0f;
    // The countdown covers both parts, 4 + 2 = 6 seconds, hence the first text "06".
    session->replayTimeAfterGoal = 2.0f;
    engine::GameObject* holder = engine::GameObject::Create("ReplaySession");
    // The holder stays inactive until the label is assigned, so the panel does not become active
    // without one.
    holder->SetActive(false);
    auto* panel = holder->AddComponent<ReplayGUI>();
    panel->timerLable = engine::GameObject::Create("Timer")->AddComponent<engine::UILabel>();
    holder->SetActive(true);
    std::vector<std::string> shown;
    // 500 frames of 0.02 are 10 seconds, 4 more than the countdown, so this also proves that the
    // text stays at "00" and does not go below zero.
    for (int i = 0; i < 500; ++i) {
        RunFrames(1, 0.02);
        const std::string text = panel->timerLable->text();
        // Only changes are collected. The expected list therefore means that no second is left out
        // and none comes back.
        if (shown.empty() || shown.back() != text) shown.push_back(text);
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"06", "05", "04", "03", "02", "01", "00"}));
    panel->onSkipReplayClicked();   // offline: the skip moment is now
    EXPECT_EQ(panel->skipReplayTime, 0);
    GameManager::IsFullReplay = true;
    panel->skipReplayTime = ReplayGUI::kNoSkip;
    panel->onSkipReplayClicked();
    // During a full replay the same click must leave the skip time alone.
    EXPECT_EQ(panel->skipReplayTime, ReplayGUI::kNoSkip);
}


TEST_F(ReplayManager, ThePlayersMarkersSpeedsAndLike) {
    auto goalAt = [&](float t) {
        auto g = std::make_shared<GotFootballGoalAction>();
        g->TimeStart = g->TimeEnd = t;
        session->actions.push_back(g);
    };
    session->actions = Recording()->actions;
    goalAt(30.0f);
    goalAt(90.0f);
    // The last record now ends at 120, which sets the length of the whole replay. Its start stays
    // at 90, so the marker positions show which of the two times is used.
    session->actions.back()->TimeEnd = 120.0f;
    // The like button is offered only for another player's recording, so the owner must differ
    // from the local user.
    session->userId = "someone else";
    FullReplayGUI::allowLike = true;
    engine::GameObject* root = content::MakeFullReplayGUI();
    auto* gui = root->GetComponent<FullReplayGUI>();
    RunFrames(2, 0.02);   // start: refresh
    ASSERT_EQ(gui->goalMarkers.size(), 2u);
    const float width = gui->slider->fullSize.x;
    // A marker stands at the goal's start as a share of the length: 30 / 120 = 0.25 and 90 / 120 =
    // 0.75 of the slider's width. Had the end been used, the second would stand at the full width.
    EXPECT_FLOAT_EQ(gui->goalMarkers[0]->transform()->localPosition().x, width * 0.25f);
    EXPECT_FLOAT_EQ(gui->goalMarkers[1]->transform()->localPosition().x, width * 0.75f);
    EXPECT_TRUE(gui->goalMarkers[0]->activeSelf());
    EXPECT_TRUE(gui->likeButton->activeSelf());
    EXPECT_EQ(gui->SelectedButton(), gui->forward2.get());
    // A speed press while standing still swaps play and pause first.
    session->speed = 0.0f;
    gui->playButton->SetActive(true);
    gui->pauseButton->SetActive(false);
    gui->BackPlay3();
    EXPECT_TRUE(gui->pauseButton->activeSelf());
    EXPECT_FALSE(gui->playButton->activeSelf());
    EXPECT_FLOAT_EQ(session->speed, -2.0f);
    RunFrames(2, 0.02);
    EXPECT_EQ(gui->SelectedButton(), gui->backward3.get());
    EXPECT_TRUE(gui->backward3->transform()->Find("highlight")->gameObject()->activeSelf());
    EXPECT_FALSE(gui->forward2->transform()->Find("highlight")->gameObject()->activeSelf());
    gui->close();
    // Closing the player puts the session back to normal speed but remembers the chosen one, which
    // opening it again restores.
    EXPECT_FLOAT_EQ(session->speed, 1.0f);
    gui->open();
    EXPECT_FLOAT_EQ(session->speed, -2.0f);
    // Like once; never again, and never on one's own recording.
    gui->Like();
    EXPECT_FALSE(gui->likeButton->activeSelf());
    EXPECT_FALSE(FullReplayGUI::allowLike);
    // The button is switched on by hand so that Refresh has something to hide; otherwise the check
    // would pass on the state Like left.
    gui->likeButton->SetActive(true);
    gui->Refresh();
    EXPECT_FALSE(gui->likeButton->activeSelf());
    FullReplayGUI::allowLike = true;
    // Liking is allowed again, so the only reason left to hide the button is that the recording is
    // the user's own.
    session->userId = ConfigFile::UserId();
    gui->likeButton->SetActive(true);
    gui->Refresh();
    EXPECT_FALSE(gui->likeButton->activeSelf());
    EXPECT_EQ(gui->goalMarkers.size(), 2u);   // rebuilt, not added to
    // No end time: no marker, the slider stays at 0.
    session->actions.remove_if([](const ActionPtr& a) { return a->TypeId == 25; });
    // With the goals removed, the last record is the sample that ended at 3.2. Setting its end to
    // 0 gives a replay of no length, for which the slider's share, clock divided by length, has no
    // value.
    session->actions.back()->TimeEnd = 0.0f;
    gui->Refresh();
    RunFrames(1, 0.02);
    EXPECT_TRUE(gui->goalMarkers.empty());
    EXPECT_FLOAT_EQ(gui->slider->rawValue(), 0.0f);
}

TEST_F(ReplayManager, OnlyAMovedSliderSeeks) {
    session->actions = Recording()->actions;   // ends at 3.2
    GameManager::IsFullReplay = true;
    session->currentTime = 1.0f;
    engine::GameObject* root = content::MakeFullReplayGUI();
    auto* gui = root->GetComponent<FullReplayGUI>();
    RunFrames(3, 0.02);   // the slider's own start and the per-frame setting announce values
    // The slider follows the clock in every frame. If its own updates counted as a drag, they
    // would seek and disturb the clock they were taken from.
    EXPECT_FLOAT_EQ(session->currentTime, 1.0f);
    EXPECT_FLOAT_EQ(gui->slider->rawValue(), 1.0f / 3.2f);
    gui->OnSliderChange(0.5f);
    // The value is a share of the length: 0.5 x 3.2 = 1.6. It differs from the value last set by
    // the player, so it counts as a move by the user.
    EXPECT_FLOAT_EQ(session->currentTime, 1.6f);
}

TEST_F(ReplayManager, PauseStandsTheClockAndPlayGoesOnAtTheChosenSpeed) {
    session->actions = Recording()->actions;
    GameManager::IsFullReplay = true;
    engine::GameObject* root = content::MakeFullReplayGUI();
    auto* gui = root->GetComponent<FullReplayGUI>();
    RunFrames(2, 0.02);
    // This chooses speed 2 before the pause, so that Play can be seen to return to the chosen
    // speed and not to the normal 1.
    gui->ForwardPlay3();
    gui->Pause();
    EXPECT_FLOAT_EQ(session->speed, 0.0f);
    EXPECT_TRUE(gui->playButton->activeSelf());
    EXPECT_FALSE(gui->pauseButton->activeSelf());
    // The clock is read after the pause because earlier frames may have moved it.
    const float paused = session->currentTime;
    RunFrames(5, 0.02);
    EXPECT_FLOAT_EQ(session->currentTime, paused);
    gui->Play();
    EXPECT_FLOAT_EQ(session->speed, 2.0f);
    EXPECT_FALSE(gui->playButton->activeSelf());
    EXPECT_TRUE(gui->pauseButton->activeSelf());
}

} // namespace
