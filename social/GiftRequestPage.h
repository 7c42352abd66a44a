#pragma once
// The gifting page's log tab: every gift sent and received, newest first, in a virtual list of
// rows; each row shows the other party's name and face, the item, the status and the age, and
// a pending received gift's accept and refuse buttons.
#include <memory>
#include <string>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Event.h"
#include "engine/Ref.h"
#include "social/GiftRecords.h"
#include "ui/BetterListItem.h"

namespace engine {
class Material;
class Texture;
class UILabel;
class UITexture;
}
class BetterList;
class UITextureDynamic;

class GiftRequestCarButton : public engine::Behaviour {
public:
    engine::Ref<UITextureDynamic> icon;
    void SetCarFromProductID(const std::string& productID);

protected:
    void RemapReferences(const engine::ReferenceMap& map) override;
};

class GiftRequestIcon : public BetterListItem {
public:
    GiftRequestIcon();

    static constexpr const char* kStatusPictures[] = {"gift_pending_icon", "gift_accepted_icon", "gift_refused_icon",
                                                      "gift_expired_icon", "gift_owned_icon"};
    // The avatar widget's material as the scene set it up, from the first row set up.
    static inline std::shared_ptr<engine::Material> defaultAvatar;

    engine::Ref<engine::UILabel> nameLabel, timeLabel;
    engine::Ref<engine::UITexture> avatar;
    engine::Ref<GiftRequestCarButton> carIcon;
    engine::Ref<UITextureDynamic> status;
    engine::Ref<engine::GameObject> acceptButton, rejectButton;
    std::shared_ptr<GiftRequest> gift;   // the shown gift, none for a collapsed row

    // Fills the row for gift, or collapses it for none.
    void Setup(std::shared_ptr<GiftRequest> shown, int itemIndex);
    // "n L" for the largest whole unit of serverTime - seconds; "" under a minute or ahead.
    static std::string time_elapsed_string(long long seconds, long long serverTime);
    void SetAvatar(std::shared_ptr<engine::Texture> texture);
    void OnAccept();
    void OnDelete();

protected:
    void OnActivated() override;
    void OnDeactivated() override;
    void RemapReferences(const engine::ReferenceMap& map) override;

private:
    void StartUp();
    bool Shows(const std::shared_ptr<GiftRequest>& g) const { return g && gift == g; }
    engine::Routine LoadMemberImageUrl(std::shared_ptr<GiftRequest> g);
    engine::Routine LoadMemberImage(std::shared_ptr<GiftRequest> g, std::string url);
};

class GiftRequestPage : public engine::Behaviour {
public:
    GiftRequestPage();

    std::vector<std::shared_ptr<GiftRequest>> allGiftRequests;
    engine::Ref<BetterList> betterList;
    // The rows' parent; none: the list's object.
    engine::Ref<engine::GameObject> rows;
    engine::Ref<engine::GameObject> emptyNote;   // shown while the log is empty

    void Refresh();
    void UpdateItems(int index);

protected:
    void OnActivated() override;
    void OnDeactivated() override;
    void RemapReferences(const engine::ReferenceMap& map) override;

private:
    engine::EventToken claimed_, newGift_, received_;
};
