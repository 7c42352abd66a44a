/*
 * Switches parts of a race scene off and on from a panel of buttons. OnStart looks up the named
 * objects and sets the first label texts, and each button then arrives as a message. Single
 * objects are flipped by their own active flag, while groups use a list of what was changed: an
 * empty list means nothing is switched off, and a press on a filled list restores its entries and
 * clears it. OnFrame brings back by timer what hides the panel itself, as no button is left to
 * press then.
 */
#include "menus/RacingPerformanceChecker.h"

#include <utility>

#include "car/vehicle/AI4UlvekVehiclePhysics.h"
#include "core/Debug.h"
#include "engine/GameObject.h"
#include "engine/Terrain.h"
#include "engine/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Shader.h"
#include "engine/ui/UILabel.h"

namespace {

engine::GameObject* Named(const char* name) { return engine::GameObject::Find(name); }

bool Contains(const std::string& text, const char* part) { return text.find(part) != std::string::npos; }

} // namespace

// The order is a contract: LabelFor pairs position i here with position i of its label array, and
// the constructor registers the same names as messages. A new operation needs an entry in all
// three places, with the name and the label at the same index.
const std::vector<std::string>& RacingPerformanceChecker::Operations() {
    static const std::vector<std::string> names = {
        "HideShowTerrain", "HideAICars",       "HideTeamChannel",      "ConvertMaterials",  "HideSides",
        "HideRoad",        "HideAllObjects",   "HideShowWater",        "HideShowMiniMap",   "HideAllGUI",
        "FixNGUI",         "ChangeTerrainDetails", "ChangePixelsError", "changeTexturesScale", "hideShowRacingHud",
        "hideShowScoringGui", "hideShowInputGui", "hideShowPerformanceGui"};
    return names;
}

// Searches the names in order and uses the index found; "HideRoad" is at index 5, which gives
// roadLabel. The result points at a field of this component, so it must not be kept longer than
// the component lives.
engine::Ref<engine::UILabel>* RacingPerformanceChecker::LabelFor(const std::string& operation) {
    engine::Ref<engine::UILabel>* labels[] = {
        &terrainLabel, &carsLabel,       &teamChannelLabel, &materialsLabel,    &sideLable,      &roadLabel,
        &objectsLabel, &waterLabel,      &miniMapLabel,     &guiLabel,          &guiFixLabel,    &mapDistanceLabel,
        &pixelErrorLabel, &textureScaleLabel, &racingHudLabel, &scoreLabel,      &inputLabel,     &performanceLabel};
    const auto& ops = Operations();
    for (std::size_t i = 0; i < ops.size(); ++i)
        if (ops[i] == operation) return labels[i];
    return nullptr;
}

RacingPerformanceChecker::RacingPerformanceChecker() {
    RegisterMessage("HideShowTerrain", &RacingPerformanceChecker::HideShowTerrain);
    RegisterMessage("HideAICars", &RacingPerformanceChecker::HideAICars);
    RegisterMessage("HideTeamChannel", &RacingPerformanceChecker::HideTeamChannel);
    RegisterMessage("ConvertMaterials", &RacingPerformanceChecker::ConvertMaterials);
    RegisterMessage("HideSides", &RacingPerformanceChecker::HideSides);
    RegisterMessage("HideRoad", &RacingPerformanceChecker::HideRoad);
    RegisterMessage("HideAllObjects", &RacingPerformanceChecker::HideAllObjects);
    RegisterMessage("HideShowWater", &RacingPerformanceChecker::HideShowWater);
    RegisterMessage("HideShowMiniMap", &RacingPerformanceChecker::HideShowMiniMap);
    RegisterMessage("HideAllGUI", &RacingPerformanceChecker::HideAllGUI);
    RegisterMessage("FixNGUI", &RacingPerformanceChecker::FixNGUI);
    RegisterMessage("ChangeTerrainDetails", &RacingPerformanceChecker::ChangeTerrainDetails);
    RegisterMessage("ChangePixelsError", &RacingPerformanceChecker::ChangePixelsError);
    RegisterMessage("changeTexturesScale", &RacingPerformanceChecker::changeTexturesScale);
    RegisterMessage("hideShowRacingHud", &RacingPerformanceChecker::hideShowRacingHud);
    RegisterMessage("hideShowScoringGui", &RacingPerformanceChecker::hideShowScoringGui);
    RegisterMessage("hideShowInputGui", &RacingPerformanceChecker::hideShowInputGui);
    RegisterMessage("hideShowPerformanceGui", &RacingPerformanceChecker::hideShowPerformanceGui);
}

void RacingPerformanceChecker::SetLabel(engine::Ref<engine::UILabel>& label, const std::string& text) {
    // A label that is not set is skipped, so an operation still works without its text.
    if (engine::UILabel* l = label.get()) l->SetText(text);
}

void RacingPerformanceChecker::Toggle(engine::GameObject* go, engine::Ref<engine::UILabel>& label, const char* wasActive,
                                      const char* wasInactive) {
    // Without an object the label stays as it is too, so it does not announce a switch that did
    // not happen.
    if (!go) return;
    // Read before the flip, because the text depends on the old state: water that was active is
    // now hidden, and its label offers "Show Water". The object's own flag is used, so an inactive
    // parent does not change the outcome.
    const bool active = go->activeSelf();
    go->SetActive(!active);
    SetLabel(label, active ? wasActive : wasInactive);
}

void RacingPerformanceChecker::OnStart() {
    // The references are kept so that a later press can reach an object that has been switched off
    // without searching for it by name again.
    terrain = Named("Terrain");
    teamChannel = Named("teamChannel");
    waterObject = Named("Daylight Water");
    miniMap = Named("miniMap");
    racingHud = Named("racingSystem");
    scoringGui = Named("Scorring");
    inputGui = Named("JSInGameMenu");
    performanceGui = Named("performanceChecker/UI Root (2D)");
    // These texts assume that everything starts switched on. They must match the texts the
    // operations set when they restore something, or a label would change its wording after one
    // round.
    const std::pair<engine::Ref<engine::UILabel>*, const char*> texts[] = {
        {&terrainLabel, "Hide Terrain"},      {&carsLabel, "DeActivate Cars"},   {&teamChannelLabel, "DeActivate Team Channel"},
        {&materialsLabel, "Convert Materials To Mobile"}, {&sideLable, "Hide Sides"}, {&roadLabel, "Hide Road"},
        {&objectsLabel, "Hide All Objects"},  {&waterLabel, "Hide Water"},       {&miniMapLabel, "DeActivate MiniMap"},
        {&guiLabel, "Hide GUI"},              {&guiFixLabel, kFixOffer},         {&mapDistanceLabel, "Map Distance"},
        {&pixelErrorLabel, "pixel Error"},    {&textureScaleLabel, "TextureScale"}, {&racingHudLabel, "Hide Racing Hud"},
        {&scoreLabel, "Hide Scoring Menu"},   {&inputLabel, "Hide Input Menu"},  {&performanceLabel, "Hide Performance Menu"}};
    for (auto& [label, text] : texts) SetLabel(*label, text);
}

void RacingPerformanceChecker::OnFrame() {
    const float dt = engine::Time::deltaTime();
    // The filled list doubles as the "GUI is hidden" flag, so time is counted only while something
    // waits to be shown. With frames of 0.02 seconds the objects return after about 500 frames.
    if (!guiObjects.empty()) {
        guiHiddenElapsed += dt;
        if (guiHiddenElapsed > kGuiHiddenSeconds) {
            for (auto& go : guiObjects)
                if (go) go->SetActive(true);
            // Clearing the list stops the count, and the reset below gives the next hiding its
            // full time.
            guiObjects.clear();
            guiHiddenElapsed = 0.0f;
        }
    }
    // The panel itself, hidden, still counts: this component sits above it.
    if (engine::GameObject* panel = performanceGui.get(); panel && !panel->activeInHierarchy()) {
        // This also runs when HideAllGUI hid the panel, so the panel returns after about 5 seconds
        // while the other GUI objects wait for their 10.
        performanceHiddenElapsed += dt;
        if (performanceHiddenElapsed > kPanelHiddenSeconds) {
            performanceHiddenElapsed = 0.0f;
            panel->SetActive(true);
        }
    }
}

void RacingPerformanceChecker::HideShowTerrain() {
    engine::GameObject* go = terrain.get();
    if (!go) return;
    // The flip comes first here, so the log and the label below read the new state, the reverse of
    // Toggle: a terrain that is now active gets "Hide Terrain".
    go->SetActive(!go->activeSelf());
    Debug::Log(std::string("Terrain state is ") + (go->activeSelf() ? "True" : "False"));
    SetLabel(terrainLabel, go->activeSelf() ? "Hide Terrain" : "Show Terrain");
}

void RacingPerformanceChecker::HideAICars() {
    if (deactivatedCars.empty()) {
        // The cars are all gathered before the first one is switched off, so the search is
        // finished before the scene changes.
        for (AI4UlvekVehiclePhysics* car : engine::FindObjectsOfType<AI4UlvekVehiclePhysics>()) {
            deactivatedCars.emplace_back(car->gameObject());
        }
        for (auto& go : deactivatedCars) go->SetActive(false);
        SetLabel(carsLabel, "Activate Cars");
    } else {
        // Cars can disappear between two presses, so each reference is tested here; in the branch
        // above they were collected within the same call.
        for (auto& go : deactivatedCars)
            if (go) go->SetActive(true);
        deactivatedCars.clear();
        SetLabel(carsLabel, "DeActivate Cars");
    }
}

void RacingPerformanceChecker::HideTeamChannel() {
    Toggle(teamChannel.get(), teamChannelLabel, "Activate Team Channel", "DeActivate Team Channel");
}

void RacingPerformanceChecker::ConvertMaterials() {
    if (convertedMaterials.empty()) {
        // Exists is asked first, so Find is called only for a shader that is there.
        auto mobile = engine::Shader::Exists("Mobile/VertexLit") ? engine::Shader::Find("Mobile/VertexLit") : nullptr;
        if (!mobile) {
            // Being static, the flag limits the warning to one for the whole run, across all
            // instances. The early return leaves the list empty and the label unchanged, so the
            // next press tries the conversion again.
            static bool warned = false;
            if (!warned) Debug::LogWarning("No shader Mobile/VertexLit: the materials stay as they are");
            warned = true;
            return;
        }
        for (engine::Renderer* renderer : engine::FindObjectsOfType<engine::Renderer>(true))
            for (const auto& material : renderer->sharedMaterials)
                if (material && material->shader() && Contains(material->shader()->name(), "Diffuse")) {
                    // The change is made on the shared material, so it shows on everything that
                    // uses it. It also keeps the list free of duplicates: when a second renderer
                    // offers the same material, its shader name no longer contains "Diffuse" and
                    // it is passed over.
                    material->SetShader(mobile);
                    convertedMaterials.push_back(material);
                }
        SetLabel(materialsLabel, "Convert Materials To PC");
    } else {
        auto diffuse = engine::Shader::Exists("Diffuse") ? engine::Shader::Find("Diffuse") : nullptr;
        // No null test is needed, as only non-null materials were added and the list shares their
        // ownership, which keeps them alive between presses.
        if (diffuse)
            for (auto& material : convertedMaterials) material->SetShader(diffuse);
        convertedMaterials.clear();
        SetLabel(materialsLabel, "Convert Materials To Mobile");
    }
}

// One toggle for a group of named objects, with the caller's list as its state. If only "road"
// exists out of the two road names, the list holds that one object, the label changes to the
// hidden text, and the next press restores just that object.
void RacingPerformanceChecker::HideByName(std::vector<engine::Ref<engine::GameObject>>& kept, const std::vector<const char*>& names,
                                          engine::Ref<engine::UILabel>& label, const char* hidden, const char* shown) {
    if (kept.empty()) {
        for (const char* name : names)
            if (engine::GameObject* go = Named(name)) {
                go->SetActive(false);
                kept.emplace_back(go);
            }
        // When no name was found, the list stays empty and the label is left alone, so the next
        // press searches again instead of restoring nothing.
        if (!kept.empty()) SetLabel(label, hidden);
    } else {
        for (auto& go : kept)
            if (go) go->SetActive(true);
        kept.clear();
        SetLabel(label, shown);
    }
}

void RacingPerformanceChecker::HideSides() {
    HideByName(sideObjects, {"SideWallLeftProc", "SideWallRight1Proc"}, sideLable, "Show Sides", "Hide Sides");
}

void RacingPerformanceChecker::HideRoad() { HideByName(roadObjects, {"TerrainTrack1", "road"}, roadLabel, "Show Road", "Hide Road"); }

void RacingPerformanceChecker::HideAllObjects() {
    if (allHidenObjects.empty()) {
        for (engine::Renderer* renderer : engine::FindObjectsOfType<engine::Renderer>(true)) {
            // Renderers that are already off are not recorded; otherwise the second press would
            // switch on things the scene itself keeps hidden.
            if (!renderer->enabled()) continue;
            renderer->SetEnabled(false);
            allHidenObjects.emplace_back(renderer);
        }
        SetLabel(objectsLabel, "Show All Objects");
    } else {
        for (auto& renderer : allHidenObjects)
            if (renderer) renderer->SetEnabled(true);
        allHidenObjects.clear();
        SetLabel(objectsLabel, "Hide All Objects");
    }
}

void RacingPerformanceChecker::HideShowWater() { Toggle(waterObject.get(), waterLabel, "Show Water", "Hide Water"); }

void RacingPerformanceChecker::HideShowMiniMap() { Toggle(miniMap.get(), miniMapLabel, "Activate MiniMap", "DeActivate MiniMap"); }

// The way back is time, not a second press, because the switch panel is among the names hidden
// here. OnFrame watches the list filled below and shows the objects again. The names must stay the
// same as those looked up in OnStart.
void RacingPerformanceChecker::HideAllGUI() {
    for (const char* name : {"racingSystem", "Scorring", "JSInGameMenu", "performanceChecker/UI Root (2D)"})
        if (engine::GameObject* go = Named(name)) {
            go->SetActive(false);
            guiObjects.emplace_back(go);
        }
}

void RacingPerformanceChecker::FixNGUI() {
    if (guiFixedCameras.empty()) {
        for (engine::Camera* camera : engine::FindObjectsOfType<engine::Camera>(true)) {
            // The main camera keeps its own clear flags. The others stop clearing colour and
            // depth, so they draw over whatever is already there.
            if (camera->gameObject()->name() == "MainCamera") continue;
            camera->clearFlags = engine::CameraClearFlags::Nothing;
            guiFixedCameras.emplace_back(camera);
        }
        SetLabel(guiFixLabel, kUndoOffer);
    } else {
        for (auto& camera : guiFixedCameras)
            if (camera) camera->clearFlags = engine::CameraClearFlags::Depth;
        guiFixedCameras.clear();
        SetLabel(guiFixLabel, kFixOffer);
    }
}

void RacingPerformanceChecker::ChangeTerrainDetails() {
    engine::Terrain* t = terrain ? terrain->GetComponent<engine::Terrain>() : nullptr;
    if (!t) return;
    // An exact comparison works because the other branch assigns exactly zero. A terrain that
    // starts at 1000 goes to 0 first, then to 2000, then back to 0.
    if (t->basemapDistance == 0.0f) {
        t->basemapDistance = 2000.0f;
        SetLabel(mapDistanceLabel, "Map Distance is 2000");
    } else {
        t->basemapDistance = 0.0f;
        SetLabel(mapDistanceLabel, "Map Distance is 0");
    }
}

void RacingPerformanceChecker::ChangePixelsError() {
    engine::Terrain* t = terrain ? terrain->GetComponent<engine::Terrain>() : nullptr;
    if (!t) return;
    // Whatever the starting value, the first press goes to 1, the finest setting used here, unless
    // it is 1 already; after that the presses alternate between 200 and 1. A higher pixel error
    // draws coarser terrain.
    if (t->heightmapPixelError != 1.0f) {
        t->heightmapPixelError = 1.0f;
        SetLabel(pixelErrorLabel, "pixel Error is 1");
    } else {
        t->heightmapPixelError = 200.0f;
        SetLabel(pixelErrorLabel, "pixel Error is 200");
    }
}

float RacingPerformanceChecker::NextTextureScale(float current) {
    // The bounds lie just above each step, so small float differences do not matter: 1 gives 50,
    // 50 gives 100, 100 gives 150, and 150 returns to 1. A value between the steps moves on as
    // well; 75 gives 150.
    if (current < 2.0f) return 50.0f;
    if (current < 51.0f) return 100.0f;
    if (current < 101.0f) return 150.0f;
    return 1.0f;
}

void RacingPerformanceChecker::changeTexturesScale() {
    engine::Terrain* t = terrain ? terrain->GetComponent<engine::Terrain>() : nullptr;
    engine::Renderer* renderer = t ? t->renderer() : nullptr;
    if (!renderer || renderer->sharedMaterials.empty() || !renderer->sharedMaterials[0]) return;
    // The first material alone decides the next step, and all materials then get that value, so
    // they are in step afterwards even if they started with different scales.
    const float next = NextTextureScale(renderer->sharedMaterials[0]->mainTextureScale().x);
    for (auto& material : renderer->sharedMaterials)
        if (material) material->SetMainTextureScale(engine::Vector2(next, next));
    // The cast to int keeps std::to_string from printing six decimals.
    SetLabel(textureScaleLabel, "Texture Scale is " + std::to_string(static_cast<int>(next)));
}

void RacingPerformanceChecker::hideShowRacingHud() { Toggle(racingHud.get(), racingHudLabel, "Show Racing Hud", "Hide Racing Hud"); }

void RacingPerformanceChecker::hideShowScoringGui() {
    Toggle(scoringGui.get(), scoreLabel, "Show Scoring Menu", "Hide Scoring Menu");
}

void RacingPerformanceChecker::hideShowInputGui() { Toggle(inputGui.get(), inputLabel, "Show Input Menu", "Hide Input Menu"); }

void RacingPerformanceChecker::hideShowPerformanceGui() {
    if (engine::GameObject* panel = performanceGui.get()) {
        panel->SetActive(false);
        // Starting from zero gives the panel its full hidden time before OnFrame shows it again.
        performanceHiddenElapsed = 0.0f;
    }
}
