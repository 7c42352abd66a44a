#include "content/InboxRace.h"

#include "content/HudContent.h"
#include "content/HudLayout.h"
#include "content/InboxScreen.h"
#include "content/ui/Theme.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "race_view/hud/HudGUIManager.h"
#include "session/GameSession.h"
#include "social/InboxUIHandler.h"
#include "social/OpenBigChat.h"

namespace content {
namespace {

void BuildRaceInboxScreen();

// Once the session turns out to be online, builds the race's inbox (with its own client) and
// shows the HUD's inbox button; a single-player race never offers it, nor runs a client.
class RaceInboxButtonShow : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> button;

protected:
    void OnFrame() override {
        if (shown_ || !button) return;
        const GameSession* session = GameSession::Instance.get();
        if (!session || !session->isOnline()) return;
        shown_ = true;
        BuildRaceInboxScreen();
        button->SetActive(true);
    }
    void RemapReferences(const engine::ReferenceMap& map) override { map.Remap(button); }

private:
    bool shown_ = false;
};

// The race chat stands aside while the inbox is open (it would draw over it) and comes back
// when the inbox closes. The big chat's button hides it before the inbox opens: when the inbox
// does not open after all (sign-in asked), the chat comes back a moment later.
class RaceChatReturn : public engine::Behaviour {
protected:
    void OnFrame() override {
        if (!OpenBigChat::raceChatHidden && !InboxUIHandler::isVisible && !hid_) return;
        GUIManager* hud = GUIManager::instance();
        engine::GameObject* chat = hud ? hud->hangoutChat.get() : nullptr;
        if (OpenBigChat::raceChatHidden) {
            hid_ = true;
            waited_ += engine::Time::unscaledDeltaTime();
        }
        if (InboxUIHandler::isVisible) {
            OpenBigChat::raceChatHidden = false;
            waited_ = 0.0f;
            if (chat && chat->activeSelf()) {
                chat->SetActive(false);
                hid_ = true;
            }
            return;
        }
        if (OpenBigChat::raceChatHidden && waited_ < kOpenWait) return;
        OpenBigChat::raceChatHidden = false;
        waited_ = 0.0f;
        if (!hid_) return;
        hid_ = false;
        if (chat) chat->SetActive(true);
    }
    void OnDestroyed() override { OpenBigChat::raceChatHidden = false; }

private:
    static constexpr float kOpenWait = 1.0f;
    bool hid_ = false;
    float waited_ = 0.0f;
};

void BuildRaceInboxScreen() {
    engine::GameObject* inbox = BuildInboxScreen(true);
    if (inbox && !inbox->GetComponent<RaceChatReturn>()) inbox->AddComponent<RaceChatReturn>();
}

} // namespace

void BuildRaceInbox(engine::GameObject* hud) {
    engine::Transform* found = hud ? hud->transform()->Find("inboxButton") : nullptr;
    if (!found) return;
    engine::GameObject* button = found->gameObject();
    button->transform()->SetLocalPosition(engine::Vector3(static_cast<float>(kRaceInboxX - HudLayout::kWidth / 2),
                                                          static_cast<float>(kRaceInboxY - HudLayout::kHeight / 2), 0.0f));
    HudButtonLook(button, {static_cast<float>(kRaceInboxW), static_cast<float>(kRaceInboxH)});
    HudButtonGlyph(button, theme::Glyphs::kEnvelope);
    // The HUD is drawn at half the garage's scale: so is the badge.
    AddInboxOpener(button, {kRaceInboxW * 0.5f - 2.0f, kRaceInboxH * 0.5f - 2.0f}, 0.5f);
    SetLayerBelow(button, kLayerHud);
    button->SetActive(false);
    hud->AddComponent<RaceInboxButtonShow>()->button = button;
}

} // namespace content
