// The single-player road as a player takes it: from the garage through the mode and track
// pages, the loading screen, a time trial to its end and again, the pause menu and back.
#include <gtest/gtest.h>

#include <string>

#include "core/GameConfig.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/PlayerPrefs.h"
#include "engine/Transform.h"
#include "menus/CheckLanguage.h"
#include "profile/GameData.h"
#include "support/PlaythroughFixture.h"

namespace {

using engine::KeyCode;

class SinglePlayerPlaythrough : public PlaythroughFixture {
protected:
    void SetUp() override {
        PlaythroughFixture::SetUp();
        StartAsReturningPlayer();
    }
    void TearDown() override {
        Release(KeyCode::UpArrow);
        PlaythroughFixture::TearDown();
    }

    // A player who chose a language before: the chooser is skipped on this start.
    void StartAsReturningPlayer() {
        engine::PlayerPrefs::SetInt(CheckLanguage::FlagKey(), 1);
        engine::PlayerPrefs::Save();
        Restart();
        ASSERT_TRUE(StepUntil([] { return ActiveScene() == "MainmenuGarage" && Live("SinglePlayerButton"); }, 60.0))
            << ActiveScene();
        RunSeconds(1.0);
    }

    // Game time in long frames where nothing on screen needs fine steps (fewer frames drawn).
    void Coarse(double seconds, double frame = 0.25) {
        for (double t = 0.0; t < seconds; t += frame) {
            clock->Advance(frame);
            engine::Engine::Step();
        }
    }

    static float Fuel() { return GameData::Current() ? GameData::Current()->Fuel : -1.0f; }

    static void Save(const engine::Picture& p, const std::string& name) {
        const auto png = engine::ImageCodec::EncodePNG(p);
        FILE* f = std::fopen(("/tmp/road-" + name + ".png").c_str(), "wb");
        if (!f) return;
        std::fwrite(png.data(), 1, png.size(), f);
        std::fclose(f);
    }

    // Clicks an item of a carousel until it is chosen: the first click selects it.
    void ChooseItem(const std::string& name, const std::function<bool()>& chosen) {
        for (int i = 0; i < 4 && !chosen(); ++i) {
            if (!ClickObject(name)) return;
            RunSeconds(0.6);
        }
    }
};

TEST_F(SinglePlayerPlaythrough, ATimeTrialByMouseFromTheGarageAndBack) {
    const float fuel = Fuel();
    Save(Frame(), "garage");
    ASSERT_TRUE(ClickObject("SinglePlayerButton"));
    RunSeconds(1.0);
    Save(Frame(), "modes");
    ASSERT_TRUE(Live("select_mode_gui"));
    ChooseItem("time", [] { return Live("select_track_gui") != nullptr; });
    RunSeconds(1.0);
    Save(Frame(), "tracks");
    ChooseItem("TestTrack", [] { auto* g = Live("TestTrack"); return !g || !g->activeInHierarchy(); });
    Step(3);
    Save(Frame(), "loading");
    ASSERT_TRUE(StepUntil([] { return ActiveScene() == "TestTrack"; }, 30.0));
    ASSERT_TRUE(StepUntil([] { auto* g = Live("SkipIntro"); return g && g->activeInHierarchy(); }, 20.0));
    Step(2);
    Save(Frame(), "intro");
    ASSERT_TRUE(ClickObject("SkipIntro"));
    for (int i = 0; i < 20; ++i) {
        Step(3);
        auto* three = Live("3");
        if (three && three->activeInHierarchy()) break;
    }
    Save(Frame(), "countdown");
    Hold(KeyCode::UpArrow);
    Coarse(8.0);
    Step(2);
    Save(Frame(), "driving");
    ASSERT_TRUE(ClickObject("Pause Button"));
    Step(2);
    Save(Frame(), "pause");
    ASSERT_TRUE(ClickObject("Resume Button"));
    Step(2);
    Coarse(30.0);
    Step(2);
    Save(Frame(), "gameover");
    ASSERT_TRUE(ClickObject("Continue"));
    ASSERT_TRUE(StepUntil([] { auto* g = Live("SkipIntro"); return g && g->activeInHierarchy(); }, 30.0));
    Release(KeyCode::UpArrow);
    EXPECT_NEAR(Fuel(), fuel - 2.0f, 0.01f);
}

} // namespace
