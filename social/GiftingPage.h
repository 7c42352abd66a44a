#pragma once
// The gifting screen: the giftable inventory and the two gift logs fetched from the store server,
// the tabs it opens with, and the send and answer operations.
#include <optional>
#include <string>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Event.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "social/ClubRecords.h"
#include "social/GiftRecords.h"

class GiftingPage : public engine::Behaviour {
public:
    // The registered screen, or none.
    static GiftingPage* Instance();
    static inline engine::Event<> OnReceiveItems;
    static inline engine::Event<> OnSend;
    static inline engine::Event<> OnClaim;

    GiftingPage();

    // The page's whole interface root: inactive hides it.
    engine::Ref<engine::GameObject> guiCamera;
    engine::Ref<engine::GameObject> carList, nosList, propsList, friendsList, giftRequestPage;
    // Objects that take the named message "OnClick".
    engine::Ref<engine::GameObject> giftInfoButton, giftButton, LogButton;

    std::vector<InventoryItem> MyItems;
    std::vector<GiftRequest> SentItems;
    std::vector<GiftRequest> ReceiveItems;
    std::optional<DriftClubMember> clubGift;
    std::string selectedItemId;

    void Show();
    void ShowClubGift(const DriftClubMember& clubMember);
    void Hide();
    void OnBack();
    void OnLogs();
    void OnGift();
    void OnGiftNos();
    void OnGiftProps();

    void GetGiftingCars();
    void SendGift(GiftRequest req);
    // status: 1 accepts, 2 refuses.
    void ClaimGift(int giftId, int status);

    bool IsInventoryItemAvailable(const std::string& itemId) const;
    int totalPendingGiftsCount() const;

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnDestroyed() override;
    void RemapReferences(const engine::ReferenceMap& map) override;

private:
    engine::Routine FetchRoutine();
    engine::Routine SendRoutine(GiftRequest req);
    engine::Routine ClaimRoutine(int giftId, int status);
    void Open();

    static engine::Ref<GiftingPage> instance_;
};

// The garage entry that opens the page.
class ShowGiftingPage : public engine::Behaviour {
public:
    ShowGiftingPage();
    void OnClick();
};
