/*
 * Holds a plate record and shows its model as a child object. The record comes from setPlateData
 * or, failing that, from the catalogue by plateindex; the template then comes from the resources
 * through checkifLoadingIsRequired or from a bundle through loadAssetBundle. Both paths end in
 * InstantiatePlate, which applies the record's pose, so the record must be set before either of
 * them instantiates. UnloadModel undoes both paths. The model is recognised by child name alone,
 * so every child not named as a label counts as one.
 */
#include "garage/PlateModelHolder.h"

#include <cctype>

#include "core/Debug.h"
#include "engine/AssetBundle.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/Transform.h"
#include "engine/ui/UILabel.h"
#include "garage/AssetBundleManager.h"
#include "garage/NumbersPlatesPrefabs.h"
#include "garage/PlateListData.h"
#include "startup/Manager.h"

namespace {

std::string LowerName(const std::string& name) {
    std::string out = name;
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

void SetModelLabel(engine::GameObject* model, const std::string& name, const std::string& text) {
    // A model without a child of this name is skipped, so templates may lack either label.
    if (model && model->transform()->Find(name)) NumbersPlatesPrefabs::SetPlateLabel(model, name, text);
}

} // namespace

PlateModelHolder::PlateModelHolder() { RegisterRoutine("loadAssetBundle", &PlateModelHolder::loadAssetBundle); }

void PlateModelHolder::OnStart() {
    if (enabled()) StartRoutine(fixPos());
}

void PlateModelHolder::RemapReferences(const engine::ReferenceMap& map) {
    map.Remap(modelObject);
    map.Remap(m);
}

engine::GameObject* PlateModelHolder::ModelChild() const {
    for (engine::Transform* child : transform()->children()) {
        const std::string lower = LowerName(child->gameObject()->name());
        if (lower != "label" && lower != "locklabel") return child->gameObject();
    }
    return nullptr;
}

engine::GameObject* PlateModelHolder::StatusLabel() const {
    engine::Transform* label = transform()->Find("Label");
    return label ? label->gameObject() : nullptr;
}

void PlateModelHolder::setPlateData(const PlateData& plate) {
    plateData = plate;
    hasPlateData = true;
    auto catalogue = PlateListData::Load();
    if (!catalogue) return;
    for (const PlateData& entry : catalogue->plates) {
        // The first entry with the same model wins. Code, number and price stay those of the given
        // plate; without a match it also keeps its own pose, and plateName and plateModel stay
        // unchanged.
        if (entry.model != plate.model) continue;
        plateName = entry.name;
        plateModel = entry.model;
        plateData.pos = entry.pos;
        plateData.rot = entry.rot;
        plateData.scale = entry.scale;
        return;
    }
}

void PlateModelHolder::loadPlateData() {
    auto catalogue = PlateListData::Load();
    // The negative test comes before the cast to an unsigned size, which would turn -1 into a huge
    // index.
    if (!catalogue || plateindex < 0 || plateindex >= static_cast<int>(catalogue->plates.size())) {
        Debug::Log("plates index is worng ", this);
        return;
    }
    plateData = catalogue->plates[static_cast<std::size_t>(plateindex)];
    hasPlateData = true;
    plateName = plateData.name;
    plateModel = plateData.model;
}

void PlateModelHolder::UpdatePlate() {
    if (!hasPlateData) return;
    engine::GameObject* model = ModelChild();
    SetModelLabel(model, "label(code)", plateData.code);
    SetModelLabel(model, "label(number)", plateData.number);
}

void PlateModelHolder::InstantiatePlate(const engine::GameObject* plateTemplate) {
    if (!plateTemplate) return;
    engine::GameObject* copy = engine::Instantiate(plateTemplate, transform(), false);
    if (!copy) return;
    // Covers a template that is stored inactive.
    copy->SetActive(true);
    copy->transform()->SetLocalPosition(plateData.pos);
    copy->transform()->SetLocalRotation(plateData.rot);
    copy->transform()->SetLocalScale(plateData.scale);
    modelObject = copy;
}

void PlateModelHolder::checkifLoadingIsRequired() {
    // A model already present is kept, so repeated selection adds no second copy.
    if (ModelChild()) return;
    if (!hasPlateData) loadPlateData();
    // Tested again because loadPlateData leaves the flag false on a bad index or a missing
    // catalogue.
    if (!hasPlateData) return;
    InstantiatePlate(engine::Resources::LoadTemplate(plateData.model));
}

engine::Routine PlateModelHolder::fixPos() {
    co_await engine::WaitForSeconds(0.2f);
    // Looked up after the wait, so a model added during those 0.2 seconds is placed too. Only the
    // position is set again.
    engine::GameObject* model = ModelChild();
    if (model && hasPlateData) model->transform()->SetLocalPosition(plateData.pos);
}

engine::Routine PlateModelHolder::loadAssetBundle() {
    if (!m) m = engine::FindObjectOfType<Manager>();
    if (m) m->ShowLoading("Loading Plate", true, false, false);
    debug = AssetBundleManager::GetPath(plateData.model);
    elapsed = 0.0f;
    auto request = AssetBundleManager::Get(plateData.model);
    if (request) co_await engine::WaitFor(request);
    // A bundle's main object is the template it ships under the model's name.
    if (request && request->assetBundle) InstantiatePlate(request->assetBundle->LoadTemplate(plateData.model));
    // Reached with or without a bundle, so a failed request also takes the notice down.
    HideLoading();
}

void PlateModelHolder::HideLoading() {
    if (!m) m = engine::FindObjectOfType<Manager>();
    if (m) m->HideLoading("Loading Plate");
}

void PlateModelHolder::UnloadModel() {
    debug.clear();
    // Stopped before the bundle and the children go, so the routine cannot resume and add a model
    // afterwards.
    StopRoutine("loadAssetBundle");
    if (hasPlateData && !plateData.model.empty()) AssetBundleManager::Unload(plateData.model);
    // Destroying a child changes the child list, so the models are gathered first and destroyed in
    // a second loop.
    std::vector<engine::Ref<engine::GameObject>> models;
    for (engine::Transform* child : transform()->children()) {
        const std::string lower = LowerName(child->gameObject()->name());
        // The same name rule as in ModelChild; the two must change together, or a model could be
        // shown that is not removed here.
        if (lower != "label" && lower != "locklabel") models.emplace_back(child->gameObject());
    }
    for (auto& model : models)
        if (model) engine::DestroyImmediate(model.get());
    modelObject = nullptr;
    if (engine::GameObject* label = StatusLabel())
        if (auto* text = label->GetComponent<engine::UILabel>()) text->SetText("--");
}
