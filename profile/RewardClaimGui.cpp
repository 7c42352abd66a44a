/*
 * Shows one merged reward from RewardsChecker and lets the player claim one of its products.
 * Initialize picks the group by competitionId, and showClaim fills the cells, message and picture
 * from the group's first reward. A click runs Choose, which remembers the product and opens a
 * confirmation; OnYes passes it to the checker, OnNo allows another choice. Routines wait for
 * carsGrid before they look up cars. When the page closes without a successful claim, OnDestroyed
 * brings back the checker's button, unless replaced_ says otherwise.
 */
#include "profile/RewardClaimGui.h"

#include <cctype>
#include <memory>

#include "core/Debug.h"
#include "core/RequestManager.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UISprite.h"
#include "garage/CarButton.h"
#include "garage/CarInformations.h"
#include "garage/ToggleUnlockButton.h"
#include "paint/ProjectorNGUI.h"
#include "paint/WheelButton.h"
#include "profile/InAppItem.h"
#include "ui/GuiManager.h"
#include "ui/UIGridSelected.h"
#include "ui/UITextureDynamic.h"

namespace {

std::string Spaced(std::string text) {
    for (char& c : text)
        if (c == '_') c = ' ';
    return text;
}

// The name of the wheel sold as productId, from the editor's rim panel when it is there.
std::string WheelNameOf(const std::string& productId) {
    // Without the editor, its rim panel or a matching item the name is empty, and ConfirmationText
    // falls back to the product id.
    ProjectorNGUI* editor = ProjectorNGUI::Instance.get();
    engine::GameObject* rims = editor ? editor->RimPanel.get() : nullptr;
    if (!rims) return "";
    for (auto* item : rims->GetComponentsInChildren<InAppItem>(true))
        if (item->id == productId)
            if (auto* wheel = item->gameObject()->GetComponent<WheelButton>()) return wheel->WheelName;
    return "";
}

} // namespace

RewardClaimGui::RewardClaimGui() {
    RegisterMessage("OnClick", &RewardClaimGui::OnClick);
    RegisterMessage("OnSelect", &RewardClaimGui::OnSelect);
    RegisterMessage("OnYes", &RewardClaimGui::OnYes);
    RegisterMessage("OnNo", &RewardClaimGui::OnNo);
}

void RewardClaimGui::RemapReferences(const engine::ReferenceMap& map) {
    for (auto& cell : cars) map.Remap(cell);
    for (auto& parts : cellParts) {
        map.Remap(parts.root);
        map.Remap(parts.caption);
        map.Remap(parts.money);
    }
    map.Remap(CompetitionImage);
    map.Remap(CompetitionMessage);
    map.Remap(carsGrid);
    map.Remap(unlockToggleButton);
    map.Remap(selectedButton);
    map.Remap(messageObject);
}

void RewardClaimGui::Initialize() {
    RewardsChecker* checker = RewardsChecker::instance.get();
    if (!checker || checker->Rewards.empty()) {
        Debug::LogError("No competitions wins");
        // Set before the destruction, because OnDestroyed reads it and would otherwise show the
        // rewards button with no rewards to check. Nothing of the page may be used after
        // DestroyImmediate, hence the return.
        replaced_ = true;
        engine::DestroyImmediate(gameObject());
        return;
    }
    for (auto& cell : cars)
        if (auto* button = cell.get()) button->grid = carsGrid;
    carsInfo.clear();
    if (auto* grid = carsGrid.get()) {
        // The sorted list may not have been built yet, and carsInfo would then stay empty.
        if (grid->SortedChilds.empty()) grid->CalculatedSorted();
        for (const auto& child : grid->SortedChilds)
            if (auto* t = child.get())
                if (auto* car = t->gameObject()->GetComponent<CarInformations>()) carsInfo.push_back(car);
    }
    // A negative id becomes 0 before the cast, as -1 would turn into a huge index. An id past the
    // end shows no claim.
    const std::size_t at = static_cast<std::size_t>(std::max(competitionId, 0));
    if (at < checker->Rewards.size()) showClaim(checker->Rewards[at]);
}

// Centres one or two cells on the second of three places. With cells at 0, 200 and 400 the spacing
// is 200: a single cell moves to 200, and two cells move by 100 to 100 and 300. Other counts stay
// put.
std::pair<float, float> RewardClaimGui::CentringShift(int count, float spacing) {
    if (count == 1) return {spacing, 0.0f};
    if (count == 2) return {spacing / 2.0f, spacing / 2.0f};
    return {0.0f, 0.0f};
}

void RewardClaimGui::showClaim(const RewardsChecker::MergedReward& group) {
    // Kept as a copy, since Choose needs the group later for the confirmation text.
    group_ = group;
    if (group.Merged.empty()) return;
    const RewardsChecker::Reward& first = group.Merged.front();
    if (!first.ImageURL.empty()) {
        // Stops an earlier download so that it cannot finish late and replace the newer picture.
        StopRoutine(loading_);
        loading_ = StartRoutine(loadImage(first));
    }
    if (auto* label = CompetitionMessage.get()) label->SetText(first.Message);
    const int n = static_cast<int>(first.Rewards.size());
    for (int i = 0; i < static_cast<int>(cars.size()); ++i) {
        CarButton* cell = cars[static_cast<std::size_t>(i)].get();
        if (!cell) continue;
        const bool shown = i < n;
        // cellParts may be shorter than cars; a cell without parts still gets its product but no
        // caption or money picture.
        const CellParts* parts = static_cast<std::size_t>(i) < cellParts.size() ? &cellParts[static_cast<std::size_t>(i)] : nullptr;
        if (parts && parts->root) parts->root->SetActive(shown);
        cell->gameObject()->SetActive(shown);
        if (!shown) continue;
        const std::string& product = first.Rewards[static_cast<std::size_t>(i)];
        cell->SetCar(product);
        cell->setInfo();
        if (!parts) continue;
        const std::string lower = [&] {
            std::string t = product;
            // The cast to unsigned char is required: tolower is undefined for negative char
            // values.
            for (char& c : t) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            return t;
        }();
        const bool money = lower.find("coins") != std::string::npos || lower.find("gems") != std::string::npos;
        if (auto* picture = parts->money.get()) {
            picture->gameObject()->SetActive(money);
            // Gems win when both words occur. The coin is also set for other products, where the
            // picture was just hidden.
            picture->SetSpriteName(lower.find("gems") != std::string::npos ? "icon_gem" : "icon_coin");
        }
        if (auto* label = parts->caption.get()) {
            const CarInformations* car = cell->getCarInfo();
            label->SetText(car ? car->carName : Spaced(product));
        }
    }
    // Centring moves the first two cells; with fewer than two cells there is nothing to measure.
    if (cars.size() < 2 || !cars[0] || !cars[1]) return;
    // Moves the root when there is one, so the caption and picture under it can travel with the
    // cell.
    auto placeOf = [&](std::size_t i) {
        if (i < cellParts.size() && cellParts[i].root) return cellParts[i].root->transform();
        return cars[i]->transform();
    };
    engine::Transform* a = placeOf(0);
    engine::Transform* b = placeOf(1);
    // Measured before either cell moves; both shifts depend on this one distance.
    const float spacing = b->localPosition().x - a->localPosition().x;
    const auto [shiftA, shiftB] = CentringShift(n, spacing);
    auto move = [](engine::Transform* t, float dx) {
        auto p = t->localPosition();
        p.x += dx;
        t->SetLocalPosition(p);
    };
    move(a, shiftA);
    move(b, shiftB);
}

// The reward is taken by value, so the coroutine owns its copy and the URL stays valid after the
// wait, even if group_ has changed.
engine::Routine RewardClaimGui::loadImage(RewardsChecker::Reward reward) {
    auto request = RequestManager::GetTexture(reward.ImageURL);
    co_await request->Send();
    // The initial 2 by 2 size is provisional; LoadImage fills the texture from the downloaded
    // bytes.
    auto picture = std::make_shared<engine::Texture2D>(2, 2);
    const auto& bytes = request->bytes();
    if (request->error().empty() &&
        picture->LoadImage(std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()))) {
        if (auto* image = CompetitionImage.get()) image->SetTexture(picture);
        co_return;
    }
    // On failure the image already on the page is left as it is.
    Debug::LogError("Error loading competetion image: " + reward.ImageURL + "   --> " +
                    (request->error().empty() ? std::string("not a picture") : request->error()));
}

std::string RewardClaimGui::ConfirmationText(const RewardsChecker::MergedReward& group, const std::string& product,
                                             const CarInformations* car) {
    // The choices are ordered: a car's name comes first, then a merged group's total, then a
    // wheel's name, then the id with spaces.
    if (car) return car->carName;
    if (group.Merged.size() > 1) {
        const auto& first = group.Merged.front().Rewards;
        // The word before the first underscore names the kind: "coins_500" in a group with a count
        // of 1500 gives "coins 1500". Without an underscore the whole id is used.
        const std::string word = first.empty() ? "" : first.front().substr(0, first.front().find('_'));
        return word + " " + std::to_string(group.count);
    }
    if (product.find("jqs_wheel_") != std::string::npos) {
        const std::string name = WheelNameOf(product);
        if (!name.empty()) return name;
    }
    return Spaced(product);
}

void RewardClaimGui::OnClick(engine::GameObject* cellObject) {
    // Further clicks are ignored while a choice is pending. OnNo clears the flag, as does Choose
    // when its cell has gone.
    if (OnClick_clicked || !cellObject) return;
    CarButton* cell = cellObject->GetComponent<CarButton>();
    if (!cell) return;
    OnClick_clicked = true;
    StopRoutine(choosing_);
    choosing_ = StartRoutine(Choose(cell));
}

engine::Routine RewardClaimGui::Choose(engine::Ref<CarButton> cell) {
    selectedButton = cell;
    // The id that OnYes later claims, so it must be set before the confirmation opens.
    selectedReward = cell ? cell->CarId : "";
    while (!carsGrid) co_await engine::WaitForSeconds(0.2f);
    // Tested again because the cell may have gone during the wait. The flag is released, or later
    // clicks would be ignored.
    if (!cell) {
        OnClick_clicked = false;
        co_return;
    }
    // The cell needs its grid before getCarInfo looks for the car.
    if (!cell->grid) cell->grid = carsGrid;
    selectedCar = cell->getCarInfo();
    const std::string text = ConfirmationText(group_, selectedReward, selectedCar);
    messageObject = GuiManager::ShowItemClaimConfirmation(gameObject(), text);
    if (messageObject) GuiManager::SetGui(messageObject.get(), "claim_reward");
}

void RewardClaimGui::OnYes() {
    if (auto* dialog = messageObject.get()) engine::Destroy(dialog);
    if (RewardsChecker* checker = RewardsChecker::instance.get()) checker->Claim(selectedReward);
}

void RewardClaimGui::OnNo() {
    OnClick_clicked = false;
    if (auto* dialog = messageObject.get()) engine::Destroy(dialog);
}

// Selecting updates selectedCar without opening a confirmation or touching selectedReward, so it
// cannot change what OnYes claims.
void RewardClaimGui::OnSelect(engine::GameObject* cellObject) {
    CarButton* cell = cellObject ? cellObject->GetComponent<CarButton>() : nullptr;
    if (!cell) return;
    StopRoutine(selecting_);
    selecting_ = StartRoutine(SelectCell(cell));
}

engine::Routine RewardClaimGui::SelectCell(engine::Ref<CarButton> cell) {
    while (!carsGrid) co_await engine::WaitForSeconds(0.2f);
    if (!cell) co_return;
    if (!cell->grid) cell->grid = carsGrid;
    // A cell without car data, such as coins, leaves the previous selection in place.
    if (CarInformations* car = cell->getCarInfo()) selectedCar = car;
}

// Searches the list Initialize built; -1 means the id is not among those cars, so callers must
// test before using it as an index.
int RewardClaimGui::getIconIndex(const std::string& carId) const {
    for (const CarInformations* car : carsInfo)
        if (car && car->carID == carId) return car->IconIndex;
    Debug::Log("Can not find car " + carId);
    return -1;
}

void RewardClaimGui::Replace() {
    // Set before Destroy so that OnDestroyed, whenever it runs, leaves the rewards button alone.
    replaced_ = true;
    engine::Destroy(gameObject());
}

void RewardClaimGui::OnDestroyed() {
    if (replaced_) return;
    RewardsChecker* checker = RewardsChecker::instance.get();
    // After a successful claim the button stays as it is; otherwise it returns so the player can
    // open the rewards again.
    if (checker && !checker->claimSucceed)
        if (auto* button = checker->checkRewardsButton.get()) button->SetActive(true);
}
