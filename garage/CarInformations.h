/*
 * Ties a carousel item to its saved lock, its loaded model and the garage-wide statics. Creation
 * and activation put an entry into the shared list, and deactivation or destruction takes it out,
 * so lookups see only registered cars. A selection message runs the private loading steps and,
 * unless the model's template is missing, ends in FinishSelection.
 */
#pragma once
// One car of the garage line-up: identity, display data and lock state. Loads the car's
// garage model when the carousel selects it; the statics are what the rest of the game
// reads of the garage.
#include <optional>
#include <string>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Color.h"
#include "engine/Quaternion.h"
#include "engine/Ref.h"
#include "engine/Vector3.h"

class CameraRotate;
class NumbersPlatesPrefabs;
class ToggleUnlockButton;

class CarInformations : public engine::Behaviour {
public:
    struct DefaultCarColor {
        std::string primaryColor;
        std::string secondaryColor;
    };

    CarInformations();

    std::string carID;
    int IconIndex = 0;
    std::string coloredName;
    std::string carName;
    engine::Ref<engine::GameObject> carModelHI;
    engine::Ref<engine::GameObject> carModelLOW;
    engine::Ref<engine::GameObject> bodyMesh;
    // Base of the resource name when carModelHI is unset; lower device quality adds a suffix.
    std::string carModelHIAsset;
    std::string carModelLOWAsset;
    int handling = 0;
    int topSpeed = 0;
    int acceleration = 0;
    // A copy of the stored lock, refreshed by doUnlocking and by model loading; between those
    // calls it can lag behind the saved value.
    bool isLocked = true;
    bool unlockAtStart = false;
    bool defaultHidden = false;
    int bodyMaterialIndex = 0;
    bool rewardCar = false;
    bool corvanneCar = false;
    bool airplaneGarageCar = false;
    bool soccerGarageCar = false;
    bool InterstellarGarageCar = false;
    std::vector<std::string> allBodyTexturesNames;
    std::optional<std::string> carBodyTexture;
    engine::Vector3 pos;
    engine::Quaternion rot;
    engine::Vector3 scale = engine::Vector3::one();
    std::string bodyMeshName;
    std::vector<engine::Vector3> tirePos;
    std::vector<engine::Quaternion> tireRot;
    std::vector<engine::Vector3> tireScale;
    // Set when the model is loaded; while it is held, selecting the car again skips the load.
    engine::Ref<engine::GameObject> carInstance;
    std::vector<engine::Ref<engine::GameObject>> HideGuiObjectsIfLocked;
    std::vector<DefaultCarColor> defaultColors;
    std::string pColor;
    std::string sColor;

    // Plain pointers that own nothing, so an entry must unregister before it goes away;
    // OnDestroyed sees to that.
    static std::vector<CarInformations*> all;
    static engine::Ref<CarInformations> Current;
    static engine::Ref<ToggleUnlockButton> UnlockButton;
    static engine::Ref<engine::GameObject> garageCar;
    // Holds the model name from GetCarName, not a carID, so it cannot be compared with
    // currentCarId.
    static std::optional<std::string> garageCarId;
    // The carID of the car whose template was last loaded.
    static std::optional<std::string> currentCarId;
    static engine::Ref<CameraRotate> cameraRotate;
    static engine::Ref<NumbersPlatesPrefabs> npp;
    // Stays true until a selection is made while an UnlockButton is known.
    static bool first;

    // Built from carName, not carID: "Falcon" gives "Falcon_locked_status". Entries with the same
    // carName share one lock, and renaming a car loses its saved state.
    std::string LockKey() const { return carName + "_locked_status"; }
    bool unlocked() const;
    void doUnlocking();
    void OnSelectItem();
    void OnUnSelectItem();
    void checkifLoadingIsRequired();
    std::string GetCarName() const;
    void ToggleGUI();
    void applyDecals();
    void setTexture() {}
    int getTextureIndex(const std::string& name) const;

    static engine::Color GetColorFromColorString(const std::string& text);
    static engine::Color GetColorFromString(const std::string& text);
    static std::optional<std::string> GetSelectedCarID();
    static CarInformations* GetSelectedCar();
    static bool IsCar(const std::string& carId);

    static void ResetForTests();
    void RemapReferences(const engine::ReferenceMap& map) override;

protected:
    void OnCreate() override;
    void OnActivated() override;
    void OnDeactivated() override;
    void OnDestroyed() override;
    void OnStart() override;

private:
    bool LoadingRequired() const;
    std::string ModelResourceName() const;
    // Steps of the model loading, on a model that exists.
    void PlaceModel(engine::GameObject* model);
    void FindBodyMesh(engine::GameObject* model);
    void RouteTapsToCamera(engine::GameObject* model);
    void LinkPlate(engine::GameObject* model);
    void FinishSelection();
    void Register();
    void Unregister();
};
