// The garage driver's outfit: which figure a garage shows, the fresh profile's outfit, the
// combination button's order and its lock rule, helmets from the market, and the refreshes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GarageFixture.h"
#include "content/DriverStand.h"
#include "core/PlayerPrefsWrapper.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/PlayerPrefs.h"
#include "engine/Resources.h"
#include "engine/SceneManager.h"
#include "engine/Transform.h"
#include "engine/animation/Animation.h"
#include "engine/render/Material.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/Texture2D.h"
#include "garage/AvatarMarket.h"
#include "garage/CarInformations.h"
#include "garage/DriverCustomizer.h"
#include "garage/HelmetButton.h"
#include "garage/ToggleUnlockButton.h"
#include "garage/scrollerNextButton.h"
#include "ui/RotateObject.h"
#include "ui/UIGridSelected.h"
#include "world/HeaddressSway.h"

namespace {

using engine::GameObject;

// Adds to GarageFixture what the outfit tests need: registered scenes, a stand built inside a
// chosen scene, and helpers that read back what the driver visibly wears. A test usually calls
// Stand first, acts on the stand or the market, then compares the worn helmet and body picture
// with the stored preferences, so a value that is saved but never shown also fails.
class DriverOutfitTest : public GarageFixture {
protected:
    void SetUp() override {
        GarageFixture::SetUp();
        // The scenes have empty builders, so after a load only what Stand creates is there. Two of
        // the names differ in letter case alone, which the first test uses to show that the scene
        // name is matched exactly.
        for (const char* scene : {"MainmenuSoccer", "mainmenusoccer", "MainmenuGarage"})
            engine::SceneRegistry::Add(scene, [] {});
    }
    // The garage's stand in that scene (a scene load destroys the fixture's line-up).
    DriverCustomizer* Stand(const std::string& scene) {
        engine::SceneManager::LoadScene(scene);
        // Carries out the load at once. The new root must come after it, or it would be destroyed
        // along with the old scene.
        engine::SceneManager::ProcessPendingLoads();
        // Points root and lineUp at fresh objects; Entry hangs cars under lineUp and must not use
        // the one the load destroyed.
        MakeGarageRoot();
        GameObject* stand = content::AddDriverStand();
        // Gives the stand's components time to start before a test reads the driver, helmet or
        // animation.
        RunFrames(2);
        return stand->GetComponent<DriverCustomizer>();
    }

    // Names the single helmet under the current driver's anchor: helmet2 for driver 1, helmet for
    // any other index. Any other number of children comes back as text, such as "<0 helmets>" or
    // "<2 helmets>", and a null anchor as "<-1 helmets>". An old helmet left beside the new one
    // therefore fails the comparison.
    static std::string WornHelmet(DriverCustomizer* stand) {
        engine::Transform* anchor = stand->driverIndex == 1 ? stand->helmet2.get() : stand->helmet.get();
        if (!anchor || anchor->childCount() != 1) return "<" + std::to_string(anchor ? anchor->childCount() : -1) + " helmets>";
        return anchor->GetChild(0)->gameObject()->name();
    }
    // Reads the texture from the material on the current driver's body, not from the preferences.
    // Null means there is no renderer or no material; the body transform itself has to be set.
    static const engine::Texture* BodyPicture(DriverCustomizer* stand) {
        engine::Transform* body = stand->driverIndex == 1 ? stand->body2.get() : stand->body.get();
        auto* skin = body->gameObject()->GetComponent<engine::SkinnedMeshRenderer>();
        return skin && skin->sharedMaterial() ? skin->sharedMaterial()->mainTextureRaw() : nullptr;
    }
    // The tests compare these pointers by identity, so they count on repeated loads of one name
    // giving the same texture object.
    static const engine::Texture* Picture(const std::string& name) { return engine::Resources::Load<engine::Texture2D>(name).get(); }

    // The market popup as the garage opens it.
    AvatarMarket* OpenMarket() {
        // Call Stand first: the market is expected to pick up the stand already in the scene as
        // its customizer.
        GameObject* market = engine::Instantiate(engine::Resources::LoadTemplate("BuyAvatar"));
        RunFrames(3);
        return market->GetComponent<AvatarMarket>();
    }
    // The release gets a frame of its own, so calling this twice with one key makes two presses
    // and not one long hold.
    void Key(engine::KeyCode key) {
        engine::Input::SetKey(key, true);
        RunFrames(1);
        engine::Input::SetKey(key, false);
        RunFrames(1);
    }
};

TEST_F(DriverOutfitTest, OnlyTheExactSoccerGarageShowsTheSoccerDriverWithItsFreshOutfit) {
    struct Case {
        const char* scene;
        int driver;
        const char* body;
    } cases[] = {{"MainmenuSoccer", 1, "Body/Driver_France"}, {"mainmenusoccer", 0, "Body/racerDiff1"},
                 {"MainmenuGarage", 0, "Body/racerDiff1"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        // Wipes what the previous case stored. Otherwise driver 1 from "MainmenuSoccer" could
        // carry over into "mainmenusoccer", and the scene name would no longer be what decides.
        engine::PlayerPrefs::DeleteAll();
        DriverCustomizer* stand = Stand(c.scene);
        ASSERT_TRUE(stand);
        EXPECT_EQ(stand->driverIndex, c.driver);
        EXPECT_EQ(PlayerPrefsWrapper::GetInt("SelectedDriver", -1), c.driver);
        EXPECT_EQ(stand->driver1->gameObject()->activeSelf(), c.driver == 0);
        EXPECT_EQ(stand->driver2->gameObject()->activeSelf(), c.driver == 1);
        // The chosen name and the picture on the mesh are checked separately, since the name can
        // be right while the material was never changed.
        EXPECT_EQ(DriverCustomizer::DriverBodyTexture(), c.body);
        EXPECT_EQ(BodyPicture(stand), Picture(c.body));
        EXPECT_EQ(WornHelmet(stand), "standardhelmet");
        const char* clip = c.driver == 1 ? "BallPlay" : "idleStanding";
        EXPECT_TRUE(stand->racerAnimation && stand->racerAnimation->IsPlaying(clip)) << clip;
    }
}

TEST_F(DriverOutfitTest, TheCombinationButtonCyclesFromTheSecondAndALockedCarKeepsTheOutfit) {
    DriverCustomizer* stand = Stand("MainmenuGarage");
    // Fixes the cycle at three entries whatever list the stand came with. Presses then store 1, 2,
    // 0 and 1: the fresh outfit already shows entry 0, so the first press goes to 1, and the step
    // after 2 wraps round.
    stand->colorCombinations.resize(3);
    const char* bodies[] = {"Body/racerDiff1", "Body/racerDiff2", "Body/racerDiff3"};
    for (int i = 0; i < 3; ++i) stand->colorCombinations[static_cast<std::size_t>(i)].body_texture = bodies[i];
    for (int expected : {1, 2, 0, 1}) {
        stand->gameObject()->SendMessage("Change");
        EXPECT_EQ(PlayerPrefsWrapper::GetInt("driver_color_combo", -1), expected);
        EXPECT_EQ(PlayerPrefsWrapper::GetString("driver_body_texture"), bodies[expected]);
        EXPECT_EQ(BodyPicture(stand), Picture(bodies[expected]));
    }
    // With three entries, 3 is one past the end and -1 lies before the start. Both must leave the
    // 1 stored by the last press.
    stand->applyColorCombo(3);
    stand->applyColorCombo(-1);
    EXPECT_EQ(PlayerPrefsWrapper::GetInt("driver_color_combo", -1), 1) << "an index outside the list is ignored";

    // The garage carousel on a car still locked: the press only plays the idle pose.
    CarInformations* car = Entry("locked_one", "Locked");
    auto* carousel = GameObject::Create("camera")->AddComponent<UIGridSelected>();
    auto* arrow = GameObject::Create("Next")->AddComponent<scrollerNextButton>();
    // The lock rule needs this chain: the stand holds the arrow, the arrow the carousel, and the
    // carousel the selected car.
    arrow->grid = carousel;
    stand->snb = arrow;
    // Starts a different clip without a fade, so that idleStanding at the end can only come from
    // the press.
    stand->racerAnimation->CrossFade("LookAtCar", 0.0f);
    RunFrames(1);
    carousel->selected = car->gameObject();
    // Were the car taken as unlocked, Change would move on to entry 2 and the checks below would
    // fail for the wrong reason.
    ASSERT_TRUE(arrow->IsSelectedCarLocked());
    stand->Change();
    RunGameSeconds(0.6);
    EXPECT_EQ(PlayerPrefsWrapper::GetInt("driver_color_combo", -1), 1);
    EXPECT_EQ(BodyPicture(stand), Picture(bodies[1]));
    EXPECT_TRUE(stand->racerAnimation->IsPlaying("idleStanding"));
}

TEST_F(DriverOutfitTest, TheMarketPutsTheSelectedHelmetOnTheDriverAndItsRowEndsHold) {
    DriverCustomizer* stand = Stand("MainmenuGarage");
    AvatarMarket* market = OpenMarket();
    ASSERT_TRUE(market);
    ASSERT_EQ(AvatarMarket::instance(), market);
    EXPECT_EQ(market->customizer.get(), stand);
    const std::vector<std::string>& names = content::HelmetNames();
    // The steps below read names[2], so there must be at least three helmets.
    ASSERT_GE(names.size(), 3u);
    ASSERT_TRUE(market->getSelected<HelmetButton>());
    EXPECT_EQ(market->getSelected<HelmetButton>()->gameObject()->name(), names.front());

    Key(engine::KeyCode::A);   // the first has no left neighbour
    EXPECT_EQ(market->helmets->Selected()->name(), names.front());
    Key(engine::KeyCode::D);
    Key(engine::KeyCode::RightArrow);
    EXPECT_EQ(market->helmets->Selected()->name(), names[2]);
    // Moving the selection is enough: the name is stored and the helmet put on with no confirming
    // press.
    EXPECT_EQ(PlayerPrefsWrapper::GetString("driver_helmet_texture"), names[2]);
    EXPECT_EQ(WornHelmet(stand), names[2]);
    Key(engine::KeyCode::LeftArrow);
    EXPECT_EQ(WornHelmet(stand), names[1]);
    // Starts at index 1, so the end is names.size() - 2 presses away. Two presses are left over
    // and must not wrap or move the selection.
    for (std::size_t i = 0; i < names.size(); ++i) Key(engine::KeyCode::D);
    EXPECT_EQ(market->helmets->Selected()->name(), names.back()) << "the last has no right neighbour";

    // The headdress sways in the market but not on the driver.
    EXPECT_TRUE(market->helmets->Selected()->GetComponentInChildren<HeaddressSway>(true)) << names.back();
    EXPECT_EQ(WornHelmet(stand), names.back());
    // Passing true takes in inactive objects as well, so on the driver the sway has to be gone,
    // not merely hidden.
    EXPECT_FALSE(stand->helmet->GetComponentInChildren<HeaddressSway>(true));
}

TEST_F(DriverOutfitTest, RefreshesReapplyTheStoredHelmetAndAMissingOneLeavesTheHeadBare) {
    DriverCustomizer* stand = Stand("MainmenuGarage");
    AvatarMarket* market = OpenMarket();
    const std::string first = content::HelmetNames().front();
    // An unlock refresh puts on what is stored now; a granted helmet re-selects the market's.
    PlayerPrefsWrapper::SetString("driver_helmet_texture", "redhelmet");
    ToggleUnlockButton::UnlocksRefreshed.Raise();
    EXPECT_EQ(WornHelmet(stand), "redhelmet");
    // The name passed here is not the one worn. The market still has its first helmet selected,
    // and selecting it again overwrites the stored "redhelmet".
    GameObject::Create("LockPanel")->AddComponent<ToggleUnlockButton>()->AddHelmet("any_helmet");
    EXPECT_EQ(PlayerPrefsWrapper::GetString("driver_helmet_texture"), first);
    EXPECT_EQ(WornHelmet(stand), first);

    // Closing the market shows what it hid; a stored name without a template logs.
    GameObject* hidden = GameObject::Create("GarageGUI");
    market->disableGui.emplace_back(hidden);
    // Hidden by hand to give the state an open market leaves; destroying the market has to bring
    // it back.
    hidden->SetActive(false);
    engine::Destroy(market->gameObject());
    RunFrames(1);
    EXPECT_TRUE(hidden->activeSelf());
    PlayerPrefsWrapper::SetString("driver_helmet_texture", "no_such_helmet");
    stand->gameObject()->SendMessage("OnUserDataChanged");
    // Zero and not one: the old helmet is taken off even though nothing replaces it.
    EXPECT_EQ(WornHelmet(stand), "<0 helmets>");
    EXPECT_TRUE(debugLog->Contains("no_such_helmet"));
}

TEST_F(DriverOutfitTest, HelmetItemsSpinOnlyWhileSelectedAndTurnBackAfter) {
    GameObject* go = GameObject::Create("bluehelmet");
    auto* button = go->AddComponent<HelmetButton>();
    auto* spin = go->AddComponent<RotateObject>();
    spin->speed = 90.0f;
    // Starts switched off, so any turning below is the work of OnSelectItem.
    spin->SetEnabled(false);
    EXPECT_EQ(button->helmetName, "bluehelmet");
    button->OnSelectItem();
    RunGameSeconds(0.5);
    EXPECT_NE(go->transform()->localEulerAngles().y, 0.0f);
    button->OnUnSelectItem();
    EXPECT_FALSE(spin->enabled());
    // No frame runs after OnUnSelectItem, so that call itself must both stop the spin and set the
    // angle back.
    EXPECT_NEAR(go->transform()->localEulerAngles().y, 0.0f, 1e-3f);
}

} // namespace
