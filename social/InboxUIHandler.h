#pragma once
// The inbox screen: its own interface camera over the garage or race, a row of tabs and the
// pages they show (global chat, conversations, friends, requests, blocked, news, settings),
// the private chat and news details opened over a page, the back step and the close that
// plays the screen's animations backwards.
#include <memory>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Ref.h"
#include "social/InboxChatRoom.h"

namespace engine {
class Animation;
}
struct IMNews;
struct IMResponeFriend;
class NewsDetails;

class InboxUIHandler : public engine::Behaviour {
public:
    InboxUIHandler();
    InboxUIHandler(const InboxUIHandler&) = default;

    static bool isVisible;
    // The registered handler; looked up by type when unset or destroyed.
    static InboxUIHandler* instance();

    engine::Ref<engine::GameObject> guiCamera;
    engine::Ref<engine::GameObject> globalChatRoom, inbox, friends, news, settings;
    engine::Ref<NewsDetails> newsDetails;
    engine::Ref<InboxChatRoom> chatRoom;   // the private chat page
    engine::Ref<engine::GameObject> globalChatButton, inboxButton, friendsReqButton, newsButton;
    engine::Ref<engine::Transform> tabs;
    engine::Ref<engine::GameObject> adBannerBg, bgGarage;
    engine::Ref<engine::GameObject> lastTabSelected;   // the tab button chosen last
    engine::Ref<engine::GameObject> lastPage;          // shown again when the private chat closes
    std::vector<engine::Ref<engine::Animation>> anims;
    engine::Ref<engine::Animation> last;               // the one playing "InboxSystem"
    float maxLength = 0.0f;

    void Show();
    void ShowTab(engine::GameObject* tab);
    // Chooses the tab (the last chosen, else from what waits) and plays the opening animations.
    void Refresh();
    void OnTabSelect(engine::GameObject* tab);
    // Hides the private chat and the news details.
    void Reset();
    void DisableAll();
    void CloseChatView();
    void OpenChat(std::shared_ptr<IMResponeFriend> frnd, engine::GameObject* page);
    void CloseChat();
    void OpenNews(std::shared_ptr<IMNews> item);
    // Closes the private chat, else leaves the news details, else hides the inbox at once.
    void OnBack();
    // Plays the animations backwards, "InboxSystem" half a second later, then Close.
    void OnClose();
    void PlayLastAnim();
    void Close();
    void ShowAd();
    void HideAd() {}
    void ShowBannerAd() {}

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnActivated() override;
    void OnDeactivated() override;
    void OnDestroyed() override;
    void RemapReferences(const engine::ReferenceMap& map) override;

private:
    engine::Routine _Show();
    engine::Routine OnEnableCo();
    void Select(engine::GameObject* tab);
    std::vector<engine::Animation*> Animations() const;

    static engine::Ref<InboxUIHandler> instance_;
};

// A button that clears the screen tree, then shows or hides one object.
class SetActive : public engine::Behaviour {
public:
    SetActive();
    SetActive(const SetActive&) = default;
    engine::Ref<engine::GameObject> go;
    bool enable = true;
    void OnClick();

protected:
    void RemapReferences(const engine::ReferenceMap& map) override;
};
