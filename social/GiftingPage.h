#pragma once
// The gifting screen. So far the list of received gifts that the inbox appends to.
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Ref.h"
#include "social/GiftRecords.h"

class GiftingPage : public engine::Behaviour {
public:
    // The registered screen, or none.
    static GiftingPage* Instance();
    void ReceiveItems(const GiftRequest& request);
    std::vector<GiftRequest> receivedItems;

protected:
    void OnCreate() override;
    void OnDestroyed() override;

private:
    static engine::Ref<GiftingPage> instance_;
};
