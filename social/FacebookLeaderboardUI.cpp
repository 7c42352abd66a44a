/*
 * Shows a long score list through a few pooled rows. A row passes its drag to the list, Drag turns
 * the movement into a whole-row index plus a leftover offset through Step, and updateLeaderboard
 * then hands each active row the friend at its place. The offset lives in the scrolling object's
 * local y between drags. The friends come from FacebookManager when there is one; rows request the
 * scores as they start, and the reply resets the count and redraws through a zero drag.
 */
#include "social/FacebookLeaderboardUI.h"

#include <algorithm>
#include <cmath>

#include "core/Debug.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/ui/UIBoxCollider.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UIScrollBar.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/UITexture.h"
#include "garage/CameraRotate.h"
#include "ui/GuiManager.h"

// The row cache is left out: its Refs would lead to the original's rows, while an empty cache
// makes the copy search its own children on first use.
FacebookLeaderboardUI::FacebookLeaderboardUI(const FacebookLeaderboardUI& o)
    : Behaviour(o), index(o.index), count(o.count), rowsCount(o.rowsCount), uiScale(o.uiScale), cellSize(o.cellSize),
      scrollbar(o.scrollbar), scrollingObj(o.scrollingObj), facebookFriends(o.facebookFriends) {}

void FacebookLeaderboardUI::RemapReferences(const engine::ReferenceMap& map) {
    map.Remap(scrollbar);
    map.Remap(scrollingObj);
}

void FacebookLeaderboardUI::OnStart() {
    count = static_cast<int>(FacebookManager::Instance ? FacebookManager::Instance->FacebookFriendsLeaderboard.size()
                                                       : facebookFriends.size());
    // A zero drag clamps the index and offset to the new count and fills the rows.
    Drag(0.0f, 0.0f);
}

void FacebookLeaderboardUI::OnScoresArrived() {
    if (FacebookManager::Instance) count = static_cast<int>(FacebookManager::Instance->FacebookFriendsLeaderboard.size());
    Drag(0.0f, 0.0f);
}

// Turns an offset into whole rows plus a remainder. With cell 100, count 20, rowsCount 5, i 3 and
// b 250, two cells are taken off: index 5, offset 50. The cell must be positive, as it is a
// divisor; Drag checks that.
FacebookLeaderboardUI::Scroll FacebookLeaderboardUI::Step(float b, int i, float cell, int count, int rowsCount) {
    if (count <= rowsCount) return {0, 0.0f};
    // Whole cells at once: the same as stepping while |b| > cell, without the loop.
    if (std::fabs(b) > cell) {
        float cells = std::floor(std::fabs(b) / cell);
        // For b 200 and cell 100 the floor gives 2 with no remainder, so one cell is given back:
        // the index moves by 1 and the offset stays 100.
        if (std::fabs(b) - cells * cell == 0.0f) cells -= 1.0f;   // stop at |b| == cell, as the step does
        // Casting a float beyond the range of int is undefined, so the count is capped first. The
        // limits below then bring so large a move to one end of the list.
        const float capped = std::min(cells, 1.0e9f);
        const int whole = static_cast<int>(capped);
        if (b > 0.0f) {
            i += whole;
            b -= capped * cell;
        } else {
            i -= whole;
            b += capped * cell;
        }
    }
    Scroll out{0, b};
    // The ends stop the scroll. From i 1 and b -250 with cell 100, i becomes -1 and b -50, which
    // gives index 0 and offset 0. At index 0 the offset cannot be negative, and at the last index,
    // count - rowsCount, it cannot be positive.
    if (i < 0) {
        out.index = 0;
        out.offset = std::max(b, 0.0f);
    } else {
        out.index = std::min(i, count - rowsCount);
        if (out.index == 0) out.offset = std::max(out.offset, 0.0f);
    }
    if (out.index >= count - rowsCount) out.offset = std::min(out.offset, 0.0f);
    return out;
}

void FacebookLeaderboardUI::Drag(float dx, float dy) {
    if (!scrollingObj) return;
    engine::Vector3 pos = scrollingObj->localPosition();
    Scroll s{0, 0.0f};
    if (count > rowsCount) {
        if (cellSize.y <= 0.0f) {
            if (!warnedCell_) Debug::LogError("FacebookLeaderboardUI : the cell height is not positive; nothing scrolls");
            // Drag runs again with each movement, so the error is logged only once per list; index
            // and offset stay as they were.
            warnedCell_ = true;
            s = {index, pos.y};
        } else {
            // The offset left by the last drag is added to the new movement, so small drags add up
            // until they pass a whole cell.
            s = Step(dy * uiScale.y + pos.y, index, cellSize.y, count, rowsCount);
        }
    }
    index = s.index;
    pos.y = s.offset;
    scrollingObj->SetLocalPosition(pos);
    updateLeaderboard();
}

// Searches the children once, so rows added later are not found, but tests which are active on
// every call. The returned vector is a reused buffer: the next call clears and refills it.
std::vector<FacebookFriendLeaderboardUI*>& FacebookLeaderboardUI::Rows() {
    if (!rowsFound_) {
        rowsFound_ = true;
        for (auto* row : gameObject()->GetComponentsInChildren<FacebookFriendLeaderboardUI>(true)) rows_.emplace_back(row);
        active_.reserve(rows_.size());
    }
    active_.clear();
    for (auto& row : rows_)
        if (row && row->gameObject()->activeSelf()) active_.push_back(row.get());
    return active_;
}

void FacebookLeaderboardUI::updateLeaderboard() {
    if (FacebookManager::Instance) facebookFriends = FacebookManager::Instance->FacebookFriendsLeaderboard;
    const int n = static_cast<int>(facebookFriends.size());
    auto& rows = Rows();
    for (std::size_t k = 0; k < rows.size(); ++k) {
        // Row 0 is the spare above the visible ones, hence the -1. At index 3 it gets friend 2 and
        // row 1 gets friend 3; at index 0 it gets item -1, which is out of range, and goes blank.
        const int item = index + static_cast<int>(k) - 1;
        rows[k]->SetItem(item >= 0 && item < n ? facebookFriends[static_cast<std::size_t>(item)] : nullptr);
    }
    if (!scrollbar) return;
    // Also keeps the divisor below above zero. With 20 friends, 5 rows and index 3, the bar size
    // is 0.25 and the target is 3 / 15 = 0.2.
    if (n > rowsCount) {
        scrollbar->SetBarSize(static_cast<float>(rowsCount) / static_cast<float>(n));
        const float target = static_cast<float>(index) / static_cast<float>(n - rowsCount);
        const float t = std::clamp(engine::Time::time(), 0.0f, 1.0f);
        scrollbar->SetScrollValue(scrollbar->scrollValue() + (target - scrollbar->scrollValue()) * t);
    } else {
        scrollbar->SetBarSize(1.0f);
        scrollbar->SetScrollValue(0.0f);
    }
}

FacebookFriendLeaderboardUI::FacebookFriendLeaderboardUI() {
    RegisterMessage("OnPress", &FacebookFriendLeaderboardUI::OnPress);
    RegisterMessage("OnDrag", &FacebookFriendLeaderboardUI::OnDrag);
}

// shown_, blank_ and the collider are not copied. A copy that inherited shown_ or blank_ could
// take an early return in SetItem and keep stale labels.
FacebookFriendLeaderboardUI::FacebookFriendLeaderboardUI(const FacebookFriendLeaderboardUI& o)
    : Behaviour(o), draggableCamera(o.draggableCamera), dragDir(o.dragDir), face(o.face), nameLabel(o.nameLabel),
      scoreLabel(o.scoreLabel), backTexture(o.backTexture) {}

void FacebookFriendLeaderboardUI::RemapReferences(const engine::ReferenceMap& map) {
    map.Remap(draggableCamera);
    map.Remap(face);
    map.Remap(nameLabel);
    map.Remap(scoreLabel);
    map.Remap(backTexture);
}

void FacebookFriendLeaderboardUI::OnStart() {
    GuiManager::ShowConnecting(10.0f);
    FacebookManager* client = FacebookManager::Instance.get();
    if (!client) return;
    // draggableCamera is the list itself. The callback captures it rather than the row, so the
    // scores still arrive if this row goes away.
    engine::Ref<FacebookLeaderboardUI> list = draggableCamera;
    client->GetFriendsLeaderBoard([list](const FacebookManager::Result&) {
        GuiManager::DestroyLastProgress();
        if (list) list->OnScoresArrived();
    });
}

engine::UIBoxCollider* FacebookFriendLeaderboardUI::Collider() {
    if (!collider_) collider_ = GetComponent<engine::UIBoxCollider>();
    return collider_.get();
}

void FacebookFriendLeaderboardUI::SetItem(const std::shared_ptr<FacebookFriend>& item) {
    if (item) {
        // Redraws repeat the same friend often, and then the labels are left alone. The face is
        // still updated before the early return, because a picture can arrive after its friend is
        // first shown.
        const bool same = item == shown_ && !blank_;
        shown_ = item;
        blank_ = false;
        if (backTexture && !backTexture->activeSelf()) backTexture->SetActive(true);
        if (face) {
            // Without a picture yet the face stays hidden (an untextured face draws as a white box).
            face->SetEnabled(item->photoTexture != nullptr);
            if (item->photoTexture && face->mainTexture() != item->photoTexture) face->SetMainTexture(item->photoTexture);
        }
        if (auto* c = Collider()) c->SetEnabled(true);
        if (same) return;
        if (nameLabel) nameLabel->SetText(item->FBName);
        if (scoreLabel) scoreLabel->SetText(std::to_string(item->Score));
        return;
    }
    // An already blank row has nothing to clear. blank_ starts false, so the first null item does
    // the full clearing.
    if (blank_) return;
    blank_ = true;
    shown_.reset();
    if (face) face->SetEnabled(false);
    if (nameLabel) nameLabel->SetText("");
    if (scoreLabel) scoreLabel->SetText("");
    if (auto* c = Collider()) c->SetEnabled(false);
    if (backTexture && backTexture->activeSelf()) backTexture->SetActive(false);
}

void FacebookFriendLeaderboardUI::OnPress(bool) {
    if (CameraRotate::instance) CameraRotate::instance->DisableRotating = 0.1f;
}

void FacebookFriendLeaderboardUI::OnDrag(engine::Vector2 delta) {
    if (CameraRotate::instance) CameraRotate::instance->DisableRotating = 0.1f;
    // A disabled or hidden row scrolls nothing. Otherwise a direction limited to one axis has the
    // other zeroed before the list gets the movement.
    if (!enabled() || !gameObject()->activeInHierarchy() || !draggableCamera) return;
    const float x = dragDir == UIGridSelected::Alighnment::Vertical ? 0.0f : delta.x;
    const float y = dragDir == UIGridSelected::Alighnment::Horizental ? 0.0f : delta.y;
    draggableCamera->Drag(x, y);
}
