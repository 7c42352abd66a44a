// The garage as a returning player gets it: the language was chosen on an earlier start, the
// game starts from its first scene against the development server (with its inbox server)
// and reaches the garage, which is then used with the mouse and the keyboard only.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <string>

#include "engine/GameObject.h"
#include "engine/ImageCodec.h"
#include "engine/AtomicFile.h"
#include "engine/PlayerPrefs.h"
#include "engine/ui/UILabel.h"
#include "menus/CheckLanguage.h"
#include "support/PlaythroughFixture.h"

namespace {

class GaragePlaythrough : public PlaythroughFixture {
protected:
    void SetUp() override {
        PlaythroughFixture::SetUp();
        if (HasFatalFailure()) return;
        // The stand-in once more, now with its inbox server, on the same data folder.
        devserver.Kill(SIGTERM);
        ASSERT_TRUE(devserver.Start({ChildProcess::BuiltTool("devserver"), "--port", "0", "--room-port", "0", "--im-port",
                                     "0", "--data", data->File("devserver"), "--settings-out", serverSettingsFile}));
        ASSERT_FALSE(devserver.WaitForLine("inbox listening on 127.0.0.1:").empty());
        // A returning player: the chooser stored the language choice on an earlier start.
        engine::PlayerPrefs::SetInt(CheckLanguage::FlagKey(), 1);
        engine::PlayerPrefs::Save();
        Restart();
        ASSERT_TRUE(StepUntil([] { return ActiveScene() == "MainmenuGarage"; }, 30.0)) << ActiveScene();
    }

    static std::string LabelText(const std::string& name) {
        engine::GameObject* go = Live(name);
        auto* label = go ? go->GetComponent<engine::UILabel>() : nullptr;
        return label ? label->text() : "<no label " + name + ">";
    }

    static void Save(const engine::Picture& p, const std::string& file) {
        const auto png = engine::ImageCodec::EncodePNG(p);
        engine::AtomicFile::Write(file, std::span<const std::uint8_t>(png));
    }
};

TEST_F(GaragePlaythrough, Explore) {
    RunSeconds(6);
    Save(Frame(), "/tmp/garage-explore.png");
    for (const char* n : {"CarName", "CoinsCount", "GemsCount", "FuelCount", "Rank", "Countdown"})
        std::printf("%s = %s\n", n, LabelText(n).c_str());
    for (const auto& l : DevserverLog()) std::printf("%s\n", l.c_str());
}

} // namespace
