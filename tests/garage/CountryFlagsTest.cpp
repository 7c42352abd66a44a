// Flags of the player's country: cloth flags blending by speed, garage flags, the flag list's
// layout and the country chooser grid.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "GarageFixture.h"
#include "core/ConfigFile.h"
#include "core/EncryptedPlayerPrefs.h"
#include "core/PlayerPrefsWrapper.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/Transform.h"
#include "engine/animation/Animation.h"
#include "engine/animation/AnimationClip.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/UIGrid.h"
#include "garage/FlagAnimation.h"
#include "garage/FlagLists.h"
#include "garage/GarageFlag.h"

namespace {

using engine::GameObject;

class CountryFlagsTest : public GarageFixture {
protected:
    // Registers one picture for each of three country codes under the path the flags load from.
    // "ZD" has to be among them, because it is the default that a flag falls back to.
    void SetUp() override {
        GarageFixture::SetUp();
        for (const char* code : {"ZD", "FR", "DE"}) {
            auto picture = std::make_shared<engine::Texture2D>(2, 2);
            pictures[code] = picture;
            Register(std::string("theme1/HD/flags/flag_") + code, picture);
        }
    }
    void TearDown() override {
        // Assets are registered globally, so the names are remembered and their loaders emptied
        // again; a picture left behind would also turn up in another test's country list.
        for (const auto& name : registered) engine::Resources::RegisterAsset(name, {});
        GarageFixture::TearDown();
    }
    void Register(const std::string& name, std::shared_ptr<engine::Texture2D> picture) {
        registered.push_back(name);
        // The loader holds its own reference and returns the same picture each time, so tests can
        // compare pointers to learn which flag is shown.
        engine::Resources::RegisterAsset(name, [picture] { return picture; });
    }
    // A cloth flag with both states.
    FlagAnimation* Flag() {
        auto* go = GameObject::Create("Flag");
        // The object stays inactive until the renderer, the animation and both clips are in place,
        // because the flag component looks for them once it wakes.
        go->SetActive(false);
        go->AddComponent<engine::MeshRenderer>();
        auto* animation = go->AddComponent<engine::Animation>();
        for (const char* state : {"idle", "wave2"}) {
            auto clip = std::make_shared<engine::AnimationClip>();
            clip->SetName(state);
            clip->wrapMode = engine::WrapMode::Loop;
            animation->AddClip(clip, state);
        }
        auto* flag = go->AddComponent<FlagAnimation>();
        go->SetActive(true);
        return flag;
    }
    std::map<std::string, std::shared_ptr<engine::Texture2D>> pictures;
    std::vector<std::string> registered;
};

TEST_F(CountryFlagsTest, FlagsShowThePlateCountryElseTheServersElseTheDefault) {
    // The plate's country comes first, then the one from the server, then the default. The last
    // row has both, and "DE" beats "FR".
    struct Case {
        const char* plateCountry;
        const char* serverCountry;   // "" none reported
        const char* shown;
    } cases[] = {{"", "", "ZD"}, {"", "FR", "FR"}, {"DE", "FR", "DE"}};
    for (const Case& c : cases) {
        PlayerPrefsWrapper::SetString("car_CountryCode", c.plateCountry);
        // An empty entry stands for no report, so the key is deleted; this also removes what an
        // earlier case may have stored.
        if (*c.serverCountry) EncryptedPlayerPrefs::SetString("Country", c.serverCountry);
        else EncryptedPlayerPrefs::DeleteKey("Country");
        // A new flag is built for each case and its country is checked without running a frame, so
        // the choice is made when the object is switched on.
        FlagAnimation* flag = Flag();
        EXPECT_EQ(flag->country, c.shown);
        auto material = flag->GetComponent<engine::MeshRenderer>()->sharedMaterial();
        ASSERT_TRUE(material);
        EXPECT_EQ(material->mainTexture(), pictures[c.shown]);
        EXPECT_EQ(material->color(), engine::Color(0.6f, 0.6f, 0.6f, 1.0f));
    }
    EXPECT_EQ(ConfigFile::defaultFlag, "ZD");
}

TEST_F(CountryFlagsTest, TheWaveFollowsTheFlagsSpeedAsComputed) {
    FlagAnimation* flag = Flag();
    // One frame runs first so that the flag has a remembered position; the speed is worked out
    // from the distance to it.
    RunFrames(1, 0.02);
    auto* animation = flag->GetComponent<engine::Animation>();
    // The wave weight is speed / 10 and the idle weight is 1 minus that, with no limit at either
    // end: 20 units per second give 2 and -1. The wave state also plays at that same value.
    struct Case {
        float speed;   // units per second
        float wave, idle;
    } cases[] = {{0.0f, 0.0f, 1.0f}, {10.0f, 1.0f, 0.0f}, {20.0f, 2.0f, -1.0f}};
    for (const Case& c : cases) {
        const float dt = 0.02f;
        // Moves the flag by speed times frame time, for example 10 * 0.02 = 0.2 units, so the flag
        // measures the intended speed.
        flag->transform()->SetPosition(flag->transform()->position() + engine::Vector3(c.speed * dt, 0, 0));
        RunFrames(1, dt);
        EXPECT_NEAR(animation->GetState("wave2")->weight, c.wave, 1e-3f) << c.speed;
        EXPECT_NEAR(animation->GetState("wave2")->speed, c.wave, 1e-3f) << c.speed;
        EXPECT_NEAR(animation->GetState("idle")->weight, c.idle, 1e-3f) << c.speed;
    }
    // A frame under 0.01 s changes nothing, not even the remembered place.
    const engine::Vector3 before = flag->oldPos;
    // Five units in 0.005 s would be 1000 units per second and a weight of 100. The weight stays
    // at 2 from the last case, so the short frame was skipped as a whole.
    flag->transform()->SetPosition(before + engine::Vector3(5, 0, 0));
    RunFrames(1, 0.005);
    EXPECT_EQ(flag->oldPos, before);
    EXPECT_NEAR(animation->GetState("wave2")->weight, 2.0f, 1e-3f);
}

TEST_F(CountryFlagsTest, AFlagWithoutItsStatesStopsAnimating) {
    auto* go = GameObject::Create("Bare");
    // The animation has no clips, so the states can't be found. The component logs this and
    // switches itself off.
    go->AddComponent<engine::Animation>();
    auto* flag = go->AddComponent<FlagAnimation>();
    RunFrames(1);
    EXPECT_TRUE(debugLog->Has("flag animation not found"));
    EXPECT_FALSE(flag->enabled());
}

TEST_F(CountryFlagsTest, GarageFlagsShareTheirMaterialAndKeepItForAMissingPicture) {
    // Both walls use this one material, so a change through either flag shows on both.
    auto material = std::make_shared<engine::Material>(nullptr);
    std::vector<GarageFlag*> flags;
    for (int i = 0; i < 2; ++i) {
        auto* go = GameObject::Create("Wall" + std::to_string(i));
        go->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(material);
        flags.push_back(go->AddComponent<GarageFlag>());
    }
    flags[0]->ChangeFlagTo("FR");
    EXPECT_EQ(material->mainTexture(), pictures["FR"]);
    // A code without a picture is logged, and the material keeps the French flag instead of losing
    // its texture.
    flags[1]->ChangeFlagTo("QQ");
    EXPECT_TRUE(debugLog->Has("Can not find flag QQ"));
    EXPECT_EQ(material->mainTexture(), pictures["FR"]);
}

TEST_F(CountryFlagsTest, TheFlagListSortsByCodeAndFillsRowsOfItsColumns) {
    auto* list = GameObject::Create("List")->AddComponent<ObjectsPadding>();
    list->padding = {10, -20};
    // Eleven codes in mixed order, so that neither the order of creation nor a full last row can
    // hide a sorting or wrapping mistake.
    const char* codes[] = {"KK", "BB", "JJ", "AA", "II", "CC", "HH", "DD", "GG", "EE", "FF"};
    for (const char* code : codes) {
        auto* item = GameObject::Create(code);
        item->transform()->SetParent(list->transform(), false);
        item->AddComponent<flagInformation>()->fileName = std::string("flag_") + code;
    }
    auto* plain = GameObject::Create("plain");
    plain->transform()->SetParent(list->transform(), false);
    list->Reposition();
    EXPECT_EQ(plain->transform()->localPosition(), engine::Vector3(0, 0, 0)) << "an item without a flag comes first";
    // The plain item takes place 0, so AA has place 1. With five columns, x is place % 5 times 10
    // and y is place / 5 times -20: EE at place 5 starts the second row at (0, -20), and KK at
    // place 11 lands at (10, -40). The objects are found under new names made from their codes.
    EXPECT_EQ(GameObject::Find("AA_Flag")->transform()->localPosition(), engine::Vector3(10, 0, 0));
    EXPECT_EQ(GameObject::Find("DD_Flag")->transform()->localPosition(), engine::Vector3(40, 0, 0));
    EXPECT_EQ(GameObject::Find("EE_Flag")->transform()->localPosition(), engine::Vector3(0, -20, 0));
    EXPECT_EQ(GameObject::Find("KK_Flag")->transform()->localPosition(), engine::Vector3(10, -40, 0));
    // Destroyed at once, because the list is laid out again without a frame in between and would
    // still count the item otherwise.
    engine::DestroyImmediate(plain);
    list->Reposition();
    int rows[3] = {};
    for (engine::Transform* child : list->transform()->children())
        ++rows[static_cast<int>(-child->localPosition().y / 20.0f)];
    EXPECT_EQ(rows[0], 5);
    EXPECT_EQ(rows[1], 5);
    EXPECT_EQ(rows[2], 1);
    // Zero columns are treated as one, which also avoids a division by zero. KK is then at place
    // 10 and lands at -200.
    list->colums = 0;
    list->Reposition();
    EXPECT_EQ(GameObject::Find("KK_Flag")->transform()->localPosition(), engine::Vector3(0, -200, 0)) << "one column";
}

TEST_F(CountryFlagsTest, TheChooserListsEveryFlagPictureAndReportsTheChoice) {
    auto* screen = GameObject::Create("CountrySelection");
    auto* chooser = screen->AddComponent<CountrySelection>();
    chooser->grid = GameObject::Create("grid")->AddComponent<engine::UIGrid>();
    std::string chosen;
    chooser->OnSelection = [&chosen](const std::string& name) { chosen = name; };
    chooser->FillCountryList();
    std::vector<std::string> names;
    for (engine::Transform* child : chooser->grid->transform()->children()) names.push_back(child->gameObject()->name());
    // The pictures were registered as ZD, FR, DE but come out sorted by name, which makes the
    // child at index 1 the French flag below.
    EXPECT_EQ(names, (std::vector<std::string>{"flag_DE", "flag_FR", "flag_ZD"}));
    chooser->OnCountrySelect(chooser->grid->transform()->GetChild(1)->gameObject());
    EXPECT_EQ(chosen, "flag_FR");
    EXPECT_TRUE(debugLog->Has("OnCountrySelect : flag_FR"));
    chooser->Clear();
    // Checked without running a frame, so Clear has to empty the grid at once.
    EXPECT_EQ(chooser->grid->transform()->childCount(), 0);
}

} // namespace
