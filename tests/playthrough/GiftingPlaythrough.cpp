// Gifting from the garage as a returning player meets it: the entry on the row's second page
// opens the gift tab with its help popup; a car gift is bought with coins; a second player's
// gift reaches the entry's badge through the inbox, is accepted in the log and unlocks the car.
#include <gtest/gtest.h>

#include <csignal>
#include <nlohmann/json.hpp>
#include <string>

#include "GarageStartFixture.h"
#include "core/ConfigFile.h"
#include "devserver/HttpPost.h"
#include "devserver/InboxPeer.h"
#include "engine/KeyCode.h"
#include "engine/Transform.h"
#include "engine/ui/UIKeyNavigation.h"
#include "social/GiftingPage.h"
#include "social/InboxManager.h"
#include "ui/Translations.h"
#include "ui/GuiManager.h"
#include "ui/Message.h"
#include "ui/MessageButton.h"

namespace {

constexpr Rgb kBadgeInk{219, 66, 61};   // the theme's "bad" red as drawn
constexpr Rgb kAccentInk{242, 140, 25};

class GiftingPlaythrough : public GarageStartFixture {
protected:
    void BeforeStart() override {
        devserver.Kill(SIGTERM);
        ASSERT_TRUE(devserver.Start({ChildProcess::BuiltTool("devserver"), "--port", "0", "--room-port", "0", "--im-port",
                                     "0", "--data", data->File("devserver"), "--settings-out", serverSettingsFile}));
        ASSERT_FALSE(devserver.WaitForLine("inbox listening on 127.0.0.1:").empty());
    }

    static int StandInPort() {
        const std::string url = ConfigFile::InAppVerificationServer();   // http://127.0.0.1:PORT/...
        const auto colon = url.find(':', url.find("//"));
        return colon == std::string::npos ? 0 : std::stoi(url.substr(colon + 1));
    }
    // A second player's plain post to the stand-in.
    static nlohmann::json Post(const std::string& path, const std::string& user,
                               std::vector<std::pair<std::string, std::string>> fields) {
        fields.insert(fields.begin(), {{"userID", user}, {"bundle", "com.tavrosk.brimhalt"}, {"accessToken", "t-" + user}});
        const auto reply = HttpPost(StandInPort(), path, FormEncode(fields));
        EXPECT_TRUE(reply && reply->status == 200) << path;
        return nlohmann::json::parse(reply ? reply->body : "", nullptr, false);
    }

    static bool ShownWith(const std::string& name, const std::string& text) { return Shown(name) && LabelText(name) == text; }
    static std::string Under(const std::string& parent, const std::string& child) {
        engine::GameObject* go = Live(parent);
        engine::Transform* t = go ? go->transform()->Find(child) : nullptr;
        return t && t->gameObject()->activeInHierarchy() ? LabelText(t->gameObject()) : "<hidden>";
    }
    static bool ChildShown(const std::string& parent, const std::string& child) {
        engine::GameObject* go = Live(parent);
        engine::Transform* t = go ? go->transform()->Find(child) : nullptr;
        return t && t->gameObject()->activeInHierarchy();
    }

    // A part of a log row (row 0 is the list's spare; row 1 shows the newest gift).
    static engine::GameObject* RowPart(const std::string& row, const std::string& part) {
        engine::GameObject* go = Live(row);
        engine::Transform* t = go ? go->transform()->Find(part) : nullptr;
        return t && t->gameObject()->activeInHierarchy() ? t->gameObject() : nullptr;
    }

    void OpenGiftingPage() {
        for (int i = 0; i < 4 && !Shown("ShowGiftingPage"); ++i) {
            ASSERT_TRUE(ClickObject("NextEntriesButton"));
            RunSeconds(0.3);
        }
        ASSERT_TRUE(ClickObject("ShowGiftingPage"));
        ASSERT_TRUE(StepUntil([] { return Shown("GiftingScreen"); }, 5.0));
        RunSeconds(0.5);
    }

    void Shot(const engine::Picture& p, const std::string& name) { KeepShot(p, "BRIMHALT_GIFT_SHOT", "/tmp/gift_" + name + ".png"); }
};

TEST_F(GiftingPlaythrough, AGiftIsBoughtReceivedThroughTheInboxAndAccepted) {
    // The first opening: the gift tab with its help popup over it.
    OpenGiftingPage();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(StepUntil([] { return Shown("GiftHelpClose"); }, 3.0));
    const engine::Picture help = Frame();
    Shot(help, "help");
    EXPECT_TRUE(RectHasInk(help, *ObjectRect("GiftHelpClose"), kAccentInk));
    ASSERT_TRUE(ClickObject("GiftHelpClose"));
    RunSeconds(0.5);
    ASSERT_FALSE(Shown("GiftHelp"));
    ASSERT_TRUE(Shown("Gift_jetfire"));
    EXPECT_FALSE(Shown("GiftLog"));
    // The price list came with the store: the car's tile shows its lock and coin price.
    ASSERT_TRUE(StepUntil([] { return Under("Gift_jetfire", "BuyCoins/lable") == "300"; }, 10.0));
    EXPECT_TRUE(ChildShown("Gift_jetfire", "Lock"));
    EXPECT_FALSE(ChildShown("Gift_jetfire", "Count"));
    const engine::Picture tab = Frame();
    Shot(tab, "tab");
    ExpectGolden(tab, "tests/playthrough/golden/gift_tab.png");

    // A car not held: the buy dialog, bought with coins; the refetch shows the held count.
    ASSERT_TRUE(ClickObject("Gift_jetfire"));
    ASSERT_TRUE(StepUntil([] { return Shown("BuyWithCoins"); }, 5.0));
    RunSeconds(0.5);
    EXPECT_EQ(Under("BuyWithCoins", "price"), "300");
    EXPECT_EQ(Under("BuyWithGems", "price"), "30");
    const engine::Picture dialog = Frame();
    Shot(dialog, "buy");
    ExpectGolden(dialog, "tests/playthrough/golden/buy_gift.png");
    ASSERT_TRUE(ClickObject("BuyWithCoins"));
    ASSERT_TRUE(StepUntil([] {
        return GuiManager::lastMsg && GuiManager::lastMsg->name().find("PurchaseSuccessful") != std::string::npos;
    }, 20.0));
    auto* success = GuiManager::lastMsg->GetComponent<Message>();
    ASSERT_TRUE(success && !success->Buttons.empty());
    ClickOn(success->Buttons.at(0)->gameObject());
    ASSERT_TRUE(StepUntil([] { return Under("Gift_jetfire", "Count") == "1"; }, 10.0));
    EXPECT_FALSE(ChildShown("Gift_jetfire", "Lock"));
    Shot(Frame(), "bought");

    // Escape back to the garage; a second player's gift reaches the entry's badge.
    Press(engine::KeyCode::Escape);
    ASSERT_TRUE(StepUntil([] { return !Shown("GiftingScreen"); }, 3.0));
    EXPECT_FALSE(ObjectRect("Gift_jetfire"));   // hidden, the page neither draws nor takes a press
    EXPECT_FALSE(ChildShown("ShowGiftingPage", "GiftsBadge"));
    EXPECT_TRUE(StepUntil([] { return LabelText("CoinsCount") == "200"; }, 10.0)) << LabelText("CoinsCount");
    const std::string me = ConfigFile::UserId();
    ASSERT_FALSE(me.empty());
    ASSERT_EQ(Post("/BrimhaltIAP/buy_with_vm.jsp", "ann",
                   {{"productID", "jqs_giftitem_jetfire"}, {"products", R"(["jetfire"])"}, {"vmType", "coins"}})["error"],
              "");
    ASSERT_EQ(Post("/BrimhaltStore/gift_send.jsp", "ann",
                   {{"productID", "jetfire"}, {"to", me}, {"message", ""}, {"fromName", "Ann"}, {"toName", "Me"}})["error"],
              "");
    ASSERT_TRUE(StepUntil([] { return Under("ShowGiftingPage", "GiftsBadge/notif_label") == "1"; }, 15.0));
    RunSeconds(0.5);
    const engine::Picture garage = Frame();
    Shot(garage, "badge");
    EXPECT_TRUE(RectHasInk(garage, *ObjectRect("GiftsBadge"), kBadgeInk));

    // Opened again with a pending gift: the log tab; the gift tab by mouse, back by keys.
    ASSERT_TRUE(ClickObject("ShowGiftingPage"));
    ASSERT_TRUE(StepUntil([] { return Shown("GiftingScreen") && Shown("GiftLog"); }, 5.0));
    EXPECT_FALSE(Shown("GiftHelp"));
    ASSERT_TRUE(ClickObject("GiftTab"));
    RunSeconds(0.3);
    ASSERT_FALSE(Shown("GiftLog"));
    for (int i = 0; i < 12 && engine::UIKeyNavigation::selected() != Live("LogTab"); ++i) Press(engine::KeyCode::Tab);
    ASSERT_EQ(engine::UIKeyNavigation::selected(), Live("LogTab"));
    Press(engine::KeyCode::Return);
    ASSERT_TRUE(StepUntil([] { return Shown("GiftLog") && RowPart("GiftRow1", "AcceptButton"); }, 3.0));
    RunSeconds(0.5);
    EXPECT_EQ(Under("LogTab", "LogBadge/notif_label"), "1");
    EXPECT_EQ(LabelText(RowPart("GiftRow1", "Name")), "Ann");
    EXPECT_TRUE(RowPart("GiftRow1", "RefuseButton"));
    EXPECT_FALSE(RowPart("GiftRow2", "AcceptButton"));   // the player's own purchase is no gift
    const engine::Picture log = Frame();
    Shot(log, "log");
    ExpectGolden(log, "tests/playthrough/golden/gift_log.png");

    // Accepted: the buttons and both badges go; the garage's lock panel offers the gift.
    ClickOn(RowPart("GiftRow1", "AcceptButton"));
    ASSERT_TRUE(StepUntil([] { return !RowPart("GiftRow1", "AcceptButton") && !ChildShown("LogTab", "LogBadge"); }, 10.0));
    ASSERT_TRUE(StepUntil([] { return GuiManager::lastMsg && GuiManager::lastMsg->GetComponent<Message>(); }, 5.0));
    Shot(Frame(), "accepted");
    auto* received = GuiManager::lastMsg->GetComponent<Message>();
    ASSERT_FALSE(received->Buttons.empty());
    ClickOn(received->Buttons.at(0)->gameObject());
    ASSERT_TRUE(StepUntil([] { return !GuiManager::lastMsg; }, 5.0));
    ASSERT_TRUE(ClickObject("GiftingBack"));
    ASSERT_TRUE(StepUntil([] { return !Shown("GiftingScreen"); }, 3.0));
    EXPECT_FALSE(ChildShown("ShowGiftingPage", "GiftsBadge"));
    Shot(Frame(), "back");
    for (int i = 0; i < 10 && LabelText("CarName") != "Jetfire"; ++i) {
        ASSERT_TRUE(ClickObject("NextCarButton"));
        RunSeconds(0.6);
    }
    ASSERT_EQ(LabelText("CarName"), "Jetfire");
    ASSERT_TRUE(StepUntil([] { return Shown("GiftButton"); }, 10.0));
    RunSeconds(1.5);
    const engine::Picture claim = Frame();
    Shot(claim, "claim");
    EXPECT_TRUE(RectHasInk(claim, *ObjectRect("GiftButton"), kAccentInk));
    EXPECT_FALSE(Shown("CustomizePanel"));
}

TEST_F(GiftingPlaythrough, AHeldGiftGoesToAFriendChosenFromTheRows) {
    // Ann, a friend made earlier on the stand-in's inbox, is online.
    const std::string me = ConfigFile::UserId();
    const auto ports = ConfigFile::IMPorts();
    ASSERT_FALSE(ports.empty());
    RawPeer ann(std::stoi(ports.front()), "ann", "Ann");
    ASSERT_TRUE(ann.WaitFor("IMWelcome"));
    ann.Send(R"(IMRequestFriendStatus:{"friendID":")" + me + R"(","status":1})");
    ASSERT_TRUE(StepUntil([&] { return InboxManager::Current() && InboxManager::Current()->GetFriendById("ann"); }, 10.0));
    InboxManager::Current()->AcceptFriendRequest("ann");
    ASSERT_TRUE(StepUntil([&] { auto f = InboxManager::Current()->GetFriendById("ann"); return f && f->isFriend(); }, 10.0));

    // In Spanish, by keys: Tab to the entry on the row's second page, Space opens it.
    Translations::SwitchLanguageTo(LanguageCode::ES);
    for (int i = 0; i < 4 && !Shown("ShowGiftingPage"); ++i) {
        ASSERT_TRUE(ClickObject("NextEntriesButton"));
        RunSeconds(0.3);
    }
    for (int i = 0; i < 40 && engine::UIKeyNavigation::selected() != Live("ShowGiftingPage"); ++i) Press(engine::KeyCode::Tab);
    ASSERT_EQ(engine::UIKeyNavigation::selected(), Live("ShowGiftingPage"));
    Press(engine::KeyCode::Space);
    ASSERT_TRUE(StepUntil([] { return Shown("GiftingScreen"); }, 5.0));
    // The first opening's help, then a style bought with gems.
    ASSERT_TRUE(StepUntil([] { return Shown("GiftHelpClose"); }, 3.0));
    Shot(Frame(), "help_es");
    Press(engine::KeyCode::Escape);   // the help's back key closes the help alone
    RunSeconds(0.3);
    ASSERT_FALSE(Shown("GiftHelp"));
    ASSERT_TRUE(Shown("GiftingScreen"));
    ASSERT_TRUE(ClickObject("NosCategory"));
    RunSeconds(0.3);
    EXPECT_TRUE(Shown("NosGifts"));
    Shot(Frame(), "nos_es");
    ASSERT_TRUE(ClickObject("PropsCategory"));
    RunSeconds(0.5);
    ASSERT_TRUE(Shown("Gift_jetfirecombostyle1"));
    Shot(Frame(), "styles_es");
    ASSERT_TRUE(ClickObject("Gift_jetfirecombostyle1"));
    ASSERT_TRUE(StepUntil([] { return Shown("BuyWithGems"); }, 5.0));
    RunSeconds(0.3);
    ASSERT_TRUE(ClickObject("BuyWithGems"));
    ASSERT_TRUE(StepUntil([] {
        return GuiManager::lastMsg && GuiManager::lastMsg->name().find("PurchaseSuccessful") != std::string::npos;
    }, 20.0));
    auto* success = GuiManager::lastMsg->GetComponent<Message>();
    ASSERT_TRUE(success && !success->Buttons.empty());
    ClickOn(success->Buttons.at(0)->gameObject());
    ASSERT_TRUE(StepUntil([] { return Under("Gift_jetfirecombostyle1", "Count") == "1"; }, 10.0));

    // Held: a click shows the friend rows; Ann's gift button and the confirmation send it.
    ASSERT_TRUE(ClickObject("Gift_jetfirecombostyle1"));
    ASSERT_TRUE(StepUntil([] { return Shown("GiftFriends") && RowPart("FriendRow1", "GiveButton"); }, 5.0));
    EXPECT_FALSE(Shown("PropsGifts"));
    EXPECT_EQ(LabelText(RowPart("FriendRow1", "Name")), "Ann");
    EXPECT_FALSE(RowPart("FriendRow2", "GiveButton"));
    RunSeconds(1.0);
    Shot(Frame(), "friends_es");
    ClickOn(RowPart("FriendRow1", "GiveButton"));
    ASSERT_TRUE(StepUntil([] { return GuiManager::lastMsg && GuiManager::lastMsg->GetComponent<Message>(); }, 5.0));
    Shot(Frame(), "confirm_es");
    auto* confirm = GuiManager::lastMsg->GetComponent<Message>();
    ASSERT_FALSE(confirm->Buttons.empty());
    ClickOn(confirm->Buttons.at(0)->gameObject());
    ASSERT_TRUE(ann.WaitFor("IMNewGiftReceivedNotification"));
    ASSERT_TRUE(StepUntil([] { return Shown("CarGifts") && !Shown("GiftFriends"); }, 10.0));

    // The log lists the sent gift, pending and without answer buttons; in Arabic too.
    ASSERT_TRUE(StepUntil([] { return GuiManager::lastMsg && GuiManager::lastMsg->GetComponent<Message>(); }, 5.0));
    ClickOn(GuiManager::lastMsg->GetComponent<Message>()->Buttons.at(0)->gameObject());
    ASSERT_TRUE(ClickObject("LogTab"));
    ASSERT_TRUE(StepUntil([] { return Shown("GiftLog") && RowPart("GiftRow1", "Name"); }, 5.0));
    EXPECT_EQ(LabelText(RowPart("GiftRow1", "Name")), "Ann");
    EXPECT_FALSE(RowPart("GiftRow1", "AcceptButton"));
    Translations::SwitchLanguageTo(LanguageCode::AR);
    RunSeconds(0.5);
    Shot(Frame(), "log_ar");
    ASSERT_TRUE(ClickObject("GiftTab"));
    RunSeconds(0.5);
    Shot(Frame(), "tab_ar");
    Translations::SwitchLanguageTo(LanguageCode::EN);
    for (const char* key : {"Gifts", "Give", "Log", "Cars", "NOS", "Styles", "Accept", "Refuse", "Buy a gift", "Gifting",
                            "GiftHelpBuy", "GiftHelpGive", "GiftHelpLog", "No NOS gifts yet", "Choose a friend",
                            "No friends yet", "No gifts yet", "Country"})
        for (LanguageCode code : {LanguageCode::EN, LanguageCode::AR, LanguageCode::ES})
            EXPECT_FALSE(Translations::Get(key, code).empty()) << key;
}

} // namespace
