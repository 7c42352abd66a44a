#pragma once
// The social screen "FacebookUI": three tabs (friends, invite, friends' scores), each with its
// toggle; a tab shows its page and deactivates the two others, so no key reaches a hidden row.
#include "engine/Behaviour.h"
#include "engine/Ref.h"

class UIToggle;

// The friends tab: a page with no behaviour of its own.
class FacebookFriendsUI : public engine::Behaviour {};

class FacebookUI : public engine::Behaviour {
public:
    static inline engine::Ref<FacebookUI> Instance;

    engine::Ref<UIToggle> friendsToggle, inviteToggle, leaderboardToggle;
    engine::Ref<engine::GameObject> friendsTab, inviteTab, leaderboardTab;

    FacebookUI();
    FacebookUI(const FacebookUI&) = default;
    void showFrindsTab();
    void showInviteTab();
    void showLeaderboardTab();

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnDestroyed() override;
    void RemapReferences(const engine::ReferenceMap& map) override;

private:
    void Show(int tab);
};
