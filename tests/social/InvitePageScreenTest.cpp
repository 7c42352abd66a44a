// The inbox's invite page on a small object tree: its tabs and panels (the last chosen tab
// comes back when the page is shown again), the links (the built-in pages or the server's
// "ShareURL", one id per page), WhatsApp missing, the login's answers, the friends' filter,
// and every answer of the share sheet recorded under the page's id and uploaded.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "core/ConfigFile.h"
#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/Transform.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UILabel.h"
#include "platform/ShareSheet.h"
#include "platform/SocialNetwork.h"
#include "profile/UploadSupport.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/UITexture.h"
#include "social/FacebookInviteUI.h"
#include "social/FacebookManager.h"
#include "social/InvitePage.h"
#include "social/ShareButton.h"
#include "ui/UIInputDynamic.h"

namespace {

using engine::GameObject;
using platform::ShareSheet;
using platform::SocialNetwork;

// Serves both as the name the dialog's template is registered under and as the object name by
// which the opened dialog is counted.
constexpr const char* kNoWhatsapp = "Messages/Whatsapp not found";

// Marks the dialogs the test's template makes.
class DialogMark : public engine::Behaviour {};

// A tab button of the page: pressing it tells the page which tab it is.
GameObject* TabButton(GameObject* page, const std::string& name, const std::string& function) {
    GameObject* go = GameObject::Create(name);
    go->transform()->SetParent(page->transform());
    // Every tab has two looks, the plain one and "texture_d" for the chosen tab. The page switches
    // between them, and Chosen finds them by these names.
    for (const char* look : {"texture", "texture_d"}) GameObject::Create(look)->transform()->SetParent(go->transform());
    auto* send = go->AddComponent<engine::UIButtonMessage>();
    send->target = page;
    // The page's method is given as a string, so the compiler does not check it. A renamed method
    // would show up only when the tab is pressed.
    send->functionName = function;
    return go;
}

// Makes a panel that starts hidden, so a panel found active later was switched on by the page.
GameObject* Child(GameObject* parent, const std::string& name) {
    GameObject* go = GameObject::Create(name);
    go->transform()->SetParent(parent->transform());
    go->SetActive(false);
    return go;
}

class InvitePageScreen : public uploadtest::UploadFixture {
protected:
    // The share sheet, the social network and both link addresses are static, so they are reset
    // before each test. Empty addresses make the page and the button fall back to their built-in
    // links.
    void SetUp() override {
        UploadFixture::SetUp();
        ShareSheet::ResetForTests();
        SocialNetwork::ResetForTests();
        InvitePage::url.clear();
        ShareButton::url.clear();
        Answer(LoopbackReply::Ok(uploadtest::GoodReply()));
        holder = GameObject::Create("Pages");
        // The holder is inactive before the page is made under it. The page therefore starts at
        // the first Show(true), when its fields have been filled.
        holder->SetActive(false);
        page = MakePage(holder);
    }
    void TearDown() override {
        InvitePage::url.clear();
        ShareButton::url.clear();
        ShareSheet::ResetForTests();
        SocialNetwork::ResetForTests();
        UploadFixture::TearDown();
    }

    // Builds a page with its three detail panels, the friends' list, the search field and four
    // tabs. Only the social tab is also stored on the page, which needs it for the first showing.
    // The others reach the page through their messages alone. Under an active holder the page is
    // live at once, so fields set afterwards must be in place before the next frame.
    InvitePage* MakePage(GameObject* parent) {
        GameObject* go = GameObject::Create("InvitePage");
        go->transform()->SetParent(parent->transform());
        auto* p = go->AddComponent<InvitePage>();
        p->facebookConnectPage = Child(go, "Connect");
        p->whatsupDetail = Child(go, "Whatsapp");
        p->shareDetail = Child(go, "Share");
        GameObject* list = Child(go, "List");
        p->facebookInvitePage = list->AddComponent<FacebookInviteUI>();
        GameObject* search = GameObject::Create("Search");
        search->transform()->SetParent(go->transform());
        p->searchFriendsLabel = search->AddComponent<UIInputDynamic>();
        p->fbButton = TabButton(go, "fb", "facebookButtonClicked");
        TabButton(go, "whatsapp", "whatsupButtonClicked");
        TabButton(go, "email", "emailsButtonClicked");
        TabButton(go, "share", "shareButtonClicked");
        return p;
    }
    // The result of Find is used without a check, so the name must be one of the tabs made in
    // MakePage.
    GameObject* Tab(const std::string& name) const { return page->transform()->Find(name)->gameObject(); }
    // Both looks have to agree: "texture_d" on and "texture" off. A tab caught half switched
    // counts as not chosen.
    static bool Chosen(GameObject* tab) {
        return tab->transform()->Find("texture_d")->gameObject()->activeSelf() && !tab->transform()->Find("texture")->gameObject()->activeSelf();
    }
    // connect, WhatsApp, share, list.
    std::vector<bool> Panels() const {
        return {page->facebookConnectPage->activeSelf(), page->whatsupDetail->activeSelf(), page->shareDetail->activeSelf(),
                page->facebookInvitePage->gameObject()->activeSelf()};
    }
    // Switches the whole holder, as the inbox does when it opens or closes, then runs one frame so
    // the page can react.
    void Show(bool shown) {
        holder->SetActive(shown);
        Frames(1);
    }
    // Takes the same way as a real click: the tab's UIButtonMessage receives OnClick and calls the
    // named method on the page.
    void Press(const std::string& tab) { Tab(tab)->SendMessage("OnClick"); }
    // A session of the local social network, read on the next frame.
    void LogIn() {
        const std::string folder = engine::Application::persistentDataPath();
        // The stream is a temporary, so the file is written and closed at the end of this
        // statement, before Init reads it.
        std::ofstream(folder + "/" + SocialNetwork::kSessionFile) << R"({"id":"fb-1","name":"Driver","token":"t"})";
        SocialNetwork::Configure({server.Url("/social/"), folder, {}, {}});
        SocialNetwork::Init({}, {});
        Frames(2);
        // A failed assertion here returns from this helper only; the calling test goes on.
        ASSERT_TRUE(SocialNetwork::IsLoggedIn());
    }
    // Joins the bodies and parts of all uploads received so far, so a text can be looked for
    // without knowing which upload or part carries it.
    std::string JournalText() {
        std::string all;
        for (const auto& r : server.RequestsTo(PostPath())) {
            all += r.body;
            for (const auto& part : r.parts) all += part.data;
        }
        return all;
    }

    GameObject* holder = nullptr;
    InvitePage* page = nullptr;
};

TEST_F(InvitePageScreen, TheFirstShowingIsTheSocialTabAndTheLastChosenTabComesBack) {
    Show(true);
    EXPECT_TRUE(Chosen(Tab("fb")));
    EXPECT_EQ(Panels(), (std::vector<bool>{true, false, false, false})) << "not logged in: the login panel";

    Press("whatsapp");
    EXPECT_TRUE(Chosen(Tab("whatsapp")));
    EXPECT_FALSE(Chosen(Tab("fb")));
    EXPECT_EQ(Panels(), (std::vector<bool>{false, true, false, false}));
    // Hiding and showing again must not fall back to the first showing's choice. The page returns
    // to the button it remembers as last clicked.
    Show(false);
    Show(true);
    EXPECT_TRUE(Chosen(Tab("whatsapp"))) << "the inbox shown again keeps the tab";
    EXPECT_EQ(Panels(), (std::vector<bool>{false, true, false, false}));

    Press("share");
    EXPECT_EQ(Panels(), (std::vector<bool>{false, false, true, false}));
    // The e-mail tab only remembers itself: the looks and the panels stay.
    Press("email");
    EXPECT_EQ(page->lastButtonClicked.get(), Tab("email"));
    EXPECT_TRUE(Chosen(Tab("share")));
    EXPECT_EQ(Panels(), (std::vector<bool>{false, false, true, false}));

    // Pressing the social tab again now has another result: with a session it opens the invite
    // list in place of the login panel.
    LogIn();
    Press("fb");
    EXPECT_EQ(Panels(), (std::vector<bool>{false, false, false, true})) << "logged in: the invite list";
}

TEST_F(InvitePageScreen, TheLinksAreTheBuiltInPagesOrTheServersAndEachPageKeepsOneId) {
    Show(true);
    // The id has the usual UUID form of 32 lower-case hex digits in groups of 8, 4, 4, 4 and 12.
    // The four dashes bring it to 36 characters and fall at positions 8, 13, 18 and 23.
    ASSERT_EQ(page->guid.size(), 36u);
    EXPECT_EQ(page->guid.find_first_not_of("0123456789abcdef-"), std::string::npos) << page->guid;
    for (std::size_t dash : {8u, 13u, 18u, 23u}) EXPECT_EQ(page->guid[dash], '-');

    page->generalShareClicked();
    const std::string builtIn = ConfigFile::InAppVerificationServer() + "brimhaltinvitation.jsp?linkId=";
    EXPECT_EQ(ShareSheet::Current().url, builtIn + page->guid);
    EXPECT_EQ(ShareSheet::Current().text, "Hey ... Play brimhalt");
    // Cancelling closes the sheet, so the next share is the one Current returns.
    ShareSheet::Choose("Cancel");
    page->emailShareClicked();
    EXPECT_EQ(ShareSheet::Current().emailSubject, "Play Brimhalt");
    EXPECT_EQ(ShareSheet::Current().text,
              "<html><body><a href=\"" + builtIn + page->guid + "\">Download and play Brimhalt</a></body></html>")
        << "the same id on the second share";
    ShareSheet::Choose("Cancel");

    auto* button = GameObject::Create("Button")->AddComponent<ShareButton>();
    button->OnClick();
    // The button's built-in page ends in .php, the invite page's in .jsp, and the button carries
    // an id of its own.
    EXPECT_EQ(ShareSheet::Current().url, ConfigFile::InAppVerificationServer() + "brimhaltinvitation.php?linkId=" + button->guid);
    ShareSheet::Choose("Cancel");

    // The server's address replaces both; a new page makes a new id.
    InvitePage::url = ShareButton::url = "https://share.example/i?linkId=";
    InvitePage* other = MakePage(holder);
    // The holder is already active, so one frame is enough for the new page to have its id.
    Frames(1);
    EXPECT_NE(other->guid, page->guid);
    other->generalShareClicked();
    EXPECT_EQ(ShareSheet::Current().url, "https://share.example/i?linkId=" + other->guid);
    ShareSheet::Choose("Cancel");
    button->OnClick();
    // Only the address in front has changed. The button made its id before that and keeps it.
    EXPECT_EQ(ShareSheet::Current().url, "https://share.example/i?linkId=" + button->guid);
}

TEST_F(InvitePageScreen, WhatsappMissingOpensItsDialogAndSharesNothing) {
    // The template's own object is called "Template". The opened dialog has to carry the resource
    // name, which is how the count below tells it from the template.
    engine::Resources::RegisterTemplate(kNoWhatsapp, [] {
        GameObject* go = GameObject::Create("Template");
        go->AddComponent<DialogMark>();
        return go;
    });
    Show(true);
    page->whatsupShareClicked();
    EXPECT_FALSE(ShareSheet::IsShown());
    EXPECT_TRUE(ShareSheet::shared().empty());
    int shown = 0;
    for (auto* mark : engine::FindObjectsOfType<DialogMark>()) shown += mark->gameObject()->name() == kNoWhatsapp ? 1 : 0;
    EXPECT_EQ(shown, 1) << "its dialog opens";
    EXPECT_EQ(log.CountContaining("whatsup share clicked"), 1u);

    // With the app installed the same call shares at once. No target is chosen from the sheet,
    // because the content names its app.
    ShareSheet::SetInstalledApps({InvitePage::kWhatsappApp});
    page->whatsupShareClicked();
    ASSERT_EQ(ShareSheet::shared().size(), 1u);
    const platform::ShareContent sent = ShareSheet::shared().back();
    EXPECT_EQ(sent.app, InvitePage::kWhatsappApp) << "to that app alone";
    EXPECT_EQ(sent.url, page->Link());
    EXPECT_TRUE(sent.text.empty()) << "the link is all that is sent";
    // The result comes back to the page on a later frame, so the log is read only after two have
    // run.
    Frames(2);
    EXPECT_EQ(log.CountContaining("Share result: Shared, selected app: com.whatsapp"), 1u);
}

TEST_F(InvitePageScreen, EveryAnswerOfTheSheetRecordsTheShareUnderThePagesIdAndUploads) {
    Show(true);
    struct Case {
        const char* target;
        const char* logged;
    };
    const std::vector<Case> cases = {{"Mail", "Share result: Shared, selected app: Mail"},
                                     {"Cancel", "Share result: NotShared, selected app: "}};
    // A running total over all answers. Cancelling counts as well, so both cases raise it.
    int uploads = 0;
    for (const Case& c : cases) {
        page->generalShareClicked();
        ShareSheet::Choose(c.target);
        Frames(2);
        EXPECT_EQ(log.CountContaining(c.logged), 1u) << c.target;
        ++uploads;
        // Waits for the request to arrive and also for the "uploader" object to go, so the next
        // share does not begin while the last upload is still running.
        ASSERT_TRUE(Until([&] { return server.Count(PostPath()) == uploads && !Exists("uploader"); })) << c.target << ": an upload";
    }
    EXPECT_NE(JournalText().find(page->guid), std::string::npos) << "the share goes up under the page's id";
    // The page's own callback does the same.
    page->FinishedSharing(platform::ShareResultState::Unknown, "");
    EXPECT_EQ(log.CountContaining("Share result: Unknown, selected app: "), 1u);
    ++uploads;
    EXPECT_TRUE(Until([&] { return server.Count(PostPath()) == uploads && !Exists("uploader"); }));
}

TEST_F(InvitePageScreen, TheLoginsAnswersAndTheFriendsFilter) {
    Show(true);
    // The values are the error text, the raw answer and the cancelled flag. An error or a cancel
    // is only logged and leaves the panels as they were.
    page->onFacebookLogin({"no network", "", false});
    EXPECT_EQ(log.CountContaining("Error Response:\nno network"), 1u);
    page->onFacebookLogin({"", "", true});
    EXPECT_EQ(log.CountContaining("Login cancelled by Player"), 1u);
    EXPECT_EQ(Panels(), (std::vector<bool>{true, false, false, false})) << "the login panel stays";
    LogIn();
    // The session exists before this answer is delivered, so the page can move from the login
    // panel to the list.
    page->onFacebookLogin({"", "{}", false});
    EXPECT_EQ(Panels(), (std::vector<bool>{false, false, false, true}));

    FacebookInviteUI& list = *page->facebookInvitePage;
    // Six rows for four friends, so there are spare rows, and the filter has to leave them hidden.
    for (int k = 0; k < 6; ++k) {
        GameObject* go = Child(list.gameObject(), "Row" + std::to_string(k));
        auto* row = go->AddComponent<FacebookFriendItemUI>();
        row->name = GameObject::Create("Name")->AddComponent<engine::UILabel>();
        list.friendsUI.emplace_back(row);
    }
    // The second friend has no name and is never listed, which is why even an empty filter shows
    // three of the four.
    list.invitableFriends = {MakeFacebookFriend("1", "Samir Haddad"), MakeFacebookFriend("2", ""), MakeFacebookFriend("3", "Lina SAMI"),
                             MakeFacebookFriend("4", "Omar")};
    struct Case {
        const char* typed;
        const char* logged;
        std::vector<std::string> names;
    };
    // Case is ignored on both sides. "SAM" is lowered to "sam", which is found in "Samir Haddad"
    // and in "Lina SAMI".
    const std::vector<Case> cases = {{"SAM", "searchTextChanged : sam", {"Samir Haddad", "Lina SAMI"}},
                                     {"", "searchTextChanged : ", {"Samir Haddad", "Lina SAMI", "Omar"}},
                                     {"zz", "searchTextChanged : zz", {}}};
    for (const Case& c : cases) {
        // Omar is selected again before each case, so each change of the text is seen to clear the
        // selection.
        list.selectedFriends = {list.invitableFriends[3]};
        page->searchFriendsLabel->SetText(c.typed);
        page->searchTextChanged();
        EXPECT_TRUE(list.selectedFriends.empty()) << c.typed;
        // A minimum and not an exact count, because the message for the empty text is also the
        // start of the others: by then the "sam" entry matches it too.
        EXPECT_GE(log.CountContaining(c.logged), 1u) << c.typed;
        std::vector<std::string> names;
        for (const auto& row : list.friendsUI)
            if (row->gameObject()->activeSelf()) names.push_back(row->name->text());
        EXPECT_EQ(names, c.names) << c.typed;
    }
    page->facebookLogout();
    EXPECT_FALSE(SocialNetwork::IsLoggedIn());
    // Logging out ends the session and closes the friends' list as well.
    EXPECT_FALSE(list.gameObject()->activeSelf());
}

TEST_F(InvitePageScreen, ThePlayersPhotoIsLookedForEverySecondWhileThePageIsShown) {
    auto* face = GameObject::Create("Face")->AddComponent<engine::UITexture>();
    face->transform()->SetParent(page->transform());
    page->facebookFace = face;
    auto* client = GameObject::Create("FacebookManager")->AddComponent<FacebookManager>();
    client->Me = MakeFacebookFriend("fb-1", "Driver");
    // The first look happens on showing, when the player is known but has no photo yet.
    Show(true);
    EXPECT_FALSE(face->gameObject()->activeSelf()) << "hidden until the photo comes";
    client->Me->photoTexture = std::make_shared<engine::Texture2D>(4, 4);
    // The photo is there from now on, but only 0.5 seconds have passed since the first look. The
    // two frames after it bring the time to 1.5 seconds, past the second look.
    Frames(1, 0.5);
    EXPECT_FALSE(face->gameObject()->activeSelf()) << "the next look is a second after the last";
    Frames(2, 0.5);
    ASSERT_TRUE(face->gameObject()->activeSelf());
    EXPECT_EQ(face->mainTexture(), client->Me->photoTexture);

    // A page hidden before the photo came looks no more.
    auto* other = GameObject::Create("Face2")->AddComponent<engine::UITexture>();
    // The holder is still shown, so this page starts looking at once. The photo is taken away
    // before its first frame, so that look finds nothing.
    InvitePage* second = MakePage(holder);
    other->transform()->SetParent(second->transform());
    second->facebookFace = other;
    client->Me->photoTexture.reset();
    Frames(1);
    Show(false);
    client->Me->photoTexture = std::make_shared<engine::Texture2D>(4, 4);
    Show(true);
    // Two seconds with the photo available would cover two looks. The face stays hidden because
    // hiding the page ended the search and showing it again does not restart it.
    Frames(4, 0.5);
    EXPECT_FALSE(other->gameObject()->activeSelf());
}

} // namespace
