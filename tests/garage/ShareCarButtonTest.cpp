// The lock panel's share-for-a-free-car button: shown only for a locked car the server lets
// players earn by sharing, with the shares made; a tap shares the car's link and records it.
#include <string>

#include "GarageFixture.h"
#include "core/Base64Bytes.h"
#include "core/ConfigFile.h"
#include "core/GameConfig.h"
#include "core/PlayerPrefsWrapper.h"
#include "engine/GameObject.h"
#include "engine/ui/UIBoxCollider.h"
#include "engine/ui/UILabel.h"
#include "garage/CarInformations.h"
#include "platform/ShareSheet.h"
#include "profile/ActionV0.h"
#include "profile/GameData.h"
#include "race_view/hud/progressBarGUI.h"
#include "rankings/ShareCar.h"
#include "startup/NetworkChecker.h"
#include "support/QueuedRecords.h"

namespace {

using engine::GameObject;

class ShareCarButtonTest : public GarageFixture {
protected:
    // The share component is wired by hand to a button, a count label and a progress bar. The
    // button starts hidden, so a visible one is the component's own doing.
    void SetUp() override {
        GarageFixture::SetUp();
        platform::ShareSheet::ResetForTests();
        if (GameData* profile = GameData::Current()) profile->share_clicked.clear();   // shares of an earlier test
        auto* startup = GameObject::Create("NetworkChecker");
        startup->SetActive(false);   // its configuration only
        checker = startup->AddComponent<NetworkChecker>();
        // Set by hand, since the checker's object stays inactive. The pointer is static and
        // outlives the test, so the teardown has to clear it.
        NetworkChecker::instance = checker;
        auto* go = GameObject::Create("shareCar");
        share = go->AddComponent<ShareCar>();
        auto* button = GameObject::Create("ShareCarButton");
        button->AddComponent<engine::UIBoxCollider>();
        share->button = button;
        share->buttonLabel = GameObject::Create("count")->AddComponent<engine::UILabel>();
        share->progressBar = GameObject::Create("progress")->AddComponent<progressBarGUI>();
        button->SetActive(false);
    }
    // Undoes what would leak into later tests: the static checker pointer, the recorded shares and
    // the write lock that the tap test sets on the profile.
    void TearDown() override {
        NetworkChecker::instance = nullptr;
        platform::ShareSheet::ResetForTests();
        if (GameData* profile = GameData::Current()) profile->SetLockWriting(false);
        GarageFixture::TearDown();
    }
    // The id serves for both arguments of the entry, so the configuration is looked up under the
    // same text as the test passes.
    CarInformations* Car(const std::string& id, bool locked) {
        CarInformations* car = Entry(id, id);
        car->isLocked = locked;
        return car;
    }
    bool Shown() const { return share->button->activeSelf(); }

    NetworkChecker* checker = nullptr;
    ShareCar* share = nullptr;
};

// Each configuration gives the videos needed, then the shares needed. A car with 1 of 3 shares
// shows "1/3" and a progress of 33, the whole part of 33.3. At 3 of 3 the button goes away.
TEST_F(ShareCarButtonTest, TheButtonShowsOnlyForALockedCarEarnedBySharingWithItsCount) {
    checker->productConfigurations = {{"car_share", 0, 3}, {"car_videos", 3, 0}, {"car_once", 0, 1}};
    struct Case {
        const char* id;
        bool locked;
        int shares;
        bool shown;
        const char* label;
        int progress;
    } cases[] = {
        {"car_none", true, 0, false, "", 0},       // no configuration
        {"car_videos", true, 0, false, "", 0},     // earned by videos instead
        {"car_share", false, 0, false, "", 0},     // owned
        {"car_share", true, 0, true, "0/3", 0},
        {"car_share", true, 1, true, "1/3", 33},
        {"car_share", true, 3, false, "", 0},      // earned
        {"car_once", true, 0, true, "0/1", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.id) + " shares " + std::to_string(c.shares));
        // The count, label and bar are set anew for each case, because the cases share one profile
        // and one button. A hidden button must leave the label empty and the bar at 0, which
        // leftovers from the case before would spoil.
        GameData::Current()->share_clicked[c.id] = c.shares;
        share->buttonLabel->SetText("");
        share->progressBar->progress = 0;
        share->OnSelectCarItem(Car(c.id, c.locked));
        EXPECT_EQ(Shown(), c.shown);
        EXPECT_EQ(share->buttonLabel->text(), c.label);
        EXPECT_EQ(share->progressBar->progress, c.progress);
        if (c.shown) {
            // The button needs an enabled collider to receive taps; being visible is not enough.
            EXPECT_TRUE(share->button->GetComponent<engine::UIBoxCollider>()->enabled());
        }
    }
    // The last case left the button visible, so selecting no car has to hide it.
    share->OnSelectCarItem(nullptr);
    EXPECT_FALSE(Shown());
}

// A tap before any selection only logs and opens no sheet. With a car selected, one tap hands over
// the text and link and queues one record.
TEST_F(ShareCarButtonTest, ATapSharesTheCarsLinkAndRecordsTheShareAtOnce) {
    share->onShareClick();
    EXPECT_TRUE(debugLog->Has("No car selected"));
    EXPECT_TRUE(platform::ShareSheet::shared().empty());

    checker->productConfigurations = {{"car_share", 0, 3}};
    share->OnSelectCarItem(Car("car_share", true));
    ASSERT_TRUE(Shown());
    GameData::Current()->SetLockWriting(true);   // records stay queued where the test reads them
    // The position in the queue is taken just before the tap, so that records queued earlier are
    // not counted.
    const std::size_t mark = GameData::Current()->ActionsQueuedSoFar();
    share->onShareClick();
    ASSERT_EQ(platform::ShareSheet::shared().size(), 1u);
    const auto& sent = platform::ShareSheet::shared().front();
    EXPECT_EQ(sent.text, "Help me get a FREE CAR, Download Now");
    const std::string prefix = ConfigFile::invitationPage() + "?data=";
    // Searching backwards from position 0 can match only at the start, so this checks that the
    // link begins with the page address. It also makes the substring below valid.
    ASSERT_EQ(sent.url.rfind(prefix, 0), 0u) << sent.url;
    const auto data = Base64Bytes::Decode(sent.url.substr(prefix.size()));
    ASSERT_TRUE(data);
    // The link carries the user, the car and the app's identifier in this order, separated by
    // semicolons and encoded as Base64.
    EXPECT_EQ(std::string(data->begin(), data->end()),
              ConfigFile::UserId() + ";car_share;" + GameConfig::bundleIdentifier());
    EXPECT_TRUE(debugLog->Has("Share is clicked"));
    // No frame has run since the tap, so the record cannot have come from a later callback.
    const std::size_t after = QueuedSince(*GameData::Current(), mark).size();
    EXPECT_EQ(after, 1u) << "recorded without waiting for the sheet";
}

} // namespace
