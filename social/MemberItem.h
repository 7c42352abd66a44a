#pragma once
// A row of the my-club page's member list: name, level, flag, presence, owner badge and the
// player's own highlight; play in the member's room, gift, kick, and a tick for kicking.
#include <memory>
#include <string>

#include "engine/Event.h"
#include "engine/Ref.h"
#include "social/ClubRecords.h"
#include "ui/BetterListItem.h"

namespace engine {
class Texture;
class UILabel;
class UICheckbox;
class UITexture;
}
class UITextureDynamic;

class MemberItem : public BetterListItem {
public:
    MemberItem();
    MemberItem(const MemberItem& other);

    engine::Ref<engine::UILabel> rank, name, points;
    engine::Ref<UITextureDynamic> flag;
    engine::Ref<engine::UITexture> avatar;
    engine::Ref<engine::GameObject> statusOff, statusON, statusAway, leaderIcon, meHighlighter;
    engine::Ref<engine::GameObject> playButton, kickButton, giftButton;
    engine::Ref<engine::UICheckbox> select;
    std::shared_ptr<DriftClubMember> member;
    int memberIndex = -1;

    // Fills the row, or collapses it without a member.
    void Setup(std::shared_ptr<DriftClubMember> shown, int index);
    void SetFlag(const std::string& code);
    void OnPlay();
    void OnGift();
    void OnKick();
    void DoKick();
    void OnChecked(bool state);
    // The presence icons from the club client; the chat's presence callback.
    void UpdateStatus();
    void UpdateStatus(const std::string& user, int status);
    // The member's country and face from the player information, once a member record.
    void LoadMemberImageUrl(std::shared_ptr<DriftClubMember> shown);
    // Joins the member's room; a room gone meanwhile ends it with a log line.
    engine::Routine joinPlayerRoom();

protected:
    void OnDeactivated() override;
    void OnDestroyed() override;
    void RemapReferences(const engine::ReferenceMap& map) override;

private:
    void ShowPresence(int status);
    void ShowAvatar(std::shared_ptr<engine::Texture> picture);
    // The avatar widget's first picture, shown until a member's face arrives.
    static inline std::shared_ptr<engine::Texture> defaultAvatar_;
    void Subscribe();
    // The row's presence subscription: the chat's callback reaches the row while it lives.
    std::shared_ptr<MemberItem*> presenceToken_;
    engine::EventToken check_;
};
