#pragma once
// The social screen's invite tab: pages of the invitable friends (28 rows a page), ticks
// that survive page changes, select all and none, and the invitation to the ticked friends.
// The inbox's invite page shows a filtered list through showFriends.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "social/FacebookManager.h"

namespace engine {
class Texture;
class UILabel;
class UITexture;
}
class UICheckboxDynamic;

class FacebookFriendItemUI : public engine::Behaviour {
public:
    static inline std::shared_ptr<engine::Texture> emptyFace;

    engine::Ref<UICheckboxDynamic> checkbox;
    engine::Ref<engine::UITexture> face;
    engine::Ref<engine::UILabel> name;
    std::shared_ptr<FacebookFriend> friend_;
    std::function<void(FacebookFriendItemUI*)> onCheckBoxClicked;

    FacebookFriendItemUI();
    FacebookFriendItemUI(const FacebookFriendItemUI& o);
    void SetItem(const std::shared_ptr<FacebookFriend>& f);
    void OnCheckBoxClicked();
    bool Checked() const;
    void SetChecked(bool on);

protected:
    void OnStart() override;
    void RemapReferences(const engine::ReferenceMap& map) override;

private:
    engine::Routine FaceRoutine();
    engine::RoutineHandle faceRoutine_;
    void ShowFace(const std::shared_ptr<engine::Texture>& texture);
};

class FacebookInviteUI : public engine::Behaviour {
public:
    static constexpr const char* kInviteMessage = "Play Brimhalt";
    static constexpr const char* kInviteTitle = "Play Brimhalt";
    static constexpr const char* kInviteData = "BrimhaltInvite";

    engine::Ref<engine::GameObject> prevButton, nextButton;
    engine::Ref<engine::UILabel> pageLabel;
    std::vector<engine::Ref<FacebookFriendItemUI>> friendsUI;

    FacebookFriendList invitableFriends;
    FacebookFriendList selectedFriends;
    int friendsCountPerPage = 28;
    int currentPage = 0;

    FacebookInviteUI();
    FacebookInviteUI(const FacebookInviteUI&) = default;

    // Page currentPage of friends; none logs "friends list is empty".
    void showFriends(const FacebookFriendList* friends);
    void onInvitableFriendsDone(const FacebookManager::Result& result);
    void OnNext();
    void OnPrev();
    void SelectAll();
    void SelectNone();
    void OnCheckBoxClicked(FacebookFriendItemUI* row);
    void Invite();
    void invite_done(const FacebookManager::Result& result);
    void disableAllFriends();
    void enableAllFriends();

protected:
    void OnStart() override;
    void OnActivated() override;
    void RemapReferences(const engine::ReferenceMap& map) override;

private:
    // Every row without one gets the tab's tick handler.
    void Subscribe();
};
