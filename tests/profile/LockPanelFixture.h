/*
 * Prepares a garage scene in which tests check what the lock panel shows for a selected car. SetUp
 * only registers model templates, a price reply and a scene builder; the objects appear when
 * LoadGarage loads the scene and waits for the prices. A test may call Own before that, then Show
 * to pick a car, and reads the panel through Shown, Value and Caption. The helpers find objects by
 * path, so names in the builder and in the helpers must change together. TearDown clears the
 * global registrations.
 */
#pragma once
// A garage on the loopback store: a carousel with a store car, a free car and a reward car,
// the lock panel with its price buttons and captions, and the livery catalogue.
#include <memory>
#include <string>
#include <vector>

#include "StoreFixture.h"
#include "engine/Asset.h"
#include "profile/InAppReciepts.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/ui/UILabel.h"
#include "garage/CarInformations.h"
#include "garage/LiveryManager.h"
#include "garage/scrollerNextButton.h"
#include "ui/UIGridSelected.h"

namespace storetest {

// A null parent leaves the object at the top level of the scene.
inline engine::GameObject* Under(engine::GameObject* parent, const std::string& name) {
    auto* go = engine::GameObject::Create(name);
    if (parent) go->transform()->SetParent(parent->transform(), false);
    return go;
}

// Panel, Grid and Show dereference what they look up, so they are valid only after LoadGarage has
// succeeded.
class LockPanelFixture : public StoreFixture {
protected:
    void SetUp() override {
        StoreFixture::SetUp();
        CarInformations::ResetForTests();
        // Four cars in three variants give twelve templates, such as InGarage/car_free_model_LOW.
        // The middle part must match the model names set on the cars below.
        for (const char* id : {"jqs_jetfire", "jqs_lunchbox", "car_free", "reward_car"})
            for (const char* suffix : {"", "_MED", "_LOW"}) {
                const std::string name = std::string(id) + "_model" + suffix;
                models.push_back("InGarage/" + name);
                // Takes the name by value, since the template runs long after this loop has ended.
                engine::Resources::RegisterTemplate(models.back(), [name] { return engine::GameObject::Create(name); });
            }
        // The first id arrives in capitals while the car is jqs_jetfire, so its price is found
        // only if case is ignored. car_free and reward_car have no price.
        server.On(StorePath("get_vm_prices.jsp"), LoopbackReply::Ok(Prices(R"([
            {"productId":"JQS_JETFIRE","coins":400,"gems":40},
            {"productId":"jqs_jetfire_combo_style1","coins":600,"gems":60},
            {"productId":"jqs_jetfire_style1","coins":150,"gems":0},
            {"productId":"jqs_lunchbox","coins":300,"gems":0}])")));
        // Runs at each load of the scene, not here, so a reload starts from fresh objects.
        engine::SceneRegistry::Add("MainmenuStore", [] {
            content::BuildSceneGuiManager();
            engine::GameObject::Create("Store")->AddComponent<InAppRecieptManager>();
            auto* liveries = engine::GameObject::Create("Liveries")->AddComponent<LiveryManager>();
            auto livery = [](const std::string& car, const std::string& id, int level) {
                Livery l;
                l.carId = car;
                l.id = id;
                l.upgradeLevel = level;
                l.displayName = id;
                return l;
            };
            // Level 0 is the basic look and level 1 an upgrade. jqs_lunchbox has nothing to
            // upgrade to, and reward_car has no livery at all.
            liveries->allLiveries = {livery("jqs_jetfire", "basic", 0), livery("jqs_jetfire", "style1", 1),
                                     livery("jqs_lunchbox", "basic", 0), livery("car_free", "basic", 0),
                                     livery("car_free", "style1", 1)};
            auto* scene = engine::GameObject::Create("_Inst_GarageScene");
            auto* view = Under(scene, "carView");
            auto* grid = Under(view, "camera")->AddComponent<UIGridSelected>();
            grid->sortType = UIGridSelected::SortType::x;
            auto* cars = Under(scene, "Cars");
            grid->nodesParent = cars;
            float x = 0;
            for (const char* id : {"jqs_jetfire", "jqs_lunchbox", "car_free", "reward_car"}) {
                auto* go = Under(cars, id);
                // Inactive while the component is filled in, so that its start-up code does not
                // run with an empty carID; SetActive(true) below releases it.
                go->SetActive(false);
                // The grid sorts by x, so the positions 0, 6, 12 and 18 fix the carousel order to
                // that of the list.
                go->transform()->SetLocalPosition({x, 0, 0});
                x += 6;
                auto* car = go->AddComponent<CarInformations>();
                car->carID = id;
                car->carName = id;
                car->carModelHIAsset = std::string(id) + "_model";
                car->carModelLOWAsset = car->carModelHIAsset;
                // Goes through std::string because comparing two char pointers would compare
                // addresses, not text.
                car->unlockAtStart = std::string(id) == "car_free";
                car->rewardCar = std::string(id) == "reward_car";
                go->SetActive(true);
            }
            auto* panelGo = engine::GameObject::Create("LockPanel");
            auto* panel = panelGo->AddComponent<ToggleUnlockButton>();
            // Buttons start hidden, so a test sees one as shown only after the panel has turned it
            // on. The child must be called "value", the name Value looks up.
            auto button = [&](const std::string& name) {
                auto* b = Under(panelGo, name);
                Under(b, "value")->AddComponent<engine::UILabel>();
                b->SetActive(false);
                return b;
            };
            panel->coinButton = button("CoinButton");
            panel->gemButton = button("GemButton");
            panel->unlockBackground = Under(panelGo, "Background");
            // "buy" and "upgrade" are the names that Caption accepts.
            Under(panel->unlockBackground.get(), "buy")->AddComponent<engine::UILabel>();
            Under(panel->unlockBackground.get(), "upgrade")->AddComponent<engine::UILabel>();
            panel->GiftButton = Under(panelGo, "GiftButton");
            panel->rewardButton = Under(panelGo, "RewardHint");
            panel->watchCarAds = Under(panelGo, "WatchAds");
            panel->messageLabel = Under(panelGo, "Message")->AddComponent<engine::UILabel>();
            auto* arrow = Under(panelGo, "Next")->AddComponent<scrollerNextButton>();
            arrow->grid = grid;
            panel->scrollNextCarButton = arrow->gameObject();
            // Passes selection events on to the panel; without this link Show would move the
            // carousel and leave the panel unaware.
            grid->forwardOnSelect.emplace_back(panelGo);
        });
    }
    void TearDown() override {
        // The manager exists only if a test loaded the garage. It is destroyed at once so that
        // Instance does not reach the next test.
        if (LiveryManager::Instance) engine::DestroyImmediate(LiveryManager::Instance->gameObject());
        // An empty function takes the place of each template registered in SetUp.
        for (const auto& name : models) engine::Resources::RegisterTemplate(name, {});
        CarInformations::ResetForTests();
        StoreFixture::TearDown();
    }

    void LoadGarage() {
        engine::SceneManager::LoadScene("MainmenuStore");
        engine::SceneManager::ProcessPendingLoads();
        Frames(1);
        // Waits for the prices and for the store to be idle, so that checks do not race the reply.
        // A failed ASSERT leaves only this helper; the calling test goes on.
        ASSERT_TRUE(Until([&] { return !Store().ProductPriceFromServer.empty() && !Store().inProgress; }));
    }
    ToggleUnlockButton& Panel() { return *ToggleUnlockButton::Instance; }
    // The aggregate takes id, message, status, while the parameters put status second so that the
    // message can be left out.
    static std::shared_ptr<InAppRecieptV1> Entry(const std::string& id, int status, const std::string& message = "") {
        return std::make_shared<InAppRecieptV1>(InAppRecieptV1{id, message, status});
    }
    // The device copy of the owned items before the garage loads.
    void Own(const InAppReciepts& doc) {
        PlayerPrefsWrapper::SetStringToProfile(userId, InAppRecieptManager::RecieptsKey(userId), InAppRecieptsText::Write(doc));
    }
    // Looked up on each call, because a reload replaces the object.
    UIGridSelected& Grid() { return *engine::GameObject::Find("_Inst_GarageScene/carView/camera")->GetComponent<UIGridSelected>(); }
    // The frame after the selection gives the panel time to react. An id outside the four cars
    // finds no object.
    void Show(const std::string& carId) {
        Grid().ForceSelected(engine::GameObject::Find("_Inst_GarageScene/Cars/" + carId));
        Frames(1);
    }
    std::vector<std::string> models;
    // Looks at the object's own flag, not at its parents, and an unset reference counts as hidden.
    static bool Shown(const engine::Ref<engine::GameObject>& go) { return go && go->activeSelf(); }
    // Reads the text even when the button is hidden, so combine it with Shown.
    std::string Value(const engine::Ref<engine::GameObject>& button) {
        auto* label = button->transform()->Find("value")->gameObject()->GetComponent<engine::UILabel>();
        return label->text();
    }
    // Tells whether the caption itself is switched on; the background around it may still be
    // hidden.
    bool Caption(const std::string& name) {
        return Panel().unlockBackground->transform()->Find(name)->gameObject()->activeSelf();
    }
};

} // namespace storetest
