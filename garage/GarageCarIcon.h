#pragma once
// The garages screen and the buy markers: a garage icon opens its garage when owned and
// shows the garage's cars one per tap while locked; a buy marker sits on a car icon while the
// car is to be bought; the garage icon of the interface opens the garages screen.
#include <string>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Color.h"
#include "engine/Event.h"
#include "engine/Ref.h"

class DrawFocuseArea;
class UIGridSelected;
class UITextureDynamic;

class GarageCarIcon : public engine::Behaviour {
public:
    GarageCarIcon();

    engine::Ref<UITextureDynamic> icon;
    std::string level;      // the garage's scene
    std::string prefs;      // the int preference that marks it owned
    bool isFree = false;
    std::vector<std::string> cars;
    engine::Ref<engine::GameObject> buyButton;
    int currentcar = 0;
    engine::Color grayColor = engine::Color::white();
    int unlocked = 0;
    bool isLocked = false;
    static engine::Ref<UIGridSelected> grid;
    static engine::Ref<DrawFocuseArea> focusArea;

    void OnClick();
    void OnPress(bool pressed);
    void OnDrag(engine::Vector2 delta);
    void selectCar(const std::string& carId);

    void RemapReferences(const engine::ReferenceMap& map) override;

protected:
    void OnStart() override;
    void OnDestroyed() override;

private:
    void Draw(bool owned);
    void OnUnlocksRefreshed();
    engine::EventToken refreshed_;
};

class BuyCarButton : public engine::Behaviour {
public:
    BuyCarButton();

    std::string Car;
    int unlocked = 0;
    bool isLocked = false;
    static engine::Ref<UIGridSelected> grid;

    // Owned: the car's entry reads unlocked, else its lock text is "false".
    bool CarOwned() const;
    void OnClick();
    void HideBuyButton();
    void ShowBuyButton() {}

protected:
    void OnStart() override;
    void OnDestroyed() override;

private:
    void Refresh();
    engine::EventToken refreshed_;
};

class GarageIcon : public engine::Behaviour {
public:
    GarageIcon();
    // Opens "Garages" as the only root screen.
    void OnClick();
};

// The garage's carousel for the garage icons: the reward checker's, else the scene's.
UIGridSelected* GarageCarousel();
