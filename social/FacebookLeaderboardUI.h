#pragma once
// The friends' scores list: rows of name, face and score over the client's friends' scores,
// scrolled by dragging a row, with an optional scroll bar. The rows are pooled: the first is
// a spare above the visible ones.
#include <memory>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Ref.h"
#include "engine/Vector2.h"
#include "social/FacebookManager.h"
#include "ui/UIGridSelected.h"

namespace engine {
class Transform;
class UIBoxCollider;
class UILabel;
class UIScrollBar;
class UITexture;
}
class FacebookFriendLeaderboardUI;

class FacebookLeaderboardUI : public engine::Behaviour {
public:
    int index = 0;
    int count = 100;
    int rowsCount = 5;
    engine::Vector2 uiScale{1.0f, 1.0f};
    engine::Vector2 cellSize;
    engine::Ref<engine::UIScrollBar> scrollbar;
    engine::Ref<engine::Transform> scrollingObj;
    FacebookFriendList facebookFriends;

    FacebookLeaderboardUI() = default;
    FacebookLeaderboardUI(const FacebookLeaderboardUI& o);

    void Drag(float dx, float dy);
    void updateLeaderboard();
    // The scores reply came: the rows show it and the limits follow its length.
    void OnScoresArrived();

    // The drag's arithmetic: the new index and offset for a move to b from index i.
    struct Scroll {
        int index;
        float offset;
    };
    static Scroll Step(float b, int i, float cell, int count, int rowsCount);

protected:
    void OnStart() override;
    void RemapReferences(const engine::ReferenceMap& map) override;

private:
    std::vector<FacebookFriendLeaderboardUI*>& Rows();
    std::vector<engine::Ref<FacebookFriendLeaderboardUI>> rows_;
    std::vector<FacebookFriendLeaderboardUI*> active_;
    bool rowsFound_ = false;
    bool warnedCell_ = false;
};

class FacebookFriendLeaderboardUI : public engine::Behaviour {
public:
    engine::Ref<FacebookLeaderboardUI> draggableCamera;
    UIGridSelected::Alighnment dragDir = UIGridSelected::Alighnment::Both;
    engine::Ref<engine::UITexture> face;
    engine::Ref<engine::UILabel> nameLabel, scoreLabel;
    engine::Ref<engine::GameObject> backTexture;

    FacebookFriendLeaderboardUI();
    FacebookFriendLeaderboardUI(const FacebookFriendLeaderboardUI& o);

    void SetItem(const std::shared_ptr<FacebookFriend>& item);
    void OnPress(bool pressed);
    void OnDrag(engine::Vector2 delta);
    const std::shared_ptr<FacebookFriend>& shown() const { return shown_; }

protected:
    void OnStart() override;
    void RemapReferences(const engine::ReferenceMap& map) override;

private:
    engine::UIBoxCollider* Collider();
    engine::Ref<engine::UIBoxCollider> collider_;
    std::shared_ptr<FacebookFriend> shown_;
    bool blank_ = false;
};
