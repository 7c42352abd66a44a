// The profile guid and a new player's name, the e-mail gate in front of a screen, and the
// garage's name label with its refreshes.
#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "engine/Application.h"
#include "engine/Ref.h"
#include "engine/ui/UILabel.h"
#include "garage/GarageName.h"
#include "garage/SetupCarsList.h"
#include "platform/GamesPlatform.h"
#include "profile/ProfileNameEntry.h"
#include "rankings/RankingsFixture.h"
#include "startup/NetworkChecker.h"
#include "support/WebPump.h"
#include "ui/Message.h"

namespace {

// The checkers and the label are components driven by Frame() on the test's clock, and they share
// their state through preferences: "GUI" for the guid, "playerName" and "playerEmail". The
// platform starts signed out because both the name given and the e-mail gate depend on the
// sign-in. The name page answers with an empty Error, which means accepted.
class NameEmailTest : public RankingsFixture {
protected:
    void SetUp() override {
        RankingsFixture::SetUp();
        platform::GamesPlatform::ResetForTests();
        http.On(Path("update_name.jsp"), LoopbackReply::Ok(R"({"Error":""})"));
    }
    // The platform's sign-in and script are static, so they are reset here before another suite
    // can inherit them.
    void TearDown() override {
        platform::GamesPlatform::ResetForTests();
        RankingsFixture::TearDown();
    }
    // The object stays inactive until showNameCheck is set, so the component does not wake with
    // the wrong value. The frame of zero length then runs its start without moving the clock.
    EnterNameChecker* Checker(bool show = true) {
        auto* go = engine::GameObject::Create("Garage");
        go->SetActive(false);
        auto* checker = go->AddComponent<EnterNameChecker>();
        checker->showNameCheck = show;
        go->SetActive(true);
        Frame(0.0);
        return checker;
    }
    // Counts the message objects whose name contains the given part. One already marked for
    // destruction can still be found, so it is left out and a dialog that is closing does not
    // count as open.
    static int Dialogs(const std::string& part) {
        int n = 0;
        for (auto* m : engine::FindObjectsOfType<Message>())
            if (m->gameObject()->name().find(part) != std::string::npos && !m->gameObject()->destroyPending()) ++n;
        return n;
    }
};

TEST_F(NameEmailTest, ANewProfileGetsItsGuidOnceAndANameUnlessItHasOne) {
    EnterNameChecker* checker = Checker();
    const std::string guid = PlayerPrefsWrapper::GetString("GUI", "");
    // The form of a random (version 4) UUID: the third group begins with 4 and the fourth with 8,
    // 9, a or b.
    EXPECT_TRUE(std::regex_match(guid, std::regex("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}"))) << guid;
    checker->OnStart();
    EXPECT_EQ(PlayerPrefsWrapper::GetString("GUI", ""), guid) << "a second start keeps it";
    EXPECT_TRUE(checker->enabled()) << "no name yet";

    struct Case {
        const char* name;
        bool staysEnabled;
    };
    // The default "player" counts as no name, just as the empty text does, so the checker stays
    // enabled for both. A real name switches it off.
    for (const Case& c : {Case{"player", true}, Case{"", true}, Case{"Rider", false}}) {
        PlayerPrefsWrapper::SetString("playerName", c.name);
        EnterNameChecker* other = Checker();
        EXPECT_EQ(other->enabled(), c.staysEnabled) << c.name;
    }
    // A profile change in the garage runs the checker's start again: the new profile's guid.
    auto* garage = engine::GameObject::Create("GarageEvents")->AddComponent<GarageOnProfileChanged>();
    // With the key gone, the 36 characters found below (32 hex digits and 4 dashes) must come from
    // a guid made by the event.
    PlayerPrefsWrapper::DeleteKey("GUI");
    garage->OnUserDataChanged();
    EXPECT_EQ(PlayerPrefsWrapper::GetString("GUI", "").size(), 36u);
}

TEST_F(NameEmailTest, CheckNameGivesTheSignedInNameOrPlayerAndANumber) {
    EnterNameChecker* quiet = Checker(false);
    quiet->CheckName();
    EXPECT_EQ(PlayerPrefsWrapper::GetString("playerName", "none"), "none") << "only with showNameCheck";

    auto* label = engine::GameObject::Create("Label");
    auto* text = label->AddComponent<engine::UILabel>();
    label->AddComponent<GarageName>();
    Frame(0.0);
    EXPECT_EQ(text->text(), "<No Name>");
    EnterNameChecker* checker = Checker();
    // The number is random, so several draws are checked against the range 1000 to 999999.
    // substr(6) skips "player": "player1234" gives 1234. No frame runs between CheckName() and the
    // label check, so the label has to be told of the change and cannot wait for its timer.
    for (int i = 0; i < 20; ++i) {
        checker->CheckName();
        const std::string name = PlayerPrefsWrapper::GetString("playerName", "");
        ASSERT_TRUE(std::regex_match(name, std::regex("player[0-9]{4,6}"))) << name;
        const int n = std::stoi(name.substr(6));
        EXPECT_GE(n, 1000);
        EXPECT_LE(n, 999999);
        EXPECT_EQ(text->text(), name) << "the label follows";
    }
    // The generated name is also posted to the server. The request needs frames to go out, hence
    // the wait.
    ASSERT_TRUE(StepUntil(*clock, [&] { return !http.RequestsTo(Path("update_name.jsp")).empty(); }, 3000, 0.1));
    platform::GamesPlatform::Script sam;
    sam.name = "Signed Sam";
    platform::GamesPlatform::SetScript(sam);
    platform::GamesPlatform::SignInNow();
    // A stored "player" name with a number does not stick: after the sign-in the platform's name
    // replaces it.
    checker->CheckName();
    EXPECT_EQ(PlayerPrefsWrapper::GetString("playerName", ""), "Signed Sam");
    checker->OnOK("Typed");
    EXPECT_EQ(text->text(), "Typed");
}

TEST_F(NameEmailTest, TheLabelRefreshesTwoSecondsAfterASignInAndEverySixWhileOnline) {
    auto* label = engine::GameObject::Create("Label");
    auto* text = label->AddComponent<engine::UILabel>();
    auto* name = label->AddComponent<GarageName>();
    Frame(0.0);
    EXPECT_EQ(text->text(), "<No Name>");
    PlayerPrefsWrapper::SetString("playerName", "Later");
    NetworkChecker::SignInCallBack.Raise();
    // 19 frames make 1.9 s and the two that follow make 2.1 s. One step of slack on either side
    // keeps rounding in the summed time from deciding the result.
    for (int i = 0; i < 19; ++i) Frame(0.1);
    EXPECT_EQ(text->text(), "<No Name>") << "not before 2 s";
    for (int i = 0; i < 2; ++i) Frame(0.1);
    EXPECT_EQ(text->text(), "Later");
    // The periodic refresh every 6 s asks for a connection first.
    PlayerPrefsWrapper::SetString("playerName", "Periodic");
    engine::Application::SetInternetReachability(engine::NetworkReachability::NotReachable);
    // 6.5 s is longer than the interval, so a refresh falls due inside this loop wherever the
    // timer stood when it began.
    for (int i = 0; i < 65; ++i) Frame(0.1);
    EXPECT_EQ(text->text(), "Later") << "offline: no refresh";
    EXPECT_LT(name->elapsed, static_cast<float>(name->interval)) << "the interval starts again";
    engine::Application::SetInternetReachability(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
    // The offline attempt used up its turn, so the name is picked up when the interval next runs
    // out, again within 6.5 s.
    for (int i = 0; i < 65; ++i) Frame(0.1);
    EXPECT_EQ(text->text(), "Periodic");
}

TEST_F(NameEmailTest, TheEmailGateAsksForAValidAddressUnderItsOwnScreen) {
    // Makes a new screen the current one and hangs a gate below it. The gate needs that parent,
    // because its dialog is attached to the screen it belongs to.
    const auto gated = [this] {
        auto* screen = engine::GameObject::Create("GatedScreen");
        GuiManager::SetGui(screen, "");
        auto* holder = engine::GameObject::Create("Gate");
        holder->transform()->SetParent(screen->transform(), false);
        auto* gate = holder->AddComponent<EnterEmailChecker>();
        Frame(0.0);
        return gate;
    };
    // Signed out: the sign-in request (a screen of its own) instead of the e-mail dialog.
    engine::GameObject::Create("NetworkChecker")->AddComponent<NetworkChecker>();
    gated()->OnClick();
    Frame(0.0);
    EXPECT_EQ(Dialogs("EnterEmail"), 0);

    EnterEmailChecker* gate = gated();
    platform::GamesPlatform::SetScript({});
    platform::GamesPlatform::SignInNow();
    gate->OnClick();
    Frame(0.0);
    auto top = GuiManager::peek_gui("");
    ASSERT_TRUE(top && top->guiObj);
    EXPECT_EQ(top->name, "Messages/EnterEmail");
    EXPECT_EQ(top->parent.lock()->name, "GatedScreen") << "the dialog is in the screen tree";
    // Removed at once, so the counts below start from 0 and a later dialog can only be the one
    // asked for again.
    engine::DestroyImmediate(top->guiObj.get());

    // "a@b" has no dot after the @ and is refused. No dialog may be there after 0.9 s, one must be
    // after 1.2 s, and the address is not stored.
    gate->OnOK("a@b");
    for (int i = 0; i < 9; ++i) Frame(0.1);
    EXPECT_EQ(Dialogs("EnterEmail"), 0);
    for (int i = 0; i < 3; ++i) Frame(0.1);
    EXPECT_EQ(Dialogs("EnterEmail"), 1) << "an invalid address asks again after 1 s";
    EXPECT_EQ(PlayerPrefsWrapper::GetString("playerEmail", "none"), "none");

    gate->OnOK("a@b.io");
    EXPECT_EQ(PlayerPrefsWrapper::GetString("playerEmail", ""), "a@b.io") << "an empty command opens nothing";
    EXPECT_TRUE(engine::GameObject::Find("GatedScreen"));

    // A known address lets the player through at once, to the gate's screen.
    engine::Resources::RegisterTemplate("BehindTheGate", [] { return engine::GameObject::Create("BehindTheGate"); });
    // The command names the screen to open once the address is known. It was empty until now,
    // which is why the valid address above opened nothing.
    gate->command = "BehindTheGate";
    const engine::Ref<EnterEmailChecker> held = gate;   // the gated screen may go with the push
    gate->OnClick();
    Frame(0.0);
    // Both outcomes are fine: the gate went with its screen, which the Ref reports as null, or it
    // is still there but switched off.
    EXPECT_TRUE(!held || !held->enabled());
    EXPECT_EQ(GuiManager::peek_gui("")->name, "BehindTheGate");
}

} // namespace
