#pragma once
// A row of the gifting page's friends list: the friend's level, car count and country, and the
// button that gives the chosen item to that friend.
#include <memory>
#include <vector>

#include "engine/Ref.h"
#include "social/InboxItem.h"

struct ProfileInfo;

class GiftFriendsItem : public InboxItem {
public:
    GiftFriendsItem();

    // The live rows.
    static inline std::vector<engine::Ref<GiftFriendsItem>> all;

    engine::Ref<engine::UILabel> overallRank, carsCount, likesCount;

    void SetInfo(const ProfileInfo* info);
    void OnGift();
    void DoSendGift();
    // A friend's profile arrived: to this row while it shows that friend, else the first live
    // row that does.
    void onDownloadProfileInfoDone(const std::shared_ptr<IMResponeFriend>& done);

protected:
    void OnCreate() override;
    void OnDestroyed() override;
    void SetupOverride() override;
    void RemapReferences(const engine::ReferenceMap& map) override;
};
