/*
 * Keeps the register of garage cars, their saved locks and the one model on show. A selection
 * message makes the entry Current, loads its model if needed, swaps it for the previous garageCar
 * and then places and wires it. FinishSelection refreshes the lock and records the choice, after
 * which the unlock button is updated. The statics are shared by all entries, so a selection on one
 * car replaces what another left there.
 */
#include "garage/CarInformations.h"

#include <algorithm>
#include <cstdlib>
#include <exception>

#include "core/Debug.h"
#include "core/PlayerPrefsWrapper.h"
#include "core/TextSplit.h"
#include "core/ZDUtiles.h"
#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/Transform.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/UIButton.h"
#include "garage/CameraRotate.h"
#include "garage/NumberPlateSetter.h"
#include "garage/NumbersPlatesPrefabs.h"
#include "garage/ToggleUnlockButton.h"
#include "paint/TextureProjector.h"
#include "replay/ObjectActions.h"
#include "startup/QualityManager.h"

std::vector<CarInformations*> CarInformations::all;
engine::Ref<CarInformations> CarInformations::Current;
engine::Ref<ToggleUnlockButton> CarInformations::UnlockButton;
engine::Ref<engine::GameObject> CarInformations::garageCar;
std::optional<std::string> CarInformations::garageCarId;
std::optional<std::string> CarInformations::currentCarId;
engine::Ref<CameraRotate> CarInformations::cameraRotate;
engine::Ref<NumbersPlatesPrefabs> CarInformations::npp;
bool CarInformations::first = true;

namespace {

// Erases each occurrence of what, searching again from the start after each cut. what must not be
// empty, since an empty string is found at 0 every time and the loop would not end.
std::string ReplaceAll(std::string text, const std::string& what) {
    for (auto at = text.find(what); at != std::string::npos; at = text.find(what)) text.erase(at, what.size());
    return text;
}

// Succeeds only if the whole text is one number: strtof skips leading blanks, the loop skips
// trailing ones, and anything left over, as in "1.5x", fails.
bool ParseFloat(const std::string& text, float& out) {
    const char* begin = text.c_str();
    char* end = nullptr;
    out = std::strtof(begin, &end);
    if (end == begin) return false;
    while (*end == ' ' || *end == '\t') ++end;
    return *end == '\0';
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// These children belong to the carousel entry itself: they survive OnUnSelectItem and do not count
// as a loaded model in LoadingRequired.
bool KeptChildName(const std::string& name) {
    const std::string lower = ZDUtiles::ToLower(name);
    return lower == "label" || lower == "locklabel";
}

// The car_body_model lookup shared by GetSelectedCarID and GetSelectedCar.
CarInformations* SelectedEntry(const char* errorText) {
    const std::string model = PlayerPrefsWrapper::GetString("car_body_model", CreateCarAction::defaultCar);
    if (model.empty()) {
        Debug::LogError(errorText);
        return nullptr;
    }
    for (CarInformations* car : CarInformations::all)
        if (car->carModelHIAsset == model) return car;
    return nullptr;
}

} // namespace

CarInformations::CarInformations() {
    RegisterMessage("OnSelectItem", &CarInformations::OnSelectItem);
    RegisterMessage("OnUnSelectItem", &CarInformations::OnUnSelectItem);
    RegisterMessage("ToggleGUI", &CarInformations::ToggleGUI);
}

void CarInformations::RemapReferences(const engine::ReferenceMap& map) {
    map.Remap(carModelHI);
    map.Remap(carModelLOW);
    map.Remap(bodyMesh);
    map.Remap(carInstance);
    map.Remap(HideGuiObjectsIfLocked);
}

// Puts each static back to its initial value; a new static needs its own line here.
void CarInformations::ResetForTests() {
    all.clear();
    Current = nullptr;
    UnlockButton = nullptr;
    garageCar = nullptr;
    garageCarId.reset();
    currentCarId.reset();
    cameraRotate = nullptr;
    npp = nullptr;
    first = true;
}

void CarInformations::Register() {
    // OnCreate and OnActivated both register, so the check keeps an entry from being listed twice.
    if (std::find(all.begin(), all.end(), this) == all.end()) all.push_back(this);
}

// Does nothing when the entry is absent, so deactivation followed by destruction is fine.
void CarInformations::Unregister() { all.erase(std::remove(all.begin(), all.end(), this), all.end()); }

void CarInformations::OnCreate() {
    // A duplicate id is only reported. Both entries are still registered, and a search of the list
    // by id meets the earlier one first.
    for (CarInformations* other : all)
        if (other != this && other->carID == carID) {
            Debug::LogError("car " + carID + " got duplicated", gameObject());
            break;
        }
    Register();
}

void CarInformations::OnActivated() {
    if (!carBodyTexture) carBodyTexture = "";
    doUnlocking();
    Register();
}

void CarInformations::OnDeactivated() { Unregister(); }

void CarInformations::OnDestroyed() {
    Unregister();
    // Another car may have become Current since, and its reference must stay.
    if (Current.get() == this) Current = nullptr;
}

void CarInformations::OnStart() {
    if (!enabled()) return;
    if (!carBodyTexture) carBodyTexture = "";
    if (!UnlockButton) UnlockButton = engine::FindObjectOfType<ToggleUnlockButton>();
}

bool CarInformations::unlocked() const { return PlayerPrefsWrapper::GetString(LockKey(), "true") == "false"; }

void CarInformations::doUnlocking() {
    // Writes the key as well as the flag, so code that reads only the stored value also sees the
    // car as unlocked.
    if (unlockAtStart) {
        isLocked = false;
        PlayerPrefsWrapper::SetString(LockKey(), "false");
    } else {
        isLocked = PlayerPrefsWrapper::GetString(LockKey(), "true") == "true";
    }
    try {
        for (auto& obj : HideGuiObjectsIfLocked)
            if (obj) obj->SetActive(!isLocked);
    } catch (const std::exception& e) {
        Debug::LogException(e, gameObject());
        return;
    }
    // The button is shared by all cars, so the search runs only until one is found.
    if (!UnlockButton) UnlockButton = engine::FindObjectOfType<ToggleUnlockButton>();
}

void CarInformations::OnSelectItem() {
    Current = this;
    Debug::Log("on select item: id : " + carID + " state : " + std::string(isLocked ? "True" : "False"));
    // Must precede ShowLock: on its way it reloads isLocked from the stored key. The log line
    // above still shows the older value.
    checkifLoadingIsRequired();
    if (!UnlockButton) return;
    if (first) {
        first = false;
        UnlockButton->ShowLock(!unlockAtStart);
    } else {
        UnlockButton->ShowLock(isLocked);
    }
}

void CarInformations::OnUnSelectItem() {
    for (engine::GameObject* child : gameObject()->Children())
        if (!KeptChildName(child->name())) engine::DestroyImmediate(child);
}

// True only when no instance is held and the entry has no children beyond its labels; any other
// child is taken as a model already in place.
bool CarInformations::LoadingRequired() const {
    if (carInstance) return false;
    for (engine::GameObject* child : gameObject()->Children())
        if (!KeptChildName(child->name())) return false;
    return true;
}

// An assigned carModelHI wins over the quality choice. Otherwise an asset "x" gives "InGarage/x"
// at quality 150, "InGarage/x_MED" at 120 and "InGarage/x_LOW" at 99.
std::string CarInformations::ModelResourceName() const {
    if (carModelHI) return "InGarage/" + carModelHI->name();
    const int quality = QualityManager::DeviceQuality();
    if (quality >= 150) return "InGarage/" + carModelHIAsset;
    if (quality >= 100) return "InGarage/" + carModelHIAsset + "_MED";
    return "InGarage/" + carModelHIAsset + "_LOW";
}

void CarInformations::checkifLoadingIsRequired() {
    // Looked up before loading because RouteTapsToCamera needs it.
    if (!cameraRotate) cameraRotate = engine::FindObjectOfType<CameraRotate>();
    if (LoadingRequired()) {
        if (garageCar)
            if (auto* projector = garageCar->GetComponent<TextureProjector>()) projector->Release();
        const std::string name = ModelResourceName();
        engine::GameObject* resource = engine::Resources::LoadTemplate(name);
        // Leaving here skips FinishSelection, so car_body_model, garageCarId and currentCarId keep
        // the values of the earlier selection.
        if (!resource) {
            Debug::LogError("Can not load " + name, gameObject());
            return;
        }
        // Stays null if Instantiate throws. The steps that need a model are then skipped, while
        // the lock state, currentCarId and FinishSelection still go ahead.
        engine::GameObject* model = nullptr;
        try {
            model = engine::Instantiate(resource);
            carInstance = model;
            // The old model goes only after the new one exists, so a failed Instantiate leaves it
            // on show.
            if (garageCar && garageCar.get() != model) engine::Destroy(garageCar.get());
            garageCar = model;
            if (auto* startup = model ? ZDUtiles::findChildByName(model, "Startupobjects") : nullptr)
                startup->SetActive(false);
        } catch (const std::exception& e) {
            Debug::LogException(e, gameObject());
        }
        if (model) PlaceModel(model);
        isLocked = PlayerPrefsWrapper::GetString(LockKey(), "true") == "true";
        Debug::Log("carLockString " + LockKey() + " == isLocked : " + std::string(isLocked ? "True" : "False"));
        currentCarId = carID;
        // doUnlocking sets the same objects during FinishSelection; this applies isLocked to them
        // once more after the delay.
        Invoke("ToggleGUI", 0.1f);
        if (model) {
            FindBodyMesh(model);
            RouteTapsToCamera(model);
            LinkPlate(model);
            applyDecals();
            engine::Resources::UnloadUnusedAssets();
        }
    }
    FinishSelection();
}

void CarInformations::PlaceModel(engine::GameObject* model) {
    engine::Transform* t = model->transform();
    t->SetPosition(engine::Vector3::zero());
    t->SetRotation(engine::Quaternion::identity());
    t->SetLocalScale(transform()->localScale());
    engine::Transform* parent = transform()->parent();
    // The model is attached two levels up, beside the entry's parent, so OnUnSelectItem, which
    // clears the entry's own children, does not destroy it.
    t->SetParent(parent ? parent->parent() : nullptr, true);
}

void CarInformations::FindBodyMesh(engine::GameObject* model) {
    // An empty name would be found in every mesh name and pick the first mesh at random.
    if (bodyMeshName.empty()) return;
    const std::string wanted = ZDUtiles::ToLower(bodyMeshName);
    // Matches part of the name, ignoring case: "body" finds "Car_Body_01". The first match wins,
    // and without one bodyMesh is unchanged.
    for (auto* filter : model->GetComponentsInChildren<engine::MeshFilter>(true))
        if (filter->sharedMesh && ZDUtiles::ToLower(filter->sharedMesh->name()).find(wanted) != std::string::npos) {
            bodyMesh = filter->gameObject();
            return;
        }
}

// Points the model's button messages at the camera rig, so a tap on the car reaches CameraRotate's
// object. Meshes without a button are passed over.
void CarInformations::RouteTapsToCamera(engine::GameObject* model) {
    if (!cameraRotate) return;
    for (auto* filter : model->GetComponentsInChildren<engine::MeshFilter>(true))
        if (auto* button = filter->GetComponentInChildren<engine::UIButtonMessage>(true))
            button->target = cameraRotate->gameObject();
}

void CarInformations::LinkPlate(engine::GameObject* model) {
    // Cached after the first car; with no plate prefabs present the model simply gets no plates.
    if (!npp) npp = NumbersPlatesPrefabs::Instance;
    if (!npp) return;
    npp->LinkToCar(model, NumberPlateSetter::player_Area_plate(), NumberPlateSetter::player_code_plate(),
                   NumberPlateSetter::player_number_plate());
}

// doUnlocking has to run before the lock test below. A locked car can be viewed, which changes
// garageCarId, but it does not become the stored car_body_model.
void CarInformations::FinishSelection() {
    try {
        setTexture();
        doUnlocking();
    } catch (const std::exception& e) {
        Debug::LogException(e, gameObject());
    }
    const std::string name = GetCarName();
    if (!isLocked) PlayerPrefsWrapper::SetString("car_body_model", name);
    garageCarId = name;
}

// Phones use the low model's name and other platforms the high one's; an assigned object takes
// precedence over the asset string. The result is both the saved selection and the key for the
// car's decal texture.
std::string CarInformations::GetCarName() const {
    const auto platform = engine::Application::platform();
    if (platform == engine::RuntimePlatform::Android || platform == engine::RuntimePlatform::IPhonePlayer)
        return carModelLOW ? carModelLOW->name() : carModelLOWAsset;
    return carModelHI ? carModelHI->name() : carModelHIAsset;
}

void CarInformations::ToggleGUI() {
    for (auto& obj : HideGuiObjectsIfLocked)
        if (obj) obj->SetActive(!isLocked);
}

void CarInformations::applyDecals() {
    if (!carInstance) return;
    auto* projector = carInstance->GetComponent<TextureProjector>();
    if (!projector) return;
    // Quality 98 halves the factor, 99 keeps it whole.
    const float factor = QualityManager::DeviceQuality() < 99 ? 0.5f : 1.0f;
    projector->Set(TextureProjector::GetLocalTexture(GetCarName()), factor);
}

int CarInformations::getTextureIndex(const std::string& name) const {
    for (std::size_t i = 0; i < allBodyTexturesNames.size(); ++i)
        if (allBodyTexturesNames[i] == name) return static_cast<int>(i);
    return -1;
}

// Reads text such as "RGBA(1.0, 0.5, 0.0, 1.0)": stripping leaves "1.0, 0.5, 0.0, 1.0", which
// gives Color(1, 0.5, 0, 1). A wrong number of parts returns the all-zero colour silently, while a
// part that is no number also logs an error.
engine::Color CarInformations::GetColorFromColorString(const std::string& text) {
    const std::string bare = ReplaceAll(ReplaceAll(ReplaceAll(text, "RGBA"), "("), ")");
    const auto parts = SplitText(bare, ",");
    if (parts.size() != 4) return engine::Color(0, 0, 0, 0);
    float v[4];
    for (int i = 0; i < 4; ++i)
        if (!ParseFloat(parts[static_cast<std::size_t>(i)], v[i])) {
            Debug::LogError("Invalid Color value provided");
            return engine::Color(0, 0, 0, 0);
        }
    return engine::Color(v[0], v[1], v[2], v[3]);
}

engine::Color CarInformations::GetColorFromString(const std::string& text) {
    int d[3];
    for (int i = 0; i < 3; ++i) {
        const std::size_t at = static_cast<std::size_t>(i) * 2;
        d[i] = at < text.size() ? HexDigit(text[at]) : -1;
        if (d[i] < 0) {
            Debug::LogError("Invalid Color value provided");
            return engine::Color(0, 0, 0, 0);
        }
    }
    return engine::Color(d[0] / 16.0f, d[1] / 16.0f, d[2] / 16.0f, 1.0f);
}

std::optional<std::string> CarInformations::GetSelectedCarID() {
    CarInformations* car = SelectedEntry("GetSelectedCarID car_body_model:  CarMesh is NULL ??? ");
    if (!car) return std::nullopt;
    return car->carID;
}

CarInformations* CarInformations::GetSelectedCar() {
    return SelectedEntry("GetSelectedCarGO car_body_model:  CarMesh is NULL ??? ");
}

// Compares ids exactly, unlike the atlas lookup, which ignores case, and knows only the registered
// entries.
bool CarInformations::IsCar(const std::string& carId) {
    return std::any_of(all.begin(), all.end(), [&](const CarInformations* c) { return c->carID == carId; });
}
