#pragma once
// A race scene's panel of switches for what costs frame time: each button switches one part of
// the scene off or on again, and its label says what the next press does.
#include <memory>
#include <string>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Ref.h"

namespace engine {
class Camera;
class Material;
class Renderer;
class UILabel;
}

class RacingPerformanceChecker : public engine::Behaviour {
public:
    static constexpr float kGuiHiddenSeconds = 10.0f;
    static constexpr float kPanelHiddenSeconds = 5.0f;
    static constexpr const char* kFixOffer = "Fix GUI Cameras";
    static constexpr const char* kUndoOffer = "Undo GUI Cameras";

    // The operations, in the panel's order: (message name, label field).
    static const std::vector<std::string>& Operations();

    RacingPerformanceChecker();

    engine::Ref<engine::GameObject> terrain, teamChannel, waterObject, miniMap;
    engine::Ref<engine::GameObject> racingHud, scoringGui, inputGui, performanceGui;
    std::vector<engine::Ref<engine::GameObject>> deactivatedCars, sideObjects, roadObjects, guiObjects;
    std::vector<std::shared_ptr<engine::Material>> convertedMaterials;
    std::vector<engine::Ref<engine::Renderer>> allHidenObjects;
    std::vector<engine::Ref<engine::Camera>> guiFixedCameras;
    float guiHiddenElapsed = 0.0f;
    float performanceHiddenElapsed = 0.0f;

    engine::Ref<engine::UILabel> terrainLabel, carsLabel, teamChannelLabel, materialsLabel, sideLable, roadLabel, objectsLabel,
        waterLabel, miniMapLabel, guiLabel, guiFixLabel, mapDistanceLabel, pixelErrorLabel, textureScaleLabel, racingHudLabel,
        scoreLabel, inputLabel, performanceLabel;
    // The label of an operation by its message name (null for an unknown one).
    engine::Ref<engine::UILabel>* LabelFor(const std::string& operation);

    void OnStart() override;
    void OnFrame() override;

    void HideShowTerrain();
    void HideAICars();
    void HideTeamChannel();
    void ConvertMaterials();
    void HideSides();
    void HideRoad();
    void HideAllObjects();
    void HideShowWater();
    void HideShowMiniMap();
    void HideAllGUI();
    void FixNGUI();
    void ChangeTerrainDetails();
    void ChangePixelsError();
    void changeTexturesScale();
    void hideShowRacingHud();
    void hideShowScoringGui();
    void hideShowInputGui();
    void hideShowPerformanceGui();

    // The texture scale after one press from the first material's x scale.
    static float NextTextureScale(float current);

private:
    void HideByName(std::vector<engine::Ref<engine::GameObject>>& kept, const std::vector<const char*>& names,
                    engine::Ref<engine::UILabel>& label, const char* hidden, const char* shown);
    // Switches the object; the label reads activeText when it was active, else inactiveText.
    static void Toggle(engine::GameObject* go, engine::Ref<engine::UILabel>& label, const char* wasActive,
                       const char* wasInactive);
    static void SetLabel(engine::Ref<engine::UILabel>& label, const std::string& text);
};
