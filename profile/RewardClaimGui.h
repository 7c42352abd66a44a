#pragma once
// The reward claim screen: the products of one reward group as icon cells; a tapped cell asks
// for confirmation and the confirmed product is claimed through the rewards checker.
#include <string>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Ref.h"
#include "profile/RewardsChecker.h"

class CarButton;
class CarInformations;
class ToggleUnlockButton;
class UIGridSelected;
class UITextureDynamic;
namespace engine {
class UILabel;
class UISprite;
}

class RewardClaimGui : public engine::Behaviour {
public:
    RewardClaimGui();
    RewardClaimGui(const RewardClaimGui&) = default;

    std::vector<engine::Ref<CarButton>> cars;
    // What the screen's own cells add around each icon (optional, by the cell's position): the
    // pressable the icon sits on, a caption naming the product and a coin or gem picture for
    // amounts of money, which have no icon of their own.
    struct CellParts {
        engine::Ref<engine::GameObject> root;
        engine::Ref<engine::UILabel> caption;
        engine::Ref<engine::UISprite> money;
    };
    std::vector<CellParts> cellParts;
    engine::Ref<UITextureDynamic> CompetitionImage;
    engine::Ref<engine::UILabel> CompetitionMessage;

    engine::Ref<UIGridSelected> carsGrid;
    engine::Ref<ToggleUnlockButton> unlockToggleButton;

    std::vector<CarInformations*> carsInfo;
    int competitionId = 0;
    engine::Ref<CarButton> selectedButton;
    CarInformations* selectedCar = nullptr;
    std::string selectedReward;
    engine::Ref<engine::GameObject> messageObject;
    bool OnClick_clicked = false;

    void Initialize();
    void showClaim(const RewardsChecker::MergedReward& group);
    engine::Routine loadImage(RewardsChecker::Reward reward);
    void OnClick(engine::GameObject* cell);
    void OnSelect(engine::GameObject* cell);
    void OnYes();
    void OnNo();
    int getIconIndex(const std::string& carId) const;
    // Closes the popup for the next one: its closing shows no check-rewards button.
    void Replace();

    // The confirmation text of a product of group (cars by name, wheels by their name).
    static std::string ConfirmationText(const RewardsChecker::MergedReward& group, const std::string& product,
                                        const CarInformations* car);
    // How far each of the first two cells moves along x for count products, given the first
    // two cells' spacing.
    static std::pair<float, float> CentringShift(int count, float spacing);

    void RemapReferences(const engine::ReferenceMap& map) override;

protected:
    void OnDestroyed() override;

private:
    engine::Routine Choose(engine::Ref<CarButton> cell);
    engine::Routine SelectCell(engine::Ref<CarButton> cell);
    RewardsChecker::MergedReward group_;
    bool replaced_ = false;
    engine::RoutineHandle loading_, choosing_, selecting_;
};

// Marks the second claim screen; no behaviour.
class RewardClaimGui2 : public engine::Behaviour {};
