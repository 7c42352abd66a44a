// The device services as a new player meets them: a crash report of an earlier run sent at the
// first start, install tracking and the push registration, a push message shown as a toast
// over the garage and closed by a click, and a weekly reminder shown when it falls due.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "content/ui/Theme.h"
#include "devserver/HttpPost.h"
#include "devserver/StoredDeviceRecords.h"
#include "engine/AtomicFile.h"
#include "engine/CrashReports.h"
#include "engine/GameObject.h"
#include "engine/WallClock.h"
#include "engine/ui/UILabel.h"
#include "platform/DesktopNotifications.h"
#include "platform/LocalNotificationService.h"
#include "platform/PushService.h"
#include "support/PlaythroughFixture.h"

namespace {

namespace theme = content::theme;

class DeviceServicesPlaythrough : public PlaythroughFixture {
protected:
    void TearDown() override {
        engine::WallClock::ResetTimeSource();
        PlaythroughFixture::TearDown();
    }
    // The stand-in's records of one kind.
    nlohmann::json Records(const std::string& kind) { return StoredDeviceRecords(data->File("devserver"), kind); }
    int StandPort() {
        std::string text;
        EXPECT_TRUE(engine::AtomicFile::ReadAll(serverSettingsFile, text));
        const std::string host = nlohmann::json::parse(text)["hosts"]["push_server"];
        return std::stoi(host.substr(host.rfind(':') + 1));
    }
    static std::string Label(const std::string& name) {
        auto* go = Live(name);
        auto* label = go ? go->GetComponent<engine::UILabel>() : nullptr;
        return label ? label->text() : "<none>";
    }
    // The first start from the chooser to the garage.
    bool FirstStartToGarage() {
        Step(3);
        if (ActiveScene() != "SelectLanguage" || !ClickObject("EN")) return false;
        Step();
        if (!ClickObject("continue")) return false;
        return StepUntil([] { return ActiveScene() == "MainmenuGarage"; }, 40.0);
    }
};

TEST_F(DeviceServicesPlaythrough, TheFirstStartSendsTheReportAndAPushMessageShowsOverTheGarage) {
    // An earlier run crashed.
    std::filesystem::create_directories(engine::CrashReports::Folder());
    std::ofstream(engine::CrashReports::Folder() + "/" + engine::CrashReports::FileName(1700000000000, 4242))
        << "SIGSEGV\nBuild version: 1.0\nPlatform: LinuxPlayer\n";
    ASSERT_TRUE(FirstStartToGarage()) << ActiveScene();

    // The stand-in holds the install run, the push registration on "general" and the report.
    ASSERT_TRUE(StepUntil([&] { return Records("crash_reports").size() == 1 && engine::CrashReports::List().empty(); }, 15.0));
    EXPECT_EQ(Records("crash_reports")[0][2][1], "SIGSEGV\nBuild version: 1.0\nPlatform: LinuxPlayer\n");
    ASSERT_TRUE(StepUntil([&] { return Records("install_runs").size() == 1; }, 15.0));
    ASSERT_TRUE(StepUntil([&] {
        const auto devices = Records("push_devices");
        return devices.size() == 1 && devices[0]["topics"] == nlohmann::json::array({"general"});
    }, 15.0));
    RunSeconds(1.0);
    EXPECT_FALSE(Shown("Toast"));

    // A maintainer sends a message to everyone on "general": it shows within one poll.
    const auto sent = HttpPost(StandPort(), "/BrimhaltPush/send.jsp",
                               FormEncode({{"topic", "general"}, {"title", "Drift night"}, {"body", "Double coins until ten"}}));
    ASSERT_TRUE(sent);
    ASSERT_TRUE(StepUntil([] { return Shown("Toast"); }, platform::PushService::kPollSeconds + 1.0));
    Step(2);
    EXPECT_EQ(Label("ToastTitle"), "Drift night");
    EXPECT_EQ(Label("ToastText"), "Double coins until ten");
    const auto toast = ObjectRect("Toast");
    ASSERT_TRUE(toast);
    EXPECT_LT(toast->y, 120);   // across the top of the screen
    const engine::Color32 ink(theme::Colours::kText);
    EXPECT_TRUE(RectHasInk(Frame(), *ObjectRect("ToastTitle"), Rgb{ink.r, ink.g, ink.b}, 40, 40));
    ExpectGolden(Frame(), "tests/playthrough/golden/device_services_toast.png", 24, 0.03);

    // A click closes it.
    ASSERT_TRUE(ClickObject("Toast"));
    Step(2);
    EXPECT_FALSE(Shown("Toast"));

    // The wall clock moves past the first weekly reminder: its text shows.
    ASSERT_TRUE(StepUntil([] { return platform::LocalNotificationService::Pending().size() > 10; }, 30.0));
    const auto first = platform::LocalNotificationService::Pending().front();
    engine::WallClock::SetTimeSource([due = first.dueEpochMs] {
        return (due + 1000) * engine::DateTime::TicksPerMillisecond + engine::DateTime::EpochTicks;
    });
    ASSERT_TRUE(StepUntil([] { return Shown("Toast"); }, 2.0));
    Step();
    EXPECT_EQ(Label("ToastTitle"), "Brimhalt");
    EXPECT_EQ(Label("ToastText"), first.text);
}

} // namespace
