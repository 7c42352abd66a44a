/*
 * Switches the page between four event tiers, numbered 0 to 3 from Free to Platinum. Activation
 * picks a tier from the club's current event, and the tab messages pick one directly; both go
 * through Select. Select first redraws tabs and reward panels through Enable, then LoadEventInfo
 * sets up the action button for that tier. The event type is read afresh from the club manager
 * each time, so the button follows the club's state at that moment.
 */
#include "social/BuyEventPage.h"

#include "engine/GameObject.h"
#include "social/ClubPageRules.h"
#include "social/DriftClubManager.h"
#include "ui/UILabelDynamic.h"
#include "ui/UITextureDynamic.h"

BuyEventPage::BuyEventPage() {
    RegisterMessage("OnFree", &BuyEventPage::OnFree);
    RegisterMessage("OnPremium", &BuyEventPage::OnPremium);
    RegisterMessage("OnGold", &BuyEventPage::OnGold);
    RegisterMessage("OnPlatinum", &BuyEventPage::OnPlatinum);
}

// Covers the page's ten object references; one added to the class needs adding here too.
void BuyEventPage::RemapReferences(const engine::ReferenceMap& map) {
    for (auto* ref : {&free, &premium, &gold, &platinum, &freeReward, &premiumReward, &goldReward, &platinumReward,
                      &buyButton, &eventInfoImage})
        map.Remap(*ref);
}

int BuyEventPage::ClubEventType() {
    auto* manager = DriftClubManager::instance();
    if (!manager || !manager->joinedClub || !manager->joinedClub->club_event) return -1;
    return static_cast<int>(manager->joinedClub->club_event->type);
}

// With no club or no event the type is -1, and PreselectedTier has to cope with that value.
void BuyEventPage::OnActivated() { Select(club_pages::PreselectedTier(ClubEventType())); }

void BuyEventPage::OnFree() { Select(0); }
void BuyEventPage::OnPremium() { Select(1); }
void BuyEventPage::OnGold() { Select(2); }
void BuyEventPage::OnPlatinum() { Select(3); }

void BuyEventPage::Select(int tier) {
    engine::GameObject* tabs[] = {free.get(), premium.get(), gold.get(), platinum.get()};
    // A tier outside 0 to 3 falls back to the Free tab, which keeps the array index in range.
    // LoadEventInfo still gets the number as given: tier 4 lights Free but is stored as 4.
    Enable(tabs[tier < 0 || tier > 3 ? 0 : tier]);
    LoadEventInfo(tier);
}

void BuyEventPage::Disable(engine::GameObject* tab) {
    if (!tab) return;
    if (auto* picture = tab->GetComponentInChildren<UITextureDynamic>(true)) picture->SetFile("buycar_d");
}

void BuyEventPage::Enable(engine::GameObject* tab) {
    // Everything is reset first, so at most one tab is lit and one reward panel shown, whichever
    // was selected before.
    for (auto* each : {free.get(), premium.get(), gold.get(), platinum.get()}) Disable(each);
    for (auto* panel : {freeReward.get(), premiumReward.get(), goldReward.get(), platinumReward.get()})
        if (panel) panel->SetActive(false);
    if (!tab) return;
    const std::string& name = tab->name();
    // The panel is chosen by the tab object's name, so renaming a tab in the scene lights it
    // without showing a reward.
    engine::GameObject* shown = name == "Free"      ? freeReward.get()
                                : name == "Premium" ? premiumReward.get()
                                : name == "Gold"    ? goldReward.get()
                                : name == "Platinum" ? platinumReward.get()
                                                     : nullptr;
    if (shown) shown->SetActive(true);
    if (auto* picture = tab->GetComponentInChildren<UITextureDynamic>(true)) picture->SetFile("buycar");
}

void BuyEventPage::LoadEventInfo(int tier) {
    selectedTier = tier;
    const int type = ClubEventType();
    if (auto* button = buyButton.get()) button->SetActive(club_pages::BuyButtonShown(type, tier));
    auto* label = buyButton ? buyButton->GetComponentInChildren<UILabelDynamic>(true) : nullptr;
    if (!label) return;
    // The scene's caption must be saved before "Start" can replace it. Opening on tier 0 without
    // an event saves it and shows "Start"; choosing tier 2 then brings the saved one back.
    if (paidCaption_.empty()) paidCaption_ = label->TextKey();
    // The free tier starts an event; the paid tiers keep the scene's caption.
    label->SetTextKey(type < 0 && tier == 0 ? "Start" : paidCaption_);
}
