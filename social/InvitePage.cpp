/*
 * Turns button messages into tab switches and shares of one invitation link. The tab handlers
 * mostly go through ChooseTab, which remembers the button in lastButtonClicked, so that
 * OnActivated can press the same tab again when the page reopens. The share handlers each fill a
 * ShareContent and hand it to Share, which records the answer under guid. OnStart fills an empty
 * guid, so it has to run before a link is built. Login and photo arrive later, through a callback
 * and a polling routine.
 */
#include "social/InvitePage.h"

#include <algorithm>
#include <cctype>
#include <memory>

#include "core/ConfigFile.h"
#include "core/Debug.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/render/Material.h"
#include "engine/ui/UITexture.h"
#include "platform/ShareSheet.h"
#include "social/FacebookInviteUI.h"
#include "social/FacebookManager.h"
#include "social/InboxUIHandler.h"
#include "social/ShareButton.h"
#include "ui/GuiManager.h"
#include "ui/UIInputDynamic.h"

namespace {

// Seconds between two looks for the profile photo in WaitForPhoto.
constexpr float kPhotoWait = 1.0f;
constexpr const char* kGeneralText = "Hey ... Play brimhalt";
constexpr const char* kEmailSubject = "Play Brimhalt";

// Leaves an object alone when it is already in the wanted state, so choosing the same tab twice
// doesn't activate its panel a second time. A null object is skipped.
void Shown(engine::GameObject* go, bool shown) {
    if (go && go->activeSelf() != shown) go->SetActive(shown);
}

// A tab button's two looks: "texture" normal, "texture_d" chosen.
void TabLook(engine::GameObject* button, bool chosen) {
    if (!button) return;
    if (auto* t = button->transform()->Find("texture")) t->gameObject()->SetActive(!chosen);
    if (auto* t = button->transform()->Find("texture_d")) t->gameObject()->SetActive(chosen);
}

// Works byte by byte. The lambda takes unsigned char because std::tolower is undefined for
// negative values, which a plain char can hold for non-ASCII text.
std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

} // namespace

InvitePage::InvitePage() {
    RegisterMessage("facebookButtonClicked", &InvitePage::facebookButtonClicked);
    RegisterMessage("whatsupButtonClicked", &InvitePage::whatsupButtonClicked);
    RegisterMessage("shareButtonClicked", &InvitePage::shareButtonClicked);
    RegisterMessage("emailsButtonClicked", &InvitePage::emailsButtonClicked);
    RegisterMessage("facebookConnectClicked", &InvitePage::facebookConnectClicked);
    RegisterMessage("facebookLogout", &InvitePage::facebookLogout);
    RegisterMessage("whatsupShareClicked", &InvitePage::whatsupShareClicked);
    RegisterMessage("emailShareClicked", &InvitePage::emailShareClicked);
    RegisterMessage("generalShareClicked", &InvitePage::generalShareClicked);
    RegisterMessage("searchTextChanged", &InvitePage::searchTextChanged);
    // A second message name for the same handler, so either message filters the list.
    RegisterMessage("OnInputChanged", &InvitePage::searchTextChanged);
}

// Link() appends guid with no separator, so a base set in url must already end where the id
// belongs. With the built-in address and guid "ab12" the link ends in
// "brimhaltinvitation.jsp?linkId=ab12".
std::string InvitePage::BaseUrl() {
    return url.empty() ? ConfigFile::InAppVerificationServer() + "brimhaltinvitation.jsp?linkId=" : url;
}

void InvitePage::OnStart() {
    // An id already present is kept: links sent earlier and their share records go on naming the
    // same page.
    if (guid.empty()) guid = ConfigFile::NewGuid();
    if (facebookFace) {
        facebookFace->gameObject()->SetActive(false);
        // Its own material, so the photo shows on this picture alone.
        if (auto shared = facebookFace->material()) facebookFace->SetMaterial(std::make_shared<engine::Material>(*shared));
    }
    // Stopped by a deactivation and not started again.
    StartRoutine(WaitForPhoto());
}

// Looks the manager up anew on each pass, since it, its user or the photo may turn up at different
// times. The routine ends with the first photo found, even when there is no picture widget to show
// it on.
engine::Routine InvitePage::WaitForPhoto() {
    while (true) {
        FacebookManager* client = FacebookManager::Instance.get();
        if (client && client->Me && client->Me->photoTexture) {
            if (facebookFace) {
                facebookFace->SetMainTexture(client->Me->photoTexture);
                facebookFace->gameObject()->SetActive(true);
            }
            co_return;
        }
        co_await engine::WaitForSeconds(kPhotoWait);
    }
}

// Reopens the page on the tab last chosen, or on the fbButton tab the first time. The tab is
// restored by sending its button a click, so the panels are chosen by the same path as a real
// press. restoring_ is true only during that send, which lets code running inside the click tell
// the two apart through restoringTab().
void InvitePage::OnActivated() {
    if (InboxUIHandler* inbox = InboxUIHandler::instance()) inbox->Reset();
    engine::GameObject* tab = lastButtonClicked ? lastButtonClicked.get() : fbButton.get();
    if (!tab) return;
    restoring_ = true;
    tab->SendMessage("OnClick", engine::SendMessageOptions::DontRequireReceiver);
    restoring_ = false;
}

// The old button must lose its chosen look before lastButtonClicked is overwritten, as that field
// is the only record of it. Pressing the current tab again skips this step and just sets its look
// and panels once more. The four flags follow the order of the panels below.
void InvitePage::ChooseTab(engine::GameObject* button, bool connect, bool whatsapp, bool share, bool list) {
    if (lastButtonClicked && lastButtonClicked.get() != button) TabLook(lastButtonClicked.get(), false);
    lastButtonClicked = button;
    TabLook(button, true);
    Shown(facebookConnectPage.get(), connect);
    Shown(whatsupDetail.get(), whatsapp);
    Shown(shareDetail.get(), share);
    if (facebookInvitePage) Shown(facebookInvitePage->gameObject(), list);
}

void InvitePage::facebookButtonClicked(engine::GameObject* button) {
    // The login state is read once and used for both flags, so the connect panel and the friend
    // list are never asked for together.
    const bool in = platform::SocialNetwork::IsLoggedIn();
    ChooseTab(button, !in, false, false, in);
}

void InvitePage::whatsupButtonClicked(engine::GameObject* button) { ChooseTab(button, false, true, false, false); }

void InvitePage::shareButtonClicked(engine::GameObject* button) { ChooseTab(button, false, false, true, false); }

void InvitePage::emailsButtonClicked(engine::GameObject* button) {
    lastButtonClicked = button;
    if (facebookInvitePage) Shown(facebookInvitePage->gameObject(), false);
}

void InvitePage::facebookConnectClicked() {
    // The login answers later, when the page may be gone, so the callback tests the reference
    // before using it.
    engine::Ref<InvitePage> self = this;
    platform::SocialNetwork::LogInWithPermissions({"public_profile", "user_friends"}, [self](const platform::SocialNetwork::Result& r) {
        if (self) self->onFacebookLogin(r);
    });
}

// An empty error doesn't yet mean success: a cancelled login is recognised by the player still not
// being logged in. Both early returns leave the panels untouched, so the connect panel stays up
// for another try.
void InvitePage::onFacebookLogin(const platform::SocialNetwork::Result& result) {
    if (!result.error.empty()) {
        Debug::LogError("Error Response:\n" + result.error);
        return;
    }
    if (!platform::SocialNetwork::IsLoggedIn()) {
        Debug::LogError("Login cancelled by Player");
        return;
    }
    Shown(facebookConnectPage.get(), false);
    if (facebookInvitePage) Shown(facebookInvitePage->gameObject(), true);
}

void InvitePage::facebookLogout() {
    platform::SocialNetwork::LogOut();
    if (facebookInvitePage) Shown(facebookInvitePage->gameObject(), false);
}

// Rebuilds the shown list from all invitable friends, ignoring case: "AN" becomes "an" and keeps
// "Diana" and "Andy". An empty filter is found in every name, so it brings back all friends that
// have one.
void InvitePage::searchTextChanged() {
    const std::string filter = Lower(searchFriendsLabel ? searchFriendsLabel->text() : "");
    Debug::Log("searchTextChanged : " + filter);
    if (!facebookInvitePage) return;
    // Selections are dropped with the old list, so no friend hidden by the filter stays selected.
    facebookInvitePage->selectedFriends.clear();
    FacebookFriendList kept;
    for (const auto& f : facebookInvitePage->invitableFriends)
        if (f && !f->FBName.empty() && Lower(f->FBName).find(filter) != std::string::npos) kept.emplace_back(f);
    // Back to the first page before drawing, because the filtered list may have fewer pages than
    // the one being viewed. kept ends with this method, so the pointer passed is valid for the
    // call only.
    facebookInvitePage->currentPage = 0;
    facebookInvitePage->showFriends(&kept);
}

void InvitePage::Share(const platform::ShareContent& content) {
    // The sheet may answer after the page is gone: the answer keeps the id alone.
    const std::string id = guid;
    platform::ShareSheet::Share(content, [id](platform::ShareResultState result, const std::string& app) {
        ShareButton::RecordShare(id, result, app);
    });
}

// Without the app a notice is shown and the method ends before Share, so nothing is recorded.
void InvitePage::whatsupShareClicked() {
    Debug::Log("whatsup share clicked");
    if (!platform::ShareSheet::IsAppInstalled(kWhatsappApp)) {
        GuiManager::ShowNoWhatsup();
        return;
    }
    platform::ShareContent content;
    content.url = Link();
    content.app = kWhatsappApp;
    Share(content);
}

// The link travels inside the HTML body, so content.url stays unset here.
void InvitePage::emailShareClicked() {
    platform::ShareContent content;
    content.emailSubject = kEmailSubject;
    content.text = "<html><body><a href=\"" + Link() + "\">Download and play Brimhalt</a></body></html>";
    Share(content);
}

void InvitePage::generalShareClicked() {
    Debug::Log("general share clicked");
    platform::ShareContent content;
    content.text = kGeneralText;
    content.url = Link();
    Share(content);
}

// Makes the same record as the callback in Share, but reads guid from the page and so needs it
// alive.
void InvitePage::FinishedSharing(platform::ShareResultState result, const std::string& app) { ShareButton::RecordShare(guid, result, app); }

// The map sees only the fields handed to it, so a new Ref field needs its own line here.
void InvitePage::RemapReferences(const engine::ReferenceMap& map) {
    map.Remap(facebookConnectPage);
    map.Remap(facebookInvitePage);
    map.Remap(whatsupDetail);
    map.Remap(shareDetail);
    map.Remap(facebookFace);
    map.Remap(searchFriendsLabel);
    map.Remap(fbButton);
    map.Remap(lastButtonClicked);
}
