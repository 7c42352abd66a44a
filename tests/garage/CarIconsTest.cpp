// Car icons, the carousel arrows, the own-cars list, the garage icons and the buy markers.
#include <string>
#include <vector>

#include "GarageFixture.h"
#include "core/PlayerPrefsWrapper.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "garage/CarButton.h"
#include "garage/CarIconAtlas.h"
#include "garage/CarInformations.h"
#include "garage/GarageCarIcon.h"
#include "garage/SetupCarsList.h"
#include "garage/ToggleUnlockButton.h"
#include "garage/scrollerNextButton.h"
#include "ui/UIGridSelected.h"
#include "ui/UITextureDynamic.h"

namespace {

using engine::GameObject;
using engine::Vector2;

class CarIconsTest : public GarageFixture {
protected:
    // Builds root, carView and camera as nested objects, with the grid on the innermost one. The
    // grid takes its nodes from the line-up, where Entry places the cars, and sorts them by x, so
    // a car's position decides its place in the carousel.
    void SetUp() override {
        GarageFixture::SetUp();
        Model("Car");
        auto* view = GameObject::Create("carView");
        view->transform()->SetParent(root->transform(), false);
        auto* gridGo = GameObject::Create("camera");
        gridGo->transform()->SetParent(view->transform(), false);
        grid = gridGo->AddComponent<UIGridSelected>();
        grid->sortType = UIGridSelected::SortType::x;
        grid->nodesParent = lineUp;
        // These grid pointers are static and would still point at an earlier test's destroyed
        // grid.
        GarageCarIcon::grid = nullptr;
        BuyCarButton::grid = nullptr;
    }
    // Adds a car to the line-up at the given x. The lock state is stored as the text "true" or
    // "false" under the car's own key, not as a number.
    CarInformations* Car(const std::string& id, float x, bool locked, int iconIndex = 0) {
        auto* car = Entry(id, "Car");
        car->transform()->SetLocalPosition({x, 0, 0});
        car->IconIndex = iconIndex;
        PlayerPrefsWrapper::SetString(car->LockKey(), locked ? "true" : "false");
        // Drops the sorted list so that the grid builds it again with the new car; a list made
        // before this call would lack it.
        grid->SortedChilds.clear();
        return car;
    }
    // The icon texture sits on the button's own object. An empty id is allowed, for icons that a
    // list fills in later.
    CarButton* Button(const std::string& id, GameObject* parent = nullptr) {
        auto* go = GameObject::Create("Icon " + id);
        if (parent) go->transform()->SetParent(parent->transform(), false);
        auto* button = go->AddComponent<CarButton>();
        button->icon = go->AddComponent<UITextureDynamic>();
        button->grid = grid;
        button->CarId = id;
        return button;
    }
    // Gives an empty string both when nothing is selected and when the selected object carries no
    // car information.
    std::string Selected() const {
        auto* car = grid->Selected() ? grid->Selected()->GetComponent<CarInformations>() : nullptr;
        return car ? car->carID : "";
    }
    UIGridSelected* grid = nullptr;
};

TEST_F(CarIconsTest, AtlasCellsCountFromTheTopLeft) {
    struct Case {
        int index, columns, rows;
        float left, top;   // u of the left edge, v of the top edge
    };
    // The column is index % columns and the row index / columns, with v falling from 1 at the top.
    // Index 4 in a 4 by 8 atlas is column 0 of row 1, so its top edge lies at 1 - 1/8 = 0.875;
    // index 8 in an 8 by 16 atlas starts at 1 - 1/16 = 0.9375.
    const Case cases[] = {
        {0, 4, 8, 0.0f, 1.0f}, {3, 4, 8, 0.75f, 1.0f}, {4, 4, 8, 0.0f, 0.875f}, {8, 8, 16, 0.0f, 0.9375f},
    };
    auto* icon = GameObject::Create("Icon")->AddComponent<UITextureDynamic>();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        CarIconAtlas::SetCell(icon, c.index, c.columns, c.rows);
        ASSERT_EQ(icon->uv.size(), 4u);
        const float w = 1.0f / static_cast<float>(c.columns), h = 1.0f / static_cast<float>(c.rows);
        // right-top, right-bottom, left-bottom, left-top
        EXPECT_FLOAT_EQ(icon->uv[0].x, c.left + w);
        EXPECT_FLOAT_EQ(icon->uv[0].y, c.top);
        EXPECT_FLOAT_EQ(icon->uv[1].y, c.top - h);
        EXPECT_FLOAT_EQ(icon->uv[2].x, c.left);
        EXPECT_FLOAT_EQ(icon->uv[3].y, c.top);
    }
}

TEST_F(CarIconsTest, SetInfoDrawsTheCellGreyedWhileLockedAndRewardPicturesByName) {
    Car("jqs_jetfire", 0, true, 5);
    Car("open", 6, false, 2);
    auto* locked = Button("jqs_jetfire");
    locked->setInfo();
    // A locked car's icon is drawn at alpha 0.4 and an unlocked one at full alpha; the lock key
    // written by Car decides.
    EXPECT_FLOAT_EQ(locked->icon->color.a, 0.4f);
    EXPECT_FLOAT_EQ(locked->icon->uv[2].x, 0.25f);   // cell 5: column 1 of the second row
    auto* open = Button("HVN_open");                   // the sibling prefix is dropped
    open->setInfo();
    EXPECT_FLOAT_EQ(open->icon->color.a, 1.0f);

    struct Case {
        const char* id;
        const char* file;
    };
    // These ids have no car in the line-up and are recognised by their text. "smoke_nos_5"
    // contains "nos" yet must give the wheel picture, so the smoke case has to win over the NOS
    // one. For the last id the file name is built from the id in lower case.
    for (const Case c : {Case{"smoke_nos_5", "Wheel_Win"}, Case{"nos_99", "NOS_Win"}, Case{"effect_2", "Effect_Reward"},
                         Case{"JQS_WHEEL_7", "wheels/jqs_wheel_7"}}) {
        SCOPED_TRACE(c.id);
        auto* reward = Button(c.id);
        reward->setInfo();
        EXPECT_EQ(reward->icon->file, c.file);
    }
    // An id that is neither a car nor a reward logs the failure and hides the whole button, not
    // just its picture.
    auto* unknown = Button("no_such_car");
    unknown->setInfo();
    EXPECT_FALSE(unknown->gameObject()->activeSelf());
    EXPECT_TRUE(debugLog->Contains("can not find info no_such_car"));
}

TEST_F(CarIconsTest, AnIconIgnoresAHiddenCarAndAClickSelectsItsCar) {
    auto* hidden = Car("hidden", 0, false);
    Car("shown", 6, false);
    // The entry still exists in the line-up, but an inactive car must not be found by its id.
    hidden->gameObject()->SetActive(false);
    EXPECT_EQ(Button("hidden")->getCarInfo(), nullptr);
    // The id is in capitals while the car's is in lower case: the lookup ignores case, and the
    // selection reports the car's own spelling.
    auto* shown = Button("SHOWN");
    shown->OnClick();
    EXPECT_EQ(Selected(), "shown");
    EXPECT_EQ(CarButton::lastSelected.get(), shown);
}

TEST_F(CarIconsTest, ArrowsStepWrapWhenLoopingAndNudgeAtAnEdgeOtherwise) {
    Car("a", 0, false);
    Car("b", 6, false);
    Car("c", 12, false);
    // At x = 9 this car lies between b at 6 and c at 12, so a step from b would land on it if
    // inactive cars counted.
    auto* hiddenCar = Car("h", 9, false);
    hiddenCar->gameObject()->SetActive(false);
    // Gives the arrows a known starting point without going through a click.
    grid->ForceSelected(lineUp->transform()->Find("car:a")->gameObject());
    auto* arrow = GameObject::Create("Next")->AddComponent<scrollerNextButton>();
    arrow->grid = grid;
    arrow->boarderShift = 2.0f;
    arrow->type = scrollerNextButton::NextType::Right;
    arrow->OnClick();
    EXPECT_EQ(Selected(), "b");
    arrow->OnClick();
    EXPECT_EQ(Selected(), "c");   // past the hidden car
    // Read just before the click, because selecting cars may have moved the grid already and the
    // nudge is measured from where it stands now.
    const float x = grid->transform()->position().x;
    arrow->OnClick();             // at the edge without looping: a nudge
    EXPECT_EQ(Selected(), "c");
    // Moving right shifts the grid to the left by boarderShift, here 2, and leaves the selection
    // on c.
    EXPECT_FLOAT_EQ(grid->transform()->position().x, x - 2.0f);
    // With looping on, the same click at the same edge wraps to a, and a click to the left from a
    // wraps back to c.
    arrow->loopNext = true;
    arrow->OnClick();
    EXPECT_EQ(Selected(), "a");
    arrow->type = scrollerNextButton::NextType::Left;
    arrow->OnClick();
    EXPECT_EQ(Selected(), "c");
    // The key changes after c was selected, so the answer must come from the stored text at the
    // time of the call.
    PlayerPrefsWrapper::SetString("c_locked_status", "true");
    EXPECT_TRUE(arrow->IsSelectedCarLocked());
}

TEST_F(CarIconsTest, TheOwnCarsListShowsOnlyAsManyUnlockedCarsAsItHasIcons) {
    Car("mine1", 0, false);
    Car("theirs", 6, true);
    Car("mine2", 12, false);
    Car("mine3", 18, false);
    auto* list = GameObject::Create("MyCars");
    auto* view = GameObject::Create("CarsView");
    view->transform()->SetParent(list->transform(), false);
    // There are two icons for three unlocked cars, which separates the length of the list from the
    // number shown. The ids start empty and are filled by the setup component.
    std::vector<CarButton*> icons = {Button("", view), Button("", view)};
    auto* setup = list->AddComponent<SetupCarsList>();
    setup->CarsView = view;
    RunFrames(2);
    // All three owned cars are collected and the locked one at x = 6 is skipped. The icons then
    // take the cars in line-up order until they run out, so mine3 gets none.
    ASSERT_EQ(setup->MyCars.size(), 3u);
    EXPECT_EQ(icons[0]->CarId, "mine1");
    EXPECT_EQ(icons[1]->CarId, "mine2");
    // The filled icon reports to the object that carries the list, not to its own view.
    EXPECT_EQ(icons[0]->handler.get(), list);
}

TEST_F(CarIconsTest, ALockedGarageIconCyclesItsCarsAndAnOwnedOneTurnsWhiteOnRefresh) {
    Car("plane1", 0, true);
    Car("plane2", 6, true);
    auto* go = GameObject::Create("AirplaneGarage");
    auto* icon = go->AddComponent<GarageCarIcon>();
    icon->icon = go->AddComponent<UITextureDynamic>();
    icon->grayColor = {0.5f, 0.5f, 0.5f, 1.0f};
    icon->prefs = "MainmenuAirplane_Unlocked";
    icon->level = "MainmenuAirplane";
    icon->cars = {"plane1", "plane2"};
    icon->buyButton = GameObject::Create("Buy");
    RunFrames(1);
    EXPECT_TRUE(icon->buyButton->activeSelf());
    std::vector<std::string> shown;
    // Three taps on two cars show the wrap: the first tap selects plane1, the second plane2 and
    // the third plane1 again.
    for (int tap = 0; tap < 3; ++tap) {
        icon->OnClick();
        shown.push_back(Selected());
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"plane1", "plane2", "plane1"}));
    // The stored number is changed first and the event raised after it, because the icon reads the
    // number again while handling the event.
    PlayerPrefsWrapper::SetInt("MainmenuAirplane_Unlocked", 1);
    ToggleUnlockButton::UnlocksRefreshed.Raise();
    EXPECT_FALSE(icon->buyButton->activeSelf());
    EXPECT_FLOAT_EQ(icon->icon->color.r, 1.0f);
    EXPECT_EQ(icon->unlocked, 1);
}

// The lock keys are texts: an owned car's marker goes away on start and on a refresh.
TEST_F(CarIconsTest, TheBuyMarkerOfAnOwnedCarHides) {
    auto* car = Car("jqs_jetfire", 0, true);
    auto* owned = GameObject::Create("Owned")->AddComponent<BuyCarButton>();
    owned->Car = "jqs_jetfire";
    auto* storeOnly = GameObject::Create("StoreOnly")->AddComponent<BuyCarButton>();
    // This car has no entry in the line-up, so its marker can be decided only by the stored key,
    // which is the id followed by "_locked_status".
    storeOnly->Car = "not_in_line_up";
    PlayerPrefsWrapper::SetString("not_in_line_up_locked_status", "false");
    RunFrames(1);
    EXPECT_TRUE(owned->gameObject()->activeSelf());
    EXPECT_FALSE(storeOnly->gameObject()->activeSelf());
    // The key must be written before the event: the marker stays up while the car is locked and
    // goes away when the refresh finds "false".
    PlayerPrefsWrapper::SetString(car->LockKey(), "false");
    ToggleUnlockButton::UnlocksRefreshed.Raise();
    EXPECT_FALSE(owned->gameObject()->activeSelf());
}

} // namespace
