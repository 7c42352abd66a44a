/*
 * Sends a player search and shows the answer in a small set of reused rows. The request leaves in
 * DoSearch and the answer comes back later as an event, which the page listens to while it is
 * active. The reply becomes a list of shared FoundPlayer records, and UpdateItems hands the rows
 * the part of it that is in view. Picture and download state live in the record, not in the row,
 * so scrolling a player away and back does not lose them.
 */
#include "social/SearchPage.h"

#include "core/ConfigFile.h"
#include "core/Debug.h"
#include "core/DownloadedPicture.h"
#include "core/RequestManager.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/WebRequest.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UITexture.h"
#include "rankings/FriendsViewProfile.h"
#include "social/IMResponeFriend.h"
#include "social/InboxChatRoom.h"
#include "social/InboxHandler.h"
#include "social/InboxManager.h"
#include "startup/NetworkChecker.h"
#include "ui/BetterList.h"
#include "ui/GuiManager.h"
#include "ui/UIInputDynamic.h"
#include "ui/UITextureDynamic.h"

namespace {

void SearchShown(engine::GameObject* go, bool shown) {
    if (go && go->activeSelf() != shown) go->SetActive(shown);
}

// The picture the first initialised row had in its avatar widget becomes the default for all rows.
// The separate flag makes it a one-time capture even if that picture was null.
std::shared_ptr<engine::Texture> searchDefaultAvatar;
bool searchDefaultTaken = false;

} // namespace

// ---- rows

SearchItem::SearchItem() {
    RegisterMessage("OnMessage", &SearchItem::OnMessage);
    RegisterMessage("OnViewProfile", &SearchItem::OnViewProfile);
    RegisterMessage("OnOK", &SearchItem::OnOK);
}

// The player and the index are left out, so a copied row starts empty with index -1.
SearchItem::SearchItem(const SearchItem& o)
    : BetterListItem(o), name(o.name), avatar(o.avatar), flag(o.flag), gameIcon(o.gameIcon), rowButtons(o.rowButtons) {}

std::string SearchItem::GameIconOf(const std::string& id) {
    // The name may stand anywhere in the id; an empty id gets "pm_zd2".
    return id.find("com.tavrosk.helvane") != std::string::npos ? "pm_hv" : "pm_zd2";
}

void SearchItem::OnCreate() {
    // Read before OnCreated(), so the setup below runs just on the call that found the row not yet
    // initialised.
    const bool first = !inited;
    OnCreated();
    if (!first) return;
    if (!searchDefaultTaken && avatar) {
        searchDefaultAvatar = avatar->mainTexture();
        searchDefaultTaken = true;
    }
    if (flag) flag->defaultFile = "flags/flag_" + ConfigFile::defaultFlag;
}

void SearchItem::Setup(std::shared_ptr<FoundPlayer> u, int itemIndex) {
    // A row may be filled before its own OnCreate has run; the default avatar must be captured
    // before SetAvatar changes the widget.
    if (!inited) OnCreate();
    user = std::move(u);
    index = itemIndex;
    engine::Vector3 scale = targetScale;
    if (!user) scale.y = 0.0f;
    transform()->SetLocalScale(scale);
    for (const auto& b : rowButtons)
        if (b) b->SetActive(user != nullptr);
    if (!user) return;
    if (name) name->SetText(user->user.name.value_or(""));
    const std::string country = user->user.country.value_or("");
    if (flag && !country.empty()) flag->SetFile("flags/flag_" + country);
    // imageDownloading means a fetch was started, and it stays true after success. True without
    // imageDownloaded is a fetch still running or one that failed: the default avatar shows and no
    // second request is made.
    if (user->imageDownloading) {
        SetAvatar(user->imageDownloaded ? user->image : nullptr);
    } else {
        SetAvatar(nullptr);
        // An inactive row starts nothing and leaves the flag false, so OnActivated starts the
        // fetch later.
        if (gameObject()->activeInHierarchy()) StartRoutine(Fetch(user));
    }
    if (gameIcon) gameIcon->SetFile(GameIconOf(user->user.id.value_or("")));
}

// The record is taken by value, which keeps it alive across the wait even if a new search clears
// the page's list.
engine::Routine SearchItem::Fetch(std::shared_ptr<FoundPlayer> u) {
    // Set before the request goes out, so another Setup with the same player does not download
    // twice. The early returns below leave it set, which holds off further tries until the row is
    // deactivated.
    u->imageDownloading = true;
    const std::string url = u->user.imageUrl.value_or("");
    if (url.empty()) co_return;
    auto request = RequestManager::GetTexture(url);
    co_await request->Send();
    // An answer can arrive without an error and still not be a picture, so the bytes are checked
    // before decoding.
    if (!request->error().empty() || !IsPictureData(request->bytes())) co_return;
    auto picture = DecodeDownloadedPicture(request->bytes());
    if (!picture) co_return;
    u->image = picture;
    u->imageDownloaded = true;
    // The row may have been given another player during the download. The picture is stored in its
    // own record either way, but shown here just if the row still holds that player.
    if (user == u) SetAvatar(picture);
}

void SearchItem::SetAvatar(std::shared_ptr<engine::Texture2D> picture) {
    if (!avatar) return;
    // With neither a picture nor a default the widget is switched off.
    avatar->SetEnabled(picture || searchDefaultAvatar);
    if (!picture) {
        avatar->SetMainTexture(searchDefaultAvatar);
        return;
    }
    avatar->SetShader(engine::Shader::Find("Unlit/Transparent Colored"));
    avatar->SetMainTexture(std::move(picture));
}

void SearchItem::OnActivated() {
    if (!user) return;
    if (user->imageDownloading && !user->imageDownloaded) user->imageDownloading = false;
    else if (user->imageDownloaded) SetAvatar(user->image);
    else if (!user->imageDownloading) StartRoutine(Fetch(user));
}

void SearchItem::OnDeactivated() {
    // Forgets a fetch that has not delivered, so that the next activation or Setup can start a new
    // one. A finished picture is kept.
    if (user && user->imageDownloading && !user->imageDownloaded) user->imageDownloading = false;
}

void SearchItem::OnMessage() {
    if (!user) return;
    const std::string id = user->user.id.value_or(""), shownName = user->user.name.value_or("");
    InboxManager* client = InboxManager::instance();
    // A blocked contact gets the notice instead of the message window; an id unknown to the friend
    // list, or no inbox client, goes on to the window.
    if (auto contact = client ? client->GetFriendById(id) : nullptr; contact && contact->isBlocked()) {
        GuiManager::ShowUserIsBlockedMessage(gameObject(), shownName);
        return;
    }
    GuiManager::ShowPrivateMessage(gameObject(), "", shownName, false);
}

void SearchItem::OnOK(std::string text) {
    InboxManager* client = InboxManager::instance();
    if (!user || !client) return;
    const std::string sent = InboxChatRoom::SendText(text, 0);
    // Text that comes back empty from SendText is not sent.
    if (sent.empty()) return;
    client->SendIMessage(user->user.id.value_or(""), user->user.name.value_or(""), sent);
}

void SearchItem::OnViewProfile() {
    if (!user) return;
    if (engine::GameObject* popup = GuiManager::PushGui("FriendsViewProfile", ""))
        if (auto* profile = popup->GetComponent<FriendsViewProfile>()) profile->GetProfile(user->user.id.value_or(""));
}

void SearchItem::RemapReferences(const engine::ReferenceMap& map) {
    map.Remap(name);
    map.Remap(avatar);
    map.Remap(flag);
    map.Remap(gameIcon);
    map.Remap(rowButtons);
}

// ---- the page

SearchPage::SearchPage() {
    RegisterMessage("DoSearch", &SearchPage::DoSearch);
    RegisterMessage("Reset", &SearchPage::Reset);
    RegisterMessage("UpdateItems", &SearchPage::UpdateItems);
}

// Copies the references alone: the results, the subscription and the last searched text stay with
// the original, and the copy subscribes in its own OnActivated.
SearchPage::SearchPage(const SearchPage& o)
    : Behaviour(o), requestsPage(o.requestsPage), searchPage(o.searchPage), loadingBar(o.loadingBar), searchBtn(o.searchBtn),
      resetBtn(o.resetBtn), searchInput(o.searchInput), betterList(o.betterList), friendReqPage(o.friendReqPage) {}

void SearchPage::OnActivated() {
    // The handler captures this, so the token must be given up when the page goes inactive, as
    // OnDeactivated does.
    reply_ = InboxManager::OnUserSearchReply.Subscribe(
        [this](const std::optional<std::vector<IMUserSearch>>& found) { OnUserSearchReply(found); });
    if (!friendReqPage)
        if (engine::Transform* parent = transform()->parent()) friendReqPage = parent->gameObject()->GetComponent<FriendRequestsPage>();
    Reset();
}

void SearchPage::OnDeactivated() { reply_.Reset(); }

void SearchPage::Reset() {
    search = false;
    if (searchInput) searchInput->SetText("");
    lastText_.clear();
    // Puts the list back at its start, so that the next results are not opened at an old scroll
    // position.
    if (betterList) betterList->index = 0;
    SearchShown(searchPage.get(), false);
    SearchShown(loadingBar.get(), false);
    SearchShown(requestsPage.get(), true);
    SearchShown(resetBtn.get(), false);
    SearchShown(searchBtn.get(), true);
    if (friendReqPage) friendReqPage->RefreshRequests();
}

void SearchPage::DoSearch() {
    search = true;
    const std::string text = InboxChatRoom::SendText(searchInput ? searchInput->text() : "", 0);
    // The field's raw text is kept beside the text sent, because SendText may return something
    // different and OnFrame would then take the difference for an edit.
    lastText_ = searchInput ? searchInput->text() : "";
    // Searching for nothing returns to the requests view.
    if (text.empty()) {
        Reset();
        return;
    }
    if (!NetworkChecker::CheckInternetConnection()) {
        GuiManager::ShowConnectThenTryAgain(gameObject());
        return;
    }
    Debug::Log("--- Search " + text);
    SearchShown(requestsPage.get(), false);
    SearchShown(searchPage.get(), false);
    SearchShown(loadingBar.get(), true);
    SearchShown(resetBtn.get(), true);
    SearchShown(searchBtn.get(), false);
    if (InboxManager* client = InboxManager::instance()) client->SearchUser(text);
}

void SearchPage::OnUserSearchReply(const std::optional<std::vector<IMUserSearch>>& found) {
    SearchShown(loadingBar.get(), false);
    if (!found) return;
    // An empty result shows the notice and still goes on, so the rows of an earlier search are
    // cleared.
    if (found->empty()) GuiManager::ShowNoPlayerFound(gameObject());
    SearchShown(requestsPage.get(), false);
    SearchShown(searchPage.get(), true);
    // Rows may still hold old records until they are refilled; shared ownership keeps those valid.
    users.clear();
    users.reserve(found->size());
    for (const auto& u : *found) {
        auto player = std::make_shared<FoundPlayer>();
        player->user = u;
        users.push_back(std::move(player));
    }
    Refresh();
}

// Swaps the buttons alone; the results stay on screen until the next search or reset. Clearing
// search also ends the comparison in OnFrame.
void SearchPage::OnSearchInputChanged() {
    if (!search) return;
    search = false;
    SearchShown(resetBtn.get(), false);
    SearchShown(searchBtn.get(), true);
}

// Edits of the field after a search offer a new search.
void SearchPage::OnFrame() {
    if (search && searchInput && searchInput->text() != lastText_) OnSearchInputChanged();
}

void SearchPage::Refresh() {
    // Without a list the rows under this object are filled directly from the start.
    if (betterList) betterList->DoFilling(static_cast<int>(users.size()));
    else UpdateItems(0);
}

void SearchPage::UpdateItems(int index) {
    engine::GameObject* parent = betterList ? betterList->gameObject() : gameObject();
    const auto rows = parent->GetComponentsInChildren<SearchItem>(true);
    const int count = static_cast<int>(users.size());
    // Holds the ids of the players now in rows, not of the whole result.
    myUsers.clear();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        // The window begins one row above index: at index 5 the rows show players 4, 5, 6 and so
        // on. At index 0 the first row gets -1 and is collapsed, as are rows past the end.
        const int p = index + static_cast<int>(i) - 1;
        if (p < 0 || p >= count) {
            rows[i]->Setup(nullptr, -1);
            continue;
        }
        rows[i]->Setup(users[static_cast<std::size_t>(p)], p);
        myUsers.push_back(users[static_cast<std::size_t>(p)]->user.id.value_or(""));
    }
}

void SearchPage::RemapReferences(const engine::ReferenceMap& map) {
    map.Remap(requestsPage);
    map.Remap(searchPage);
    map.Remap(loadingBar);
    map.Remap(searchBtn);
    map.Remap(resetBtn);
    map.Remap(searchInput);
    map.Remap(betterList);
    map.Remap(friendReqPage);
}
