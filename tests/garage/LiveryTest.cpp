// Liveries: selection and ownership, the lookups, the livery row, and which customisation a
// car gets: the livery only for the car it belongs to, outside garages only when owned.
#include <memory>
#include <string>

#include "GarageFixture.h"
#include "core/PlayerPrefsWrapper.h"
#include "engine/Asset.h"
#include "engine/GameObject.h"
#include "engine/SceneManager.h"
#include "engine/Transform.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UITable.h"
#include "garage/CarInformations.h"
#include "garage/Livery.h"
#include "garage/LiveryButton.h"
#include "garage/LiveryManager.h"
#include "garage/ToggleUnlockButton.h"
#include "paint/ProjectorNGUI.h"
#include "paint/TextureProjector.h"
#include "paint/TextureProjectorSnapshot.h"

namespace {

using engine::GameObject;

// Makes a customisation text that differs only in its prop and the red of the body colour. The red
// value serves as a mark: 0.1 is jetfire's basic livery, 0.9 its style1, 0.7 or 0.2 a player's own
// text.
std::string Snapshot(const std::string& prop, float red) {
    TextureProjectorSnapshot s;
    s.BodyColor = {red, 0, 0, 1};
    s.PropId = prop;
    return s.GetString();
}

// An empty text leaves the decal null instead of attaching an empty asset. Level 0 makes a livery
// free.
Livery Make(const std::string& car, const std::string& id, int level, const std::string& text = "") {
    Livery l;
    l.carId = car;
    l.id = id;
    l.upgradeLevel = level;
    l.displayName = id;
    if (!text.empty()) l.decal = std::make_shared<engine::TextAsset>(text);
    return l;
}

// Provides a manager with five liveries for three cars. The list order matters, because tests
// address jetfire's buttons by position and its basic livery as element 0.
class LiveryTest : public GarageFixture {
protected:
    void SetUp() override {
        GarageFixture::SetUp();
        engine::SceneRegistry::Add("MainmenuLiveries", [] {});
        engine::SceneRegistry::Add("SoccerDriftLiveries", [] {});
        manager = GameObject::Create("Liveries")->AddComponent<LiveryManager>();
        manager->allLiveries = {Make("jetfire", "basic", 0, Snapshot("", 0.1f)), Make("jetfire", "style1", 2, Snapshot("none", 0.9f)),
                                Make("jetfire", "style2", 0, Snapshot("", 0.5f)), Make("BruteForce", "basic", 0, "brute-basic"),
                                Make("rally", "basic", 0, Snapshot("", 0.3f))};
        // The default for rally deliberately names a livery that is not in the list.
        manager->defaults = {{"rally", "style9"}};
    }
    // SelectedLivery points into the manager's list, so it is cleared before the manager is
    // destroyed. EnableEdit is static as well and goes back to true for the next test.
    void TearDown() override {
        Livery::SelectedLivery = nullptr;
        ProjectorNGUI::EnableEdit = true;
        engine::DestroyImmediate(manager->gameObject());
        GarageFixture::TearDown();
    }
    // Processes the load at once instead of waiting for a frame. Entries must be made after this
    // call, as earlier ones go with the old scene; the manager is still used afterwards.
    void Load(const std::string& scene) {
        engine::SceneManager::LoadScene(scene);
        engine::SceneManager::ProcessPendingLoads();
        MakeGarageRoot();   // the load destroyed the fixture's line-up
    }
    LiveryManager* manager = nullptr;
};

// Without a stored choice or a default, jetfire gets its basic livery. A default that names
// nothing gives null, even though rally has a basic one.
TEST_F(LiveryTest, SelectionFallsBackToTheDefaultThenBasicAndOwnershipNeedsExactlyOne) {
    EXPECT_EQ(manager->GetSelectedCarLivery("jetfire")->id, "basic");
    EXPECT_EQ(manager->GetSelectedCarLivery("rally"), nullptr);   // the default names no livery
    Livery* paid = manager->GetLiveryByUniqueId("jetfire_style1");
    ASSERT_NE(paid, nullptr);
    EXPECT_FALSE(paid->Purchased());
    // Ownership is stored as a number under the livery's unique id, and only 1 counts, so 2 still
    // means not owned.
    PlayerPrefsWrapper::SetInt("jetfire_style1", 2);
    EXPECT_FALSE(paid->Purchased());
    paid->SetPurchased(true);
    EXPECT_TRUE(paid->Purchased());
    EXPECT_TRUE(manager->GetLiveryByUniqueId("jetfire_style2")->Purchased());   // free
    // The id "basic" is not enough: at level 3 the livery is neither basic nor free.
    Livery paidBasic = Make("x", "basic", 3);
    EXPECT_FALSE(paidBasic.Basic());
    EXPECT_FALSE(paidBasic.Free());
    // The lookup by unique id is case sensitive, while the one by product id finds the same livery
    // in capitals.
    EXPECT_EQ(manager->GetLiveryByUniqueId("JETFIRE_STYLE1"), nullptr);
    EXPECT_EQ(manager->GetLiveryByProductId("JETFIRE_STYLE1"), paid);
    paid->SetSelected();
    EXPECT_EQ(PlayerPrefsWrapper::GetString("jetfire_livery"), "style1");
    EXPECT_EQ(Livery::SelectedLivery, paid);
    EXPECT_TRUE(manager->GetCarLiveries("nothing").empty());
}

TEST_F(LiveryTest, TheRowHasAButtonPerLiveryAndHighlightingShowsTheLockAndGatesEditing) {
    auto* table = GameObject::Create("Offset")->AddComponent<engine::UITable>();
    manager->offset = table;
    auto* button = GameObject::Create("LiveryButtonTemplate");
    button->AddComponent<LiveryButton>()->displayName = button->AddComponent<engine::UILabel>();
    manager->buttonTemplate = button;
    auto* panel = GameObject::Create("Lock")->AddComponent<ToggleUnlockButton>();
    panel->unlockBackground = GameObject::Create("Background");
    Model("Car");
    panel->currentCar = Entry("jetfire", "Car");
    // Unlocks the car itself first, so that a lock shown later can come only from the livery.
    PlayerPrefsWrapper::SetString(panel->currentCar->LockKey(), "false");
    panel->currentCar->doUnlocking();

    manager->LoadLiveries("jetfire");
    // Three of the five liveries belong to jetfire, and the buttons follow the list order: 0 is
    // basic, 1 is style1, which costs a level and is not owned.
    ASSERT_EQ(table->transform()->childCount(), 3);
    auto* paid = table->transform()->GetChild(1)->gameObject()->GetComponent<LiveryButton>();
    EXPECT_EQ(paid->displayName->text(), "style1");
    paid->Highlight();
    EXPECT_TRUE(panel->unlockBackground->activeSelf());   // not owned: locked on an owned car
    EXPECT_FALSE(ProjectorNGUI::EnableEdit);
    table->transform()->GetChild(0)->gameObject()->GetComponent<LiveryButton>()->Highlight();
    EXPECT_FALSE(panel->unlockBackground->activeSelf());
    EXPECT_TRUE(ProjectorNGUI::EnableEdit);
    // A car without liveries empties the row immediately, with no frame needed to remove the old
    // buttons.
    manager->LoadLiveries("nothing");
    EXPECT_EQ(table->transform()->childCount(), 0);
}

// In this garage scene style1 applies although it was never bought. An empty stored text counts as
// none, so the basic choice then falls back to the basic livery's text.
TEST_F(LiveryTest, ACarGetsItsOwnTextTheLiveryWithItsPropOrTheBasicFallback) {
    Load("MainmenuLiveries");
    Model("Jet");
    auto* jet = Entry("jetfire", "Jet");
    CarInformations::currentCarId = "jetfire";
    const std::string own = Snapshot("cap_1", 0.7f);
    struct Case {
        const char* name;
        const char* selected;
        std::string stored;
        std::string expected;
    };
    // The expected mix is the livery's snapshot, red 0.9, with its prop "none" replaced by the
    // player's "cap_1". Building it through the same class gives the exact text to compare.
    TextureProjectorSnapshot withProp;
    withProp.SetFromString(Snapshot("none", 0.9f));
    withProp.PropId = "cap_1";
    const Case cases[] = {
        {"basic, nothing stored: the basic livery", "basic", "", Snapshot("", 0.1f)},
        {"basic, own text", "basic", own, own},
        {"a livery, nothing stored", "style1", "", Snapshot("none", 0.9f)},
        {"a livery keeps the own prop", "style1", own, withProp.GetString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlayerPrefsWrapper::SetString("jetfire_livery", c.selected);
        PlayerPrefsWrapper::SetString(jet->GetCarName() + "_projector", c.stored);
        EXPECT_EQ(TextureProjector::GetLocalTexture(jet->GetCarName()), c.expected);
    }
    // The general basic text comes from BruteForce's basic livery, whichever car was selected
    // last.
    EXPECT_EQ(TextureProjector::GetBasic(), "brute-basic");
}

// The garage's last car and a livery only previewed do not paint another car or a race.
TEST_F(LiveryTest, TheLiveryPaintsOnlyItsOwnCarAndOutsideGaragesOnlyWhenOwned) {
    Load("MainmenuLiveries");
    // These values are left over from the garage on purpose. After the change to the second scene
    // they must not make Challenger take jetfire's style1.
    CarInformations::currentCarId = "jetfire";   // the garage showed a locked jetfire last
    CarInformations::garageCarId = "Jetfire";
    PlayerPrefsWrapper::SetString("jetfire_livery", "style1");
    const std::string mine = Snapshot("", 0.2f);
    PlayerPrefsWrapper::SetString("Challenger_projector", mine);
    Load("SoccerDriftLiveries");
    EXPECT_EQ(TextureProjector::GetLocalTexture("Challenger"), mine);   // the player's own car
    // Previewed, not owned: the car's own text, here its basic livery's.
    EXPECT_EQ(TextureProjector::GetLocalTexture("Jetfire"), Snapshot("", 0.1f));
    // Buying is the only change between the two Jetfire checks, and it switches the result from
    // red 0.1 to red 0.9.
    manager->GetLiveryByUniqueId("jetfire_style1")->SetPurchased(true);
    EXPECT_EQ(TextureProjector::GetLocalTexture("Jetfire"), Snapshot("none", 0.9f));
    // With the decal of jetfire's basic livery gone, a car that has no stored text yields an empty
    // one, not an error.
    manager->allLiveries[0].decal.reset();
    EXPECT_EQ(TextureProjector::GetLocalTexture("Other"), "");
}

} // namespace
