#pragma once
// One offers layout: builds a card per offer from its card template into the carousel, a page
// dot per card, and in the small layout steps the carousel on by itself.
#include <string>

#include "engine/Behaviour.h"
#include "engine/Ref.h"

class Paging;
class UIGridSelected;

class OfferGUI : public engine::Behaviour {
public:
    OfferGUI();
    OfferGUI(const OfferGUI&) = default;

    std::string cardTemplate;                    // template name of a card
    std::string pagingIcon;                      // template name of a page dot
    engine::Ref<engine::GameObject> offset;      // the table that holds the cards
    engine::Ref<engine::GameObject> dragCamera;  // carries the carousel
    engine::Ref<Paging> paging;
    engine::Ref<UIGridSelected> grid;
    float autoScrollTime = 5.0f;

    void SetupBig(int selectedIndex);
    void SetupSmall(int selectedIndex);
    void AutoScroll();
    void ResetAutoScroll();

    void RemapReferences(const engine::ReferenceMap& map) override;

protected:
    void OnCreate() override;

private:
    void Setup(int selectedIndex, bool small);
};
