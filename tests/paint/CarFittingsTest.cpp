// The car's fittings: wheels, props, finish, animated materials, effects and switched parts.
#include <gtest/gtest.h>

#include "PaintFixture.h"
#include "car/vehicle/CarEffect.h"
#include "core/ZDUtiles.h"
#include "engine/Resources.h"
#include "engine/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Shader.h"
#include "startup/QualityManager.h"

namespace {

using engine::Color;
using engine::GameObject;
using engine::Vector3;

// Counts starts across all copies of the effect. The tests never hold the copy that is started, so
// the count lives outside the class, and SetUp sets it back to zero.
int gStarted = 0;

class CountingEffect : public CarEffect {
public:
    void StartEffect() override { ++gStarted; }
};

class CarFittingsTest : public PaintFixture {
protected:
    void SetUp() override {
        PaintFixture::SetUp();
        gStarted = 0;
        // A quality of 90 gives the "_LOW" wheel names. Of those only types 1 and 3 get a
        // template, so asking for another type, such as 5 or 8, leads into the fallback.
        QualityManager::SetMeasuredForTests(90);
        for (const char* name : {"Alloy_1_LOW", "Alloy_3_LOW_Garage", "Spoiler_2", "Effects/Wheel_Effects/Fire",
                                 "Effects/Wheel_Effects/Ice"})
            Template(name);
        // Registered by hand because its factory adds a component, which Template cannot do. The
        // name still goes into the list so that TearDown removes it.
        templates.push_back("Effects/Body/Glow");
        engine::Resources::RegisterTemplate("Effects/Body/Glow", [] {
            auto* g = GameObject::Create("Glow");
            g->AddComponent<CountingEffect>();
            return g;
        });
        auto shiny = std::make_shared<engine::Material>(engine::Shader::Find("Unlit/Texture"));
        // The material brings its own red texture, so a test can tell it from the painted one.
        shiny->SetMainTexture(Solid(2, 2, Color::red()));
        engine::Resources::RegisterAsset("Effects/Animated Car Materials/Shiny", [shiny] { return shiny; });
    }
    // The registrations outlive a test, so each one is replaced by null here, or a later test
    // would find templates it did not ask for.
    void TearDown() override {
        for (const auto& t : templates) engine::Resources::RegisterTemplate(t, nullptr);
        engine::Resources::RegisterAsset("Effects/Animated Car Materials/Shiny", nullptr);
        QualityManager::ResetForTests();
        PaintFixture::TearDown();
    }

    void Template(const std::string& name) {
        templates.push_back(name);
        // The name is captured by value, since the factory runs long after the parameter is gone.
        engine::Resources::RegisterTemplate(name, [name] { return GameObject::Create(name); });
    }

    GameObject* Child(GameObject* parent, const std::string& name) {
        auto* g = GameObject::Create(name);
        g->transform()->SetParent(parent->transform(), false);
        return g;
    }

    // A car with a body, the four wheel anchors, a prop anchor and wheel-effect anchors.
    TextureProjector* Car(int wheelEffects = 4, bool anchors = true) {
        auto* car = MakeCar();
        bodyObject = AddBody(car, "Body", PanelMesh({{Vector3(-1, -1, 0), Vector3(2, 0, 0), Vector3(0, 2, 0)}}), grey);
        if (anchors)
            for (const char* n : {"Frontwheel_left", "Frontwheel_right", "Rearwheel_left", "Rearwheel_right"})
                Child(car->gameObject(), n);
        auto* fx = Child(car->gameObject(), "Effects");
        // Each effect anchor sits in a tyre object of its own, and all share the name
        // "Wheel_Effect" by which they are looked up. Passing 0 gives a car without any.
        for (int i = 0; i < wheelEffects; ++i) Child(Child(fx, "Tyre_" + std::to_string(i)), "Wheel_Effect");
        Child(car->gameObject(), "Spoiler");
        Child(car->gameObject(), "Mirror");
        // The parts have to be in place before the two init calls. In a car built without wheel
        // anchors, the tests fill in the wheel fields by hand afterwards.
        car->EditorInit();
        car->Init();
        return car;
    }

    static std::string ChildName(GameObject* anchor) {
        auto kids = anchor->transform()->children();
        return kids.empty() ? "" : kids[0]->gameObject()->name();
    }

    std::vector<std::string> templates;
    GameObject* bodyObject = nullptr;
};

TEST_F(CarFittingsTest, WheelsGoOnTheirAnchorsAndOnlyVisualLeavesTheTypes) {
    auto* car = Car();
    // -1 leaves the front alone. Type 5 has no template, so the rear wheels are made from type 1,
    // while wheelTypeRear keeps the 5 that was asked for.
    car->SetWheel(-1, 5, false, false);
    EXPECT_TRUE(debugLog.Has("Unable to load wheel prefab: Alloy_5_LOW"));
    EXPECT_EQ(ChildName(car->BR_Wheel), "Alloy_1_LOW(Clone)");
    EXPECT_EQ(ChildName(car->BL_Wheel), "Alloy_1_LOW(Clone)");
    EXPECT_EQ(ChildName(car->FR_Wheel), "");
    EXPECT_EQ(car->wheelTypeRear, 5);
    EXPECT_EQ(car->wheelTypeFront, 1);
    // The right rear wheel is turned half round about the vertical axis.
    EXPECT_NEAR(car->BR_Wheel->transform()->children()[0]->localEulerAngles().y, 180.0f, 1e-3f);

    // With both flags on, the garage models are mounted and just the lastFrontWheelVisualized and
    // lastRearWheelVisualized fields take the 3; the stored types stay 1 and 5.
    car->SetWheel(3, 3, true, true);
    for (GameObject* a : {car->FL_Wheel.get(), car->FR_Wheel.get(), car->BL_Wheel.get(), car->BR_Wheel.get()}) {
        // No frame has run since the change, so the old rear wheels must have left their anchors
        // within the call.
        EXPECT_EQ(a->transform()->childCount(), 1);
        EXPECT_EQ(ChildName(a), "Alloy_3_LOW_Garage(Clone)");
    }
    EXPECT_EQ(car->wheelTypeFront, 1);
    EXPECT_EQ(car->wheelTypeRear, 5);
    EXPECT_EQ(car->lastFrontWheelVisualized, 3);
    EXPECT_EQ(car->lastRearWheelVisualized, 3);
}

TEST_F(CarFittingsTest, WheelNamesFollowTheDeviceQuality) {
    // The cases bracket the limits: "_LOW" still holds at 99, "_MED" applies at 120, and at 150
    // the name has no suffix.
    const std::pair<int, const char*> cases[] = {{120, "Alloy_4_MED"}, {90, "Alloy_4_LOW"}, {150, "Alloy_4"}, {99, "Alloy_4_LOW"}};
    for (const auto& [quality, name] : cases) {
        QualityManager::SetMeasuredForTests(quality);
        EXPECT_EQ(TextureProjector::getWeelPrefabName(4), name) << quality;
    }
}

TEST_F(CarFittingsTest, MissingAnchorsAndTemplatesLogTheirMessages) {
    auto* car = Car(0, false);
    car->SetWheel(2, 2, false, false);
    EXPECT_TRUE(debugLog.Has("Unable to find Front right wheel dummy"));
    EXPECT_EQ(car->wheelTypeFront, 2);
    // Both front anchors are supplied together, so the next call gets as far as the rear ones. The
    // front left one has no check of its own here.
    car->FR_Wheel = Child(car->gameObject(), "x");
    car->FL_Wheel = Child(car->gameObject(), "y");
    car->SetWheel(2, 2, false, false);
    EXPECT_TRUE(debugLog.Has("Unable to find back right wheel dummy"));
    car->BR_Wheel = Child(car->gameObject(), "z");
    car->SetWheel(2, 2, false, false);
    EXPECT_TRUE(debugLog.Has("Unable to find Back left wheel dummy"));

    // The part before the underscore names the anchor. The car has no "Wing", so the first call
    // fails there; "Spoiler" exists, so the second fails at the missing template.
    car->SetProps("Wing_1", false, false);
    EXPECT_TRUE(debugLog.Has("Unable to find prop dummy : Wing"));
    car->SetProps("Spoiler_9", false, false);
    EXPECT_TRUE(debugLog.Has("Unable to load prop prefab: Spoiler_9"));
    car->SetMaterial("Gone", false);
    EXPECT_TRUE(debugLog.Has("Unable to find material Gone"));
    car->SetPrefab("Gone");
    EXPECT_TRUE(debugLog.Has("Unable to load Effects/Body/Gone"));
    car->SetWheelPrefab("Gone", "");
    EXPECT_TRUE(debugLog.Has("Unable to load Effects/Wheel_Effects/Gone"));
    // "Fire" does have a template, so this call gets past loading and reports the car's missing
    // effect anchors.
    car->SetWheelPrefab("Fire", "");
    EXPECT_TRUE(debugLog.Has("================================= wheel count is not 4 ==================== it is 0"));
}

TEST_F(CarFittingsTest, PropsFindTheirAnchorByTheIdsFirstPart) {
    auto* car = Car();
    car->SetProps("Spoiler_2", false, false);
    ASSERT_TRUE(car->lastPropObject);
    EXPECT_EQ(car->lastPropObject->transform()->parent()->gameObject()->name(), "Spoiler");
    EXPECT_EQ(car->propId, std::optional<std::string>("Spoiler_2"));
    // The visual-only flag takes the prop off the car but keeps the stored id. Without the flag
    // the id is emptied too, and is then an empty text rather than unset.
    car->SetProps("", true, false);
    EXPECT_FALSE(car->lastPropObject);
    EXPECT_EQ(car->propId, std::optional<std::string>("Spoiler_2"));
    car->SetProps("", false, false);
    EXPECT_EQ(car->propId, std::optional<std::string>(""));
}

TEST_F(CarFittingsTest, FinishesSetTheParameterSetAndUnknownBodyTypesAreKept) {
    auto* car = Car();
    car->BodyTypeParameteres[1].shininess = 0.9f;
    car->BodyTypeParameteres[1].specularColor = Color::blue();
    auto& m = *car->ProjectableMeshes[0]->material;
    car->SetCubeMap(1);
    EXPECT_FLOAT_EQ(m.GetFloat("_Shininess"), 0.5f);
    // Type 2 reads entry 1 of the parameter table, one below its own number. Type 0 afterwards
    // changes nothing, so the shininess stays at 0.9.
    car->SetCubeMap(2);
    EXPECT_FLOAT_EQ(m.GetFloat("_Shininess"), 0.9f);
    EXPECT_EQ(m.GetColor("_SpecColor"), Color::blue());
    car->SetCubeMap(0);
    EXPECT_FLOAT_EQ(m.GetFloat("_Shininess"), 0.9f);
    // A number outside the known types is stored as it is and reaches the snapshot, with one error
    // logged and the material left alone.
    for (int bad : {7, -1}) {
        const int errors = debugLog.Errors();
        car->SetCubeMap(bad);
        EXPECT_EQ(static_cast<int>(car->bodyType), bad);
        EXPECT_EQ(debugLog.Errors(), errors + 1);
        EXPECT_FLOAT_EQ(m.GetFloat("_Shininess"), 0.9f);
        EXPECT_EQ(car->Snapshot().BodyType, bad);
    }
}

TEST_F(CarFittingsTest, AnimatedMaterialsKeepOrReplaceThePaintedTexture) {
    auto* car = Car();
    auto* renderer = bodyObject->GetComponent<engine::MeshRenderer>();
    const auto painted = renderer->sharedMaterials[0];
    car->SetMaterial("Shiny", false);
    ASSERT_NE(renderer->sharedMaterials[0], painted);
    // With false the new material takes over the painted texture; with true it does not. An empty
    // name puts the very same painted material object back.
    EXPECT_EQ(renderer->sharedMaterials[0]->mainTexture(), painted->mainTexture());
    car->SetMaterial("Shiny", true);
    EXPECT_NE(renderer->sharedMaterials[0]->mainTexture(), painted->mainTexture());
    car->SetMaterial("", false);
    EXPECT_EQ(renderer->sharedMaterials[0], painted);
}

TEST_F(CarFittingsTest, EffectsAreCopiedStartedAndReplaced) {
    auto* car = Car();
    car->SetPrefab("Glow");
    EXPECT_EQ(gStarted, 1);
    EXPECT_EQ(bodyObject->GetComponents<CountingEffect>().size(), 1u);
    car->SetPrefab("");
    // The component is gone from the body only after a frame has run.
    RunFrames(1);
    EXPECT_TRUE(bodyObject->GetComponents<CountingEffect>().empty());

    car->SetWheelPrefab("Fire", "Ice");
    std::vector<engine::Transform*> anchors;
    ZDUtiles::findChildsByName<engine::Transform>(car->transform(), "Wheel_Effect", anchors);
    ASSERT_EQ(anchors.size(), 4u);
    // The first two anchors take the rear effect, the last two the front one.
    EXPECT_EQ(ChildName(anchors[0]->gameObject()), "Ice(Clone)");
    EXPECT_EQ(ChildName(anchors[1]->gameObject()), "Ice(Clone)");
    EXPECT_EQ(ChildName(anchors[2]->gameObject()), "Fire(Clone)");
    EXPECT_EQ(ChildName(anchors[3]->gameObject()), "Fire(Clone)");
    // An empty second name means the front effect goes on all four anchors; two empty names clear
    // them.
    car->SetWheelPrefab("Fire", "");
    for (auto* a : anchors) EXPECT_EQ(ChildName(a->gameObject()), "Fire(Clone)");
    car->SetWheelPrefab("", "");
    for (auto* a : anchors) EXPECT_EQ(a->childCount(), 0);
}

TEST_F(CarFittingsTest, SnapshotAppliesEveryFittingInOrderPastFailures) {
    auto* car = Car();
    TextureProjectorSnapshot s;
    s.BodyType = 2;
    s.WheelTypeFront = 8;      // no template: falls back to type 1
    s.WheelTypeRear = 3;
    s.PropId = "Wing_1";       // no anchor
    s.Material = "Gone";       // no material
    s.Prefab = "Glow";
    s.WheelPrefab = "Fire";
    // "Nothing" matches no part of the car, and the fittings that follow must still be applied.
    s.Disable = std::vector<std::string>{"Mirror", "Nothing"};
    s.Enable = std::vector<std::string>{"Spoiler"};
    car->Set(s.GetString(), 1.0f);
    EXPECT_EQ(car->bodyType, TextureProjector::BodyType::Matt);
    EXPECT_EQ(ChildName(car->FL_Wheel), "Alloy_1_LOW(Clone)");
    EXPECT_TRUE(debugLog.Has("Unable to find prop dummy : Wing"));
    EXPECT_TRUE(debugLog.Has("Unable to find material Gone"));
    EXPECT_EQ(gStarted, 1);
    std::vector<engine::Transform*> anchors;
    ZDUtiles::findChildsByName<engine::Transform>(car->transform(), "Wheel_Effect", anchors);
    EXPECT_EQ(ChildName(anchors.at(0)->gameObject()), "Fire(Clone)");
    // Holds both when the lookup no longer returns the switched-off part and when it returns it
    // inactive.
    EXPECT_FALSE(ZDUtiles::findChildByName(car->gameObject(), "Mirror") &&
                 ZDUtiles::findChildByName(car->gameObject(), "Mirror")->activeSelf());
    // The snapshot gives back what was asked for and not what was mounted: front wheel 8, "Wing_1"
    // and "Gone" all survive, though none of them could be fitted.
    EXPECT_EQ(car->Snapshot().GetString(), s.GetString());
}

} // namespace
