/*
 * Opens, fills and closes the inbox screen. Show and ShowTab start _Show, which waits briefly,
 * turns away signed-out and banned players, then switches the interface camera on and leaves it to
 * Refresh to choose a tab and play the opening animations. OnClose plays them backwards and
 * schedules Close, which switches the camera off; OnBack steps out one level at a time without
 * animating. Both paths share the static isVisible, and Refresh does nothing while it is false.
 */
#include "social/InboxUIHandler.h"

#include <algorithm>

#include "car/input/RelayGUIInput.h"
#include "core/ConfigFile.h"
#include "core/Debug.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/animation/Animation.h"
#include "social/ChatView.h"
#include "social/IMResponeFriend.h"
#include "social/InboxManager.h"
#include "social/NewsDetails.h"
#include "startup/Manager.h"
#include "startup/NetworkChecker.h"
#include "startup/PlayerConfig.h"
#include "ui/GuiManager.h"
#include "ui/Tab.h"

bool InboxUIHandler::isVisible = false;
engine::Ref<InboxUIHandler> InboxUIHandler::instance_;

namespace {

constexpr float kOpenWait = 0.2f;
constexpr float kLastAnimDelay = 0.5f;
constexpr float kConnectingSeconds = 10.0f;
constexpr const char* kSystemClip = "InboxSystem";

void ScreenShown(engine::GameObject* go, bool shown) {
    if (go) go->SetActive(shown);
}

// The state of the animation's own clip, else its first.
engine::AnimationState* ClipState(engine::Animation& anim) {
    // With no clip set on the animation, the first state found is taken. With a clip set that no
    // state holds, the result is null, so callers test it.
    for (const auto& s : anim.states())
        if (s && (!anim.clip || s->clip == anim.clip)) return s.get();
    return nullptr;
}

} // namespace

// OnClose schedules PlayLastAnim and Close by these strings, so a name changed here must change
// there too.
InboxUIHandler::InboxUIHandler() {
    RegisterMessage("PlayLastAnim", &InboxUIHandler::PlayLastAnim);
    RegisterMessage("Close", &InboxUIHandler::Close);
    RegisterMessage("OnClose", &InboxUIHandler::OnClose);
    RegisterMessage("OnBack", &InboxUIHandler::OnBack);
    RegisterMessage("Show", &InboxUIHandler::Show);
}

// The scene search runs only while no live handler is registered; the result can still be null
// when the scene has none.
InboxUIHandler* InboxUIHandler::instance() {
    if (!instance_) instance_ = engine::FindObjectOfType<InboxUIHandler>();
    return instance_.get();
}

void InboxUIHandler::Show() { StartRoutine(_Show()); }

void InboxUIHandler::ShowTab(engine::GameObject* tab) {
    lastTabSelected = tab;
    StartRoutine(_Show());
}

// The checks run after the wait, so sign-in and ban state are read as they stand then. Each
// refusal removes the connecting icon before it shows its own prompt.
engine::Routine InboxUIHandler::_Show() {
    GuiManager::ShowConnectingSmallIcon(kConnectingSeconds);
    co_await engine::WaitForSeconds(kOpenWait);
    if (RelayGUIInput* relay = RelayGUIInput::instance.get()) relay->NosOff();
    if (!InboxManager::authenticated()) {
        GuiManager::DestroyLastProgress();
        if (NetworkChecker* checker = NetworkChecker::Instance()) checker->AskSignIn();
        co_return;
    }
    if (PlayerConfig::isBanned) {
        GuiManager::DestroyLastProgress();
        // With no time left known, the player's config is asked for first; the message below then
        // reads the fields again.
        if (PlayerConfig::timeLeft().empty()) PlayerConfig::GetPlayerConfig(ConfigFile::UserId());
        GuiManager::ShowBanMessage(gameObject(), PlayerConfig::message, PlayerConfig::timeLeft());
        co_return;
    }
    if (isVisible) {
        lastTabSelected = nullptr;
        Refresh();
        co_return;
    }
    GuiManager::ClearGui();
    ScreenShown(guiCamera.get(), true);
    // Set before the routine starts, because Refresh returns at once while this is false.
    isVisible = true;
    StartRoutine(OnEnableCo());
    ShowAd();
}

// Checks once per frame until the Manager exists, and only then lets Refresh choose a tab.
engine::Routine InboxUIHandler::OnEnableCo() {
    while (!Manager::Instance()) co_await engine::NextFrame();
    Refresh();
}

// Marks the tab to activate on start and also sends it a click. A tab object without an OnClick
// receiver is accepted silently.
void InboxUIHandler::Select(engine::GameObject* tab) {
    if (!tab) return;
    if (auto* widget = tab->GetComponent<Tab>()) widget->activateOnStart = true;
    tab->SendMessage("OnClick", engine::SendMessageOptions::DontRequireReceiver);
}

void InboxUIHandler::Refresh() {
    // The pages live under the camera: a closed screen has no tab to choose, and clearing the
    // screen tree for it would close the garage's own screens.
    if (!gameObject()->activeInHierarchy() || !isVisible) return;
    if (NetworkChecker::CheckInternetConnection()) {
        // Cleared on inactive tabs as well, so that afterwards only the tab passed to Select
        // carries the flag.
        if (tabs)
            for (Tab* t : tabs->gameObject()->GetComponentsInChildren<Tab>(true)) t->activateOnStart = false;
        InboxManager* client = InboxManager::instance();
        // A remembered tab wins over the unread counts, which are not consulted then.
        if (lastTabSelected) {
            Select(lastTabSelected.get());
        } else if (!client) {
            Debug::LogError("InboxManager.instance == null");
        } else {
            engine::GameObject* tab = globalChatButton.get();
            // What waits is ranked: unread messages, then friend requests, then news, with global
            // chat when nothing waits. With 0 messages, 2 requests and 5 unread news, the requests
            // tab is chosen.
            if (client->totalUnreadMsgsCount() > 0) tab = inboxButton.get();
            else if (client->totalRequestsCount() > 0) tab = friendsReqButton.get();
            else if (client->totalUnreadNewsCount() > 0) tab = newsButton.get();
            if (tab != globalChatButton.get()) CloseChatView();
            Select(tab);
        }
    } else {
        GuiManager::DestroyLastProgress();
        DisableAll();
        GuiManager::ClearGui();
    }
    for (engine::Animation* anim : Animations())
        if (engine::AnimationState* s = ClipState(*anim)) {
            // OnClose leaves the speed at -1; without this reset, reopening before Close has run
            // would play the clip backwards.
            s->speed = 1.0f;
            anim->Play(s->name);
        }
}

void InboxUIHandler::OnTabSelect(engine::GameObject* tab) {
    lastTabSelected = tab;
    GuiManager::DestroyLastProgress();
    // The null test matters: a null tab would otherwise equal an unset globalChatButton.
    if (tab && tab == globalChatButton.get())
        if (ChatView* view = ChatView::instance.get()) view->Drag(0.0f, 0.0f);
    Reset();
}

void InboxUIHandler::Reset() {
    if (chatRoom) chatRoom->gameObject()->SetActive(false);
    if (newsDetails) newsDetails->gameObject()->SetActive(false);
}

// Goes further than Reset, hiding the base pages too. OpenChat and OpenNews call it first and then
// bring up their own page.
void InboxUIHandler::DisableAll() {
    for (engine::GameObject* page : {globalChatRoom.get(), inbox.get(), friends.get(), news.get()}) ScreenShown(page, false);
    if (newsDetails) newsDetails->gameObject()->SetActive(false);
    ScreenShown(settings.get(), false);
    if (chatRoom) chatRoom->gameObject()->SetActive(false);
}

void InboxUIHandler::CloseChatView() { ScreenShown(globalChatRoom.get(), false); }

// Without a friend or a chat page nothing changes, so the current page stays visible. Otherwise
// the page passed in is kept for CloseChat to show again.
void InboxUIHandler::OpenChat(std::shared_ptr<IMResponeFriend> frnd, engine::GameObject* page) {
    if (!frnd || !chatRoom) return;
    lastPage = page;
    DisableAll();
    // Must follow DisableAll, which hides the chat page along with the others.
    chatRoom->gameObject()->SetActive(true);
    std::vector<IMMessage> messages;
    // The messages are fetched before the friend is moved into LoadChat, since the move leaves
    // frnd empty.
    if (InboxManager* client = InboxManager::instance()) messages = client->GetUserMessages(frnd->friendID.value_or(""));
    chatRoom->LoadChat(std::move(frnd), messages);
}

void InboxUIHandler::CloseChat() {
    if (chatRoom) chatRoom->gameObject()->SetActive(false);
    ScreenShown(lastPage.get(), true);
}

void InboxUIHandler::OpenNews(std::shared_ptr<IMNews> item) {
    if (!item) return;
    DisableAll();
    if (newsDetails) newsDetails->Setup(item);
    // Opening counts as reading: the item is marked even when no details page is set.
    if (InboxManager* client = InboxManager::instance()) client->MarkNewsAsRead(item);
}

// One call undoes one level. The private chat is tested first and returns to the page it was
// opened from, the details return to the news list, and only with neither open is the camera
// switched off.
void InboxUIHandler::OnBack() {
    if (chatRoom && chatRoom->gameObject()->activeSelf()) {
        CloseChat();
        return;
    }
    if (newsDetails && newsDetails->gameObject()->activeSelf()) {
        newsDetails->gameObject()->SetActive(false);
        ScreenShown(news.get(), true);
        return;
    }
    ScreenShown(guiCamera.get(), false);
    isVisible = false;
    Reset();
}

// Searches from the root of the hierarchy, inactive objects included, so animations outside this
// object's own branch are found as well.
std::vector<engine::Animation*> InboxUIHandler::Animations() const {
    return transform()->root()->gameObject()->GetComponentsInChildren<engine::Animation>(true);
}

// Rebuilds anims and last on each call, since Close later uses anims to restore the speeds. With
// no animations there is nothing to wait for and the screen closes at once.
void InboxUIHandler::OnClose() {
    anims.clear();
    last = nullptr;
    for (engine::Animation* anim : Animations()) anims.emplace_back(anim);
    if (anims.empty()) {
        Close();
        return;
    }
    maxLength = 0.0f;
    for (const auto& anim : anims) {
        engine::AnimationState* s = ClipState(*anim);
        if (!s) continue;
        // Backward play has to start from the end of the clip, which is normalized time 1.
        s->speed = -1.0f;
        s->SetNormalizedTime(1.0f);
        anim->Sample();
        maxLength = std::max(maxLength, s->length());
        if (s->name == kSystemClip) {
            last = anim;
            Invoke("PlayLastAnim", kLastAnimDelay);
        } else {
            anim->Play(s->name);
        }
    }
    // Without the screen's own clip nothing else would end the close.
    if (!last) Invoke("Close", maxLength);
}

// Counts maxLength from here, not from OnClose, so the delayed clip can finish too. If the longest
// clip lasts 0.75 s, this runs at 0.5 s and Close at 1.25 s.
void InboxUIHandler::PlayLastAnim() {
    if (last)
        if (engine::AnimationState* s = ClipState(*last)) last->Play(s->name);
    Invoke("Close", maxLength);
}

void InboxUIHandler::Close() {
    ScreenShown(guiCamera.get(), false);
    isVisible = false;
    Reset();
    // Puts forward speed back for later playing; an animation destroyed since OnClose is skipped.
    for (const auto& anim : anims)
        if (anim)
            if (engine::AnimationState* s = ClipState(*anim)) s->speed = 1.0f;
}

void InboxUIHandler::ShowAd() {
    ScreenShown(adBannerBg.get(), false);
    ScreenShown(bgGarage.get(), false);
}

void InboxUIHandler::OnCreate() { instance_ = this; }

void InboxUIHandler::OnStart() {
    if (!tabs) return;
    for (Tab* t : tabs->gameObject()->GetComponentsInChildren<Tab>(true))
        if (t->gameObject()->name() == "global_chat_button" && t->gameObject()->activeSelf()) {
            OnTabSelect(t->gameObject());
            return;
        }
}

void InboxUIHandler::OnActivated() { StartRoutine(OnEnableCo()); }

void InboxUIHandler::OnDeactivated() { Reset(); }

// Another handler may have registered itself meanwhile, so the reference is cleared only when it
// is still this one. isVisible is static and outlives the object; left true, it would make the
// next handler's _Show take the already-open branch.
void InboxUIHandler::OnDestroyed() {
    if (instance_.get() == this) instance_ = nullptr;
    if (isVisible) isVisible = false;
}

// A new reference field that points into the scene belongs in this list. anims and last are left
// out because OnClose fills them afresh.
void InboxUIHandler::RemapReferences(const engine::ReferenceMap& map) {
    map.Remap(guiCamera);
    map.Remap(globalChatRoom);
    map.Remap(inbox);
    map.Remap(friends);
    map.Remap(news);
    map.Remap(settings);
    map.Remap(newsDetails);
    map.Remap(chatRoom);
    map.Remap(globalChatButton);
    map.Remap(inboxButton);
    map.Remap(friendsReqButton);
    map.Remap(newsButton);
    map.Remap(tabs);
    map.Remap(adBannerBg);
    map.Remap(bgGarage);
    map.Remap(lastTabSelected);
    map.Remap(lastPage);
}

SetActive::SetActive() { RegisterMessage("OnClick", &SetActive::OnClick); }

// The clearing comes first; done afterwards, it could hide the object just shown.
void SetActive::OnClick() {
    GuiManager::ClearGui();
    if (go) go->SetActive(enable);
    else Debug::LogError("SetActive : no object to show on " + gameObject()->name());
}

void SetActive::RemapReferences(const engine::ReferenceMap& map) { map.Remap(go); }
