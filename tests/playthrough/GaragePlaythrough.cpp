// The garage as a returning player gets it: the language was chosen on an earlier start, the
// game starts from its first scene against the development server (with its inbox server),
// reaches the garage and is used there with the mouse and the keyboard only.
#include <gtest/gtest.h>

#include "GarageStartFixture.h"
#include "engine/Input.h"

#include <csignal>
#include <string>

#include "engine/GameObject.h"
#include "engine/KeyCode.h"
#include "engine/PlayerPrefs.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/ui/UIKeyNavigation.h"
#include "engine/ui/UILabel.h"
#include "garage/CarInformations.h"
#include "menus/CheckLanguage.h"
#include "menus/MusicManager.h"
#include "menus/SoundManager.h"
#include "menus/SinglePlayerButton.h"
#include "multiplayer/GameRoomService.h"
#include "profile/InAppRecieptManager.h"
#include "rankings/CompetitionManager.h"
#include "social/InboxManager.h"
#include "support/PlaythroughFixture.h"
#include "ui/Translations.h"

namespace {

// Colours of the theme as the frame shows them.
constexpr Rgb kAccent{242, 140, 25};
constexpr Rgb kSecondary{57, 95, 171};   // the entry tile as drawn

const char* const kEntries[] = {"SinglePlayerButton", "QuickPlayButton",   "SoccerPlayButton", "FreePlayButton",
                                "OnlineButton",       "LeaderboardButton", "ReplaysButton"};

class GaragePlaythrough : public GarageStartFixture {
protected:
    // The stand-in once more, now with its inbox server, on the same data folder.
    void BeforeStart() override {
        devserver.Kill(SIGTERM);
        ASSERT_TRUE(devserver.Start({ChildProcess::BuiltTool("devserver"), "--port", "0", "--room-port", "0", "--im-port",
                                     "0", "--data", data->File("devserver"), "--settings-out", serverSettingsFile}));
        ASSERT_FALSE(devserver.WaitForLine("inbox listening on 127.0.0.1:").empty());
    }

    static PixelRect RectOf(const std::string& name) {
        const auto r = ObjectRect(name);
        EXPECT_TRUE(r) << name << " is not on screen";
        return r.value_or(PixelRect{});
    }

    // A label's rectangle is its pivot area; text spreads from it, so the tile gets a margin.
    static PixelRect Around(const std::string& name, int w, int h) {
        const auto r = RectOf(name);
        return {r.x + r.w / 2 - w / 2, r.y + r.h / 2 - h / 2, w, h};
    }

    static Rgb CentreOf(const engine::Picture& frame, const PixelRect& r, int dy) {
        return At(frame, r.x + r.w / 2, r.y + r.h / 2 + dy);
    }

    static bool Near(Rgb a, Rgb b, int tolerance = 24) {
        return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
    }
};

TEST_F(GaragePlaythrough, TheGarageShowsTheCarTheCountsAndTheEntryRow) {
    // The tutorial's last click left the pointer over the row's middle entry.
    engine::Input::SetMousePosition(640.0f, 360.0f);
    RunSeconds(0.3);
    const engine::Picture frame = Frame();
    ExpectGolden(frame, "tests/playthrough/golden/garage.png");
    EXPECT_FALSE(IsOneColour(frame));
    // The car's name and the three counts, as the stand-in and the profile give them.
    EXPECT_EQ(LabelText("CarName"), "Challenger");
    EXPECT_TRUE(RectHasInk(frame, Around("CarName", 240, 44), kTextInk));
    EXPECT_EQ(LabelText("GemsCount"), "50");
    EXPECT_EQ(LabelText("FuelCount"), "10/10");
    for (const char* count : {"CoinsCount", "GemsCount", "FuelCount"}) {
        const auto r = RectOf(count);   // left-pivoted: the digits run to the right
        EXPECT_TRUE(RectHasInk(frame, {r.x, r.y - 14, 80, 28}, kTextInk)) << count;
    }
    // Every entry is drawn with its icon and label; Single player in the accent colour, the
    // others in the secondary one.
    for (const char* entry : kEntries) {
        const PixelRect r = RectOf(entry);
        EXPECT_GE(r.w, 150) << entry;
        const bool single = std::string(entry) == "SinglePlayerButton";
        const Rgb tile = At(frame, r.x + 12, r.y + r.h / 2);
        EXPECT_TRUE(Near(tile, single ? kAccent : kSecondary))
            << entry << ": " << tile.r << "," << tile.g << "," << tile.b;
        EXPECT_GE(CountContrast(frame, {r.x, r.y, r.w, r.h / 2}), 150) << entry << " has no icon";
        const PixelRect labelArea{r.x, r.y + r.h * 2 / 3, r.w, r.h / 3};
        if (!single) EXPECT_TRUE(RectHasInk(frame, labelArea, kTextInk)) << entry << " has no label";
        else EXPECT_GE(CountContrast(frame, labelArea), 60) << entry << " has no label";
    }
    // Every text of the row has its translations.
    for (const char* key : {"Single Player", "Quick Match", "Soccer Match", "Free Roam", "OnlineEntry", "Leaderboards", "Replays",
                            "Competition"})
        for (LanguageCode code : {LanguageCode::EN, LanguageCode::AR, LanguageCode::ES}) {
            const auto& dictionary = Translations::Dictionary();
            ASSERT_TRUE(dictionary.count(key)) << key;
            EXPECT_FALSE(Translations::Get(key, code).empty()) << key;
        }
}

TEST_F(GaragePlaythrough, TheArrowsStepThroughTheShownCarsAndNameThem) {
    const PixelRect name = Around("CarName", 300, 44);
    const int inkBefore = CountNear(Frame(), name, kTextInk, 40);
    // The third car of the line-up is hidden by default: the arrows pass over it; they wrap
    // at the ends.
    const struct {
        const char* arrow;
        const char* car;
        const char* id;
    } steps[] = {{"NextCarButton", "Brimhalt GT", "car_gt"},
                 {"NextCarButton", "Jetfire", "jqs_jetfire"},
                 {"PreviousCarButton", "Brimhalt GT", "car_gt"},
                 {"PreviousCarButton", "Challenger", "car_challenger"},
                 {"PreviousCarButton", "BruteForce", "reward_bruteforce"},
                 {"NextCarButton", "Challenger", "car_challenger"}};
    for (const auto& step : steps) {
        ASSERT_TRUE(ClickObject(step.arrow));
        Step(2);
        EXPECT_EQ(LabelText("CarName"), step.car) << step.arrow;
        EXPECT_EQ(CarInformations::currentCarId.value_or(""), step.id) << step.arrow;
        if (std::string(step.car) == "Brimhalt GT") {
            const int ink = CountNear(Frame(), name, kTextInk, 40);
            EXPECT_GT(ink, inkBefore) << "the longer name is drawn";
        }
    }
}

TEST_F(GaragePlaythrough, TabThenSpaceOnSinglePlayerOpensTheModePage) {
    // The line-up's next arrow has the keys when the garage opens; Left, Right and Return
    // stay the garage's own: they neither move the selection nor press it.
    EXPECT_EQ(engine::UIKeyNavigation::selected(), Live("NextCarButton"));
    for (engine::KeyCode key : {engine::KeyCode::RightArrow, engine::KeyCode::LeftArrow, engine::KeyCode::Return}) {
        Press(key);
        EXPECT_EQ(engine::UIKeyNavigation::selected(), Live("NextCarButton"));
    }
    EXPECT_EQ(LabelText("CarName"), "Challenger");
    Press(engine::KeyCode::Tab);
    ASSERT_EQ(engine::UIKeyNavigation::selected(), Live("SinglePlayerButton"));
    Press(engine::KeyCode::Space);
    const std::string page = SinglePlayerButton::kModePage;   // screens keep their resource's name
    ASSERT_TRUE(StepUntil([&] { return Shown(page); }, 5.0));
    // The garage's row and arrows step aside under the page.
    Step(2);
    EXPECT_FALSE(Live("SinglePlayerButton")->activeInHierarchy());
    EXPECT_FALSE(Live("NextCarButton")->activeInHierarchy());
    // Back closes the page and the garage's interface returns.
    Press(engine::KeyCode::Escape);
    ASSERT_TRUE(StepUntil([&] { return !Shown(page); }, 5.0));
    Step(2);
    EXPECT_TRUE(Live("SinglePlayerButton")->activeInHierarchy());
}

TEST_F(GaragePlaythrough, TheGarageCarriesItsStoreInboxCompetitionAndMusicClients) {
    const auto one = [](auto found) { return found.size() == 1u; };
    EXPECT_TRUE(one(engine::FindObjectsOfType<InAppRecieptManager>()));
    EXPECT_TRUE(one(engine::FindObjectsOfType<InboxManager>()));
    EXPECT_TRUE(one(engine::FindObjectsOfType<SoundManager>()));
    EXPECT_TRUE(engine::FindObjectsOfType<MusicManager>().empty());
    const auto competitions = engine::FindObjectsOfType<CompetitionManager>();
    ASSERT_EQ(competitions.size(), 1u);
    EXPECT_EQ(competitions[0]->gameObject()->name(), "CompetitionButton");
    // The store fetched its prices and the balance the coin count shows.
    EXPECT_TRUE(DevserverRequested("get_vm_prices.jsp"));
    EXPECT_TRUE(DevserverRequested("get_consumable.jsp"));
    EXPECT_FALSE(InAppRecieptManager::Instance->ProductPriceFromServer.empty());
    // The competition is polled and its countdown shown.
    EXPECT_TRUE(DevserverRequested("get_competition_2.jsp"));
    EXPECT_TRUE(CompetitionManager::serverTimeFetched);
    EXPECT_TRUE(Live("Countdown")->activeInHierarchy());
    // The inbox logs in to the stand-in's inbox server.
    ASSERT_TRUE(StepUntil(
        [&] {
            for (const auto& line : DevserverLog())
                if (line.find("inbox: ") != std::string::npos && line.find("logged in") != std::string::npos) return true;
            return false;
        },
        15.0));
    EXPECT_TRUE(InboxManager::instance()->HasSocket());
    // The run's sound manager plays the garage's music.
    engine::AudioSource* music = SoundManager::Instance ? SoundManager::Instance->audio() : nullptr;
    ASSERT_TRUE(music && music->clip);
    EXPECT_EQ(music->clip->name().rfind("Music/Garage_", 0), 0u) << music->clip->name();
    EXPECT_TRUE(music->isPlaying());
}

} // namespace
