/*
 * Answers livery lookups from one catalogue and fills the garage's button row from it. The lookups
 * return pointers into allLiveries, and the buttons and Livery::SelectedLivery keep such pointers,
 * so the vector must not be resized while they are in use. Each scene load may deliver a new panel
 * and table through OnSceneLoaded, and LoadLiveries does nothing until a table is there.
 */
#include "garage/LiveryManager.h"

#include "core/QVStandardExtUtiles.h"
#include "core/ZDUtiles.h"
#include "engine/SceneManager.h"
#include "engine/Transform.h"
#include "engine/ui/UITable.h"
#include "garage/CameraRotate.h"
#include "garage/LiveryButton.h"

engine::Ref<LiveryManager> LiveryManager::Instance;

std::string LiveryManager::GetDefault(const std::string& carId) const {
    for (const auto& entry : defaults)
        if (entry.carId == carId) return entry.defaultId;
    return "basic";
}

std::vector<Livery*> LiveryManager::GetCarLiveries(const std::string& carId) {
    std::vector<Livery*> found;
    for (auto& livery : allLiveries)
        if (livery.carId == carId) found.push_back(&livery);
    return found;
}

Livery* LiveryManager::GetSelectedCarLivery(const std::string& carId) {
    for (Livery* livery : GetCarLiveries(carId))
        if (livery->Selected()) return livery;
    // Reached when the stored or default id matches none of the car's liveries, so callers have to
    // expect null.
    return nullptr;
}

Livery* LiveryManager::GetBasicCarLivery(const std::string& carId) {
    for (Livery* livery : GetCarLiveries(carId))
        if (livery->Basic()) return livery;
    return nullptr;
}

Livery* LiveryManager::GetLiveryByUniqueId(const std::string& uId) {
    for (auto& livery : allLiveries)
        if (livery.uniqueId() == uId) return &livery;
    return nullptr;
}

Livery* LiveryManager::GetLiveryByProductId(const std::string& pId) {
    // Both sides are lowered, so "cara_red" finds "carA_red"; GetLiveryByUniqueId compares the
    // exact case.
    const std::string wanted = ZDUtiles::ToLower(pId);
    for (auto& livery : allLiveries)
        if (ZDUtiles::ToLower(livery.uniqueId()) == wanted) return &livery;
    return nullptr;
}

void LiveryManager::LoadLiveries(const std::string& carId) {
    if (!offset) return;
    // The old buttons go first, otherwise the row would mix the liveries of two cars.
    QVStandardExt::UTILES::ClearChildren(offset->transform());
    for (Livery* livery : GetCarLiveries(carId)) {
        if (!buttonTemplate) break;
        engine::GameObject* copy = engine::Instantiate(buttonTemplate.get(), offset->transform());
        copy->SetActive(true);
        copy->transform()->SetLocalPosition(engine::Vector3::zero());
        copy->transform()->SetLocalScale(buttonTemplate->transform()->localScale());
        auto* button = copy->GetComponent<LiveryButton>();
        if (!button) continue;
        button->Setup(livery);
        // Highlight also writes the selection, so a car that was only on its default gets that
        // default stored here.
        if (livery->Selected()) button->Highlight();
    }
    // The copies all start at position zero and are laid out once the row is complete.
    offset->Reposition();
}

void LiveryManager::OnSceneLoaded(engine::Scene, engine::LoadSceneMode) {
    CameraRotate* rig = CameraRotate::instance.get();
    // A scene without the garage camera leaves the earlier references as they were.
    if (!Instance || !rig) return;
    offset = rig->liveryGuiOffset;
    gui = rig->liveryGui;
}

void LiveryManager::OnCreate() {
    Instance = this;
    engine::DontDestroyOnLoad(gameObject());
}

void LiveryManager::OnActivated() {
    // The callback holds a Ref that it can test before the call, instead of a bare this.
    engine::Ref<LiveryManager> self(this);
    sceneLoaded_ = engine::SceneManager::sceneLoaded.Subscribe([self](engine::Scene scene, engine::LoadSceneMode mode) {
        if (self) self->OnSceneLoaded(scene, mode);
    });
}

void LiveryManager::OnDeactivated() { sceneLoaded_ = {}; }

void LiveryManager::OnDestroyed() {
    // Another manager may have registered itself since, and its entry must stay.
    if (Instance.get() == this) Instance = nullptr;
    // SelectedLivery may point into this object's vector and would dangle once that is gone.
    for (auto& livery : allLiveries)
        if (Livery::SelectedLivery == &livery) Livery::SelectedLivery = nullptr;
}

void LiveryManager::RemapReferences(const engine::ReferenceMap& map) {
    map.Remap(gui);
    map.Remap(buttonTemplate);
    map.Remap(offset);
}
