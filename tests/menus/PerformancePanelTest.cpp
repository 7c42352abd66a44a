// The race's performance panel over a scene with every object it names: each operation's two
// presses, the terrain steps, the interface layers coming back by themselves, and operations
// whose object is missing doing nothing.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "car/vehicle/AI4UlvekVehiclePhysics.h"
#include "engine/GameObject.h"
#include "engine/Terrain.h"
#include "engine/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Shader.h"
#include "engine/ui/UILabel.h"
#include "menus/RacingPerformanceChecker.h"
#include "support/EngineFixture.h"
#include "support/LogCapture.h"

namespace {

using engine::GameObject;

class PerformancePanel : public EngineFixture {
protected:
    // The materials below look their shaders up by name, so the names must be registered first.
    // Existing ones are left alone.
    void SetUp() override {
        EngineFixture::SetUp();
        for (const char* shader : {"Diffuse", "Mobile/VertexLit", "Unlit/Texture"})
            if (!engine::Shader::Exists(shader)) engine::Shader::Register(shader, {});
    }
    static GameObject* Named(const std::string& name, GameObject* parent = nullptr) {
        GameObject* go = GameObject::Create(name);
        if (parent) go->transform()->SetParent(parent->transform(), false);
        return go;
    }
    // The panel with a label per operation; the scene's named objects when full.
    RacingPerformanceChecker* Build(bool full) {
        // With full false only the panel and its labels exist, which is the scene the
        // missing-object test needs.
        if (full) {
            GameObject* terrain = Named("Terrain");
            auto* t = terrain->AddComponent<engine::Terrain>();
            // 500 is neither of the two distances the panel steps to, so the first press is a
            // visible change.
            t->basemapDistance = 500.0f;
            auto* renderer = terrain->AddComponent<engine::MeshRenderer>();
            // Two materials are needed because the texture scale is read from index 1.
            for (int i = 0; i < 2; ++i) renderer->sharedMaterials.push_back(std::make_shared<engine::Material>(engine::Shader::Find("Unlit/Texture")));
            for (const char* name : {"teamChannel", "Daylight Water", "miniMap", "SideWallLeftProc", "SideWallRight1Proc",
                                     "TerrainTrack1", "road", "racingSystem", "Scorring", "JSInGameMenu"})
                Named(name);
            Named("AICar")->AddComponent<AI4UlvekVehiclePhysics>();
            auto* wall = Named("Wall")->AddComponent<engine::MeshRenderer>();
            wall->sharedMaterials.push_back(std::make_shared<engine::Material>(engine::Shader::Find("Diffuse")));
            // The two cameras differ in their clear flags so that the test can tell the interface
            // camera, which FixNGUI changes, from the main one, which must end on Skybox.
            Named("MainCamera")->AddComponent<engine::Camera>()->clearFlags = engine::CameraClearFlags::Skybox;
            Named("HudCamera")->AddComponent<engine::Camera>()->clearFlags = engine::CameraClearFlags::Depth;
        }
        GameObject* panel = Named("performanceChecker");
        auto* checker = panel->AddComponent<RacingPerformanceChecker>();
        GameObject* ui = Named("UI Root (2D)", panel);
        // Each operation's name serves three times: as the label object's name, as the key for
        // LabelFor and as the message sent to the panel. LabelFor returns the address of the
        // panel's label field, so assigning through it connects the label.
        for (const std::string& op : RacingPerformanceChecker::Operations())
            *checker->LabelFor(op) = Named(op, ui)->AddComponent<engine::UILabel>();
        RunFrames(1);
        return checker;
    }
    // The double dereference goes from the address of the field to the label it holds.
    static std::string Label(RacingPerformanceChecker* c, const std::string& op) { return (*c->LabelFor(op))->text(); }
    // The search includes inactive objects, because an object that has just been hidden would not
    // be found by a plain name lookup. It reads the object's own flag, not that of its parents. An
    // unknown name gives false, and if a name occurs twice the last one found counts.
    static bool Active(const std::string& name) {
        GameObject* go = nullptr;
        for (GameObject* g : engine::AllGameObjects(true))
            if (g->name() == name) go = g;
        return go && go->activeSelf();
    }
    DebugLogCapture debugLog;
};

TEST_F(PerformancePanel, EachOperationsTwoPressesSwitchItsObjectAndTellTheNext) {
    RacingPerformanceChecker* c = Build(true);
    engine::Renderer* wall = nullptr;
    // The wall's renderer is fetched once, up front. Its pointer stays valid because the
    // operations only disable it or change its material.
    for (GameObject* g : engine::AllGameObjects(true))
        if (g->name() == "Wall") wall = g->GetComponent<engine::Renderer>();
    struct Case {
        const char* op;
        std::string before, first, second;
        std::function<bool()> state;   // after the first press: false; after the second: true
    };
    // All cases run in turn on one scene, so each second press must restore what the next case
    // relies on. A label names what the next press will do, which is why the text after the second
    // press equals the one before the first. Where a state joins two objects, it is true only once
    // both are back. HideAllObjects is checked on the renderer's enabled flag, not on the object's
    // active flag.
    const std::vector<Case> cases = {
        {"HideShowTerrain", "Hide Terrain", "Show Terrain", "Hide Terrain", [] { return Active("Terrain"); }},
        {"HideAICars", "DeActivate Cars", "Activate Cars", "DeActivate Cars", [] { return Active("AICar"); }},
        {"HideTeamChannel", "DeActivate Team Channel", "Activate Team Channel", "DeActivate Team Channel", [] { return Active("teamChannel"); }},
        {"ConvertMaterials", "Convert Materials To Mobile", "Convert Materials To PC", "Convert Materials To Mobile",
         [wall] { return wall->sharedMaterials[0]->shader()->name() == "Diffuse"; }},
        {"HideSides", "Hide Sides", "Show Sides", "Hide Sides", [] { return Active("SideWallLeftProc") && Active("SideWallRight1Proc"); }},
        {"HideRoad", "Hide Road", "Show Road", "Hide Road", [] { return Active("TerrainTrack1") && Active("road"); }},
        {"HideAllObjects", "Hide All Objects", "Show All Objects", "Hide All Objects", [wall] { return wall->enabled(); }},
        {"HideShowWater", "Hide Water", "Show Water", "Hide Water", [] { return Active("Daylight Water"); }},
        {"HideShowMiniMap", "DeActivate MiniMap", "Activate MiniMap", "DeActivate MiniMap", [] { return Active("miniMap"); }},
        {"FixNGUI", "Fix GUI Cameras", "Undo GUI Cameras", "Fix GUI Cameras",
         [] { return GameObject::Find("HudCamera")->GetComponent<engine::Camera>()->clearFlags == engine::CameraClearFlags::Depth; }},
        {"hideShowRacingHud", "Hide Racing Hud", "Show Racing Hud", "Hide Racing Hud", [] { return Active("racingSystem"); }},
        {"hideShowScoringGui", "Hide Scoring Menu", "Show Scoring Menu", "Hide Scoring Menu", [] { return Active("Scorring"); }},
        {"hideShowInputGui", "Hide Input Menu", "Show Input Menu", "Hide Input Menu", [] { return Active("JSInGameMenu"); }},
    };
    for (const Case& k : cases) {
        EXPECT_EQ(Label(c, k.op), k.before) << k.op;
        // The operation is sent by name as a message, so the test also covers the mapping from
        // name to method.
        c->ReceiveMessage(k.op, {});
        EXPECT_FALSE(k.state()) << k.op;
        EXPECT_EQ(Label(c, k.op), k.first) << k.op;
        c->ReceiveMessage(k.op, {});
        EXPECT_TRUE(k.state()) << k.op;
        EXPECT_EQ(Label(c, k.op), k.second) << k.op;
    }
    // The main camera never had the Depth flag, so undoing the camera fix must not give it one.
    EXPECT_EQ(GameObject::Find("MainCamera")->GetComponent<engine::Camera>()->clearFlags, engine::CameraClearFlags::Skybox);
    EXPECT_TRUE(debugLog.Has("Terrain state is False"));
    EXPECT_TRUE(debugLog.Has("Terrain state is True"));
}

TEST_F(PerformancePanel, TerrainSettingsStepAsTheirLabelsSay) {
    RacingPerformanceChecker* c = Build(true);
    auto* terrain = GameObject::Find("Terrain")->GetComponent<engine::Terrain>();
    // The distance goes from 500 to 0 and then to 2000, and the label reports the value just set,
    // unlike the switches, whose labels announce the next action.
    c->ChangeTerrainDetails();
    EXPECT_EQ(terrain->basemapDistance, 0.0f);
    EXPECT_EQ(Label(c, "ChangeTerrainDetails"), "Map Distance is 0");
    c->ChangeTerrainDetails();
    EXPECT_EQ(terrain->basemapDistance, 2000.0f);
    EXPECT_EQ(Label(c, "ChangeTerrainDetails"), "Map Distance is 2000");
    // The pixel error steps to 1 first and to 200 on the next press.
    c->ChangePixelsError();
    EXPECT_EQ(terrain->heightmapPixelError, 1.0f);
    EXPECT_EQ(Label(c, "ChangePixelsError"), "pixel Error is 1");
    c->ChangePixelsError();
    EXPECT_EQ(terrain->heightmapPixelError, 200.0f);

    std::vector<float> scales;
    // Five presses pass through all four steps and wrap around: 50, 100, 150, 1 and 50 again.
    for (int i = 0; i < 5; ++i) {
        c->changeTexturesScale();
        scales.push_back(terrain->renderer()->sharedMaterials[1]->mainTextureScale().y);
    }
    EXPECT_EQ(scales, (std::vector<float>{50, 100, 150, 1, 50}));
    EXPECT_EQ(Label(c, "changeTexturesScale"), "Texture Scale is 50");
    // A scale between the steps does not simply move to the next one up: 75 gives 150, not 100.
    EXPECT_EQ(RacingPerformanceChecker::NextTextureScale(75.0f), 150.0f);
}

TEST_F(PerformancePanel, HiddenLayersComeBackAfterTenSecondsAndThePanelAfterFive) {
    RacingPerformanceChecker* c = Build(true);
    // This hides three named layers and the panel's own root, which makes four objects in
    // guiObjects.
    c->HideAllGUI();
    EXPECT_FALSE(Active("racingSystem"));
    EXPECT_FALSE(Active("UI Root (2D)"));
    RunGameSeconds(4.0);
    c->HideAllGUI();   // hidden layers are not found by name again
    // Still four after the second call, so nothing is listed twice.
    EXPECT_EQ(c->guiObjects.size(), 4u);
    // The clock now stands at 10.5 seconds after the first call but only 6.5 after the second. The
    // layers must be back, so the second call may not restart the wait.
    RunGameSeconds(6.5);
    for (const char* name : {"racingSystem", "Scorring", "JSInGameMenu", "UI Root (2D)"}) EXPECT_TRUE(Active(name)) << name;
    // The list has to be emptied on return, otherwise the next hide would start with old entries.
    EXPECT_TRUE(c->guiObjects.empty());

    c->hideShowPerformanceGui();
    EXPECT_FALSE(Active("UI Root (2D)"));
    // Checks at 4.5 and 5.5 seconds bracket the five-second return from both sides.
    RunGameSeconds(4.5);
    EXPECT_FALSE(Active("UI Root (2D)"));
    RunGameSeconds(1.0);
    EXPECT_TRUE(Active("UI Root (2D)"));
}

TEST_F(PerformancePanel, MissingObjectsAndShadersLeaveEverythingAsItIs) {
    RacingPerformanceChecker* c = Build(false);
    for (const std::string& op : RacingPerformanceChecker::Operations()) {
        // These two hide the panel's own interface, which exists even in this bare scene, so they
        // are not cases of a missing object.
        if (op == "hideShowPerformanceGui" || op == "HideAllGUI") continue;
        const std::string before = Label(c, op);
        c->ReceiveMessage(op, {});
        // The scene-wide operations are still sent, so they must run without logging an error, but
        // their labels are not compared because they do not depend on one named object.
        if (op == "HideAICars" || op == "HideAllObjects" || op == "ConvertMaterials" || op == "FixNGUI") continue;   // scene-wide
        EXPECT_EQ(Label(c, op), before) << op;
    }
    EXPECT_EQ(log.Errors(), 0);
}

} // namespace
