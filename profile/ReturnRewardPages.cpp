/*
 * Loads the monthly return reward from the server and shows its products in cells, and lets two
 * profile buttons open the monthly and weekly pages. The monthly page hides its cells on creation,
 * sends the request on start and passes a good reply to ShowProducts. A failed request, an
 * unreadable reply or a server error is logged and leaves the cells hidden.
 */
#include "profile/ReturnRewardPages.h"

#include "core/ConfigFile.h"
#include "core/Debug.h"
#include "core/RequestManager.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "garage/CarButton1.h"
#include "profile/RewardClaimGui.h"
#include "profile/RewardsChecker.h"
#include "ui/GuiManager.h"

GetMonthlyReturnCars::GetMonthlyReturnCars() { RegisterMessage("OnOk", &GetMonthlyReturnCars::OnOk); }

void GetMonthlyReturnCars::RemapReferences(const engine::ReferenceMap& map) {
    for (auto& cell : cars) map.Remap(cell);
    map.Remap(rewardsChecker);
}

void GetMonthlyReturnCars::OnCreate() {
    // Hidden until the reply arrives; ShowProducts switches on those that get a product.
    for (auto& cell : cars)
        if (auto* c = cell.get()) c->gameObject()->SetActive(false);
}

void GetMonthlyReturnCars::OnStart() { StartRoutine(LoadCars()); }

engine::Routine GetMonthlyReturnCars::LoadCars() {
    const engine::WebForm form = RewardsChecker::PlayerBuildForm();
    auto request = RequestManager::Get(ConfigFile::InAppVerificationServer() + "get_daily_rewards.jsp", form);
    co_await request->Send();
    if (!request->error().empty()) {
        Debug::LogError("get_daily_rewards " + request->error());
        co_return;
    }
    const std::string text = request->text();
    // Only the first line is parsed. Without a line break find gives npos, and substr then takes
    // the whole text.
    const auto reply = ReadReplyText<DailyRewardsReturn>(text.substr(0, text.find('\n')));
    if (!reply) {
        Debug::LogError("empty replay");
        co_return;
    }
    if (!reply->Error.empty()) {
        Debug::LogError(reply->Error);
        co_return;
    }
    ShowProducts(reply->Rewards);
}

void GetMonthlyReturnCars::ShowProducts(std::vector<std::string> products) {
    if (!rewardsChecker) rewardsChecker = engine::FindObjectOfType<RewardsChecker>();
    for (auto& p : products)
        for (auto at = p.find("HVN_"); at != std::string::npos; at = p.find("HVN_")) p.erase(at, 4);
    const int n = static_cast<int>(products.size());
    for (int i = 0; i < static_cast<int>(cars.size()); ++i) {
        CarButton1* cell = cars[static_cast<std::size_t>(i)].get();
        // Products beyond the last cell are not shown, and cells beyond the last product stay
        // hidden.
        if (!cell || i >= n) continue;
        if (rewardsChecker) cell->grid = rewardsChecker->carsGrid;
        cell->gameObject()->SetActive(true);
        cell->SetCar(products[static_cast<std::size_t>(i)]);
    }
    if (cars.size() < 2 || !cars[0] || !cars[1]) return;
    engine::Transform* a = cars[0]->transform();
    engine::Transform* b = cars[1]->transform();
    // The shift is added to the current positions, so ShowProducts is meant to run once on a
    // freshly made page. Three or more products move nothing.
    const auto [shiftA, shiftB] = RewardClaimGui::CentringShift(n, b->localPosition().x - a->localPosition().x);
    for (auto [t, dx] : {std::pair{a, shiftA}, std::pair{b, shiftB}}) {
        auto p = t->localPosition();
        p.x += dx;
        t->SetLocalPosition(p);
    }
}

void GetMonthlyReturnCars::OnOk() { engine::DestroyImmediate(gameObject()); }

GetWeeklyReturnRewards::GetWeeklyReturnRewards() { RegisterMessage("OnOk", &GetWeeklyReturnRewards::OnOk); }

void GetWeeklyReturnRewards::OnOk() { engine::DestroyImmediate(gameObject()); }

namespace {

// A screen that already exists is not pushed again, so repeated clicks open one page.
void PushUnderProfile(const char* screen) {
    if (engine::GameObject::Find(screen)) return;
    GuiManager::PushGui(std::string(screen), "ProfilePage");
}

} // namespace

LoadMonthlyCars::LoadMonthlyCars() { RegisterMessage("OnClick", &LoadMonthlyCars::OnClick); }

void LoadMonthlyCars::OnClick() { PushUnderProfile("ProfileCarsGui"); }

LoadWeeklyRewards::LoadWeeklyRewards() { RegisterMessage("OnClick", &LoadWeeklyRewards::OnClick); }

void LoadWeeklyRewards::OnClick() { PushUnderProfile("ProfileRewardsGui"); }
