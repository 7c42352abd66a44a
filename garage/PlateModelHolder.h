#pragma once
// What a shop item and a car's plate holder share: the plate record, the catalogue entry it
// came from and the plate model shown as a child (loaded from the resources or a bundle).
// Fixed children are "Label" (a status text) and "LockLabel"; any other child is the model.
#include <memory>
#include <string>

#include "engine/Behaviour.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "garage/PlateData.h"

class Manager;

class PlateModelHolder : public engine::Behaviour {
public:
    int plateindex = 0;
    PlateData plateData;
    bool hasPlateData = false;   // "plateData is set"
    std::string plateName;
    std::string plateModel;
    engine::Ref<engine::GameObject> modelObject;
    std::string debug = "debug text";
    float elapsed = 0.0f;
    engine::Ref<Manager> m;

    PlateModelHolder();
    const PlateData* getPlateData() const { return hasPlateData ? &plateData : nullptr; }
    // Takes the plate; the catalogue entry of its model gives the names and its pose.
    void setPlateData(const PlateData& plate);
    // Catalogue entry plateindex; a bad index logs and loads nothing.
    void loadPlateData();
    void UpdatePlate();
    void InstantiatePlate(const engine::GameObject* plateTemplate);
    void checkifLoadingIsRequired();
    engine::Routine fixPos();
    engine::Routine loadAssetBundle();
    // Drops the model with its bundle; the status label shows "--".
    void UnloadModel();

    // The first child that is neither "label" nor "locklabel" (any case), or none.
    engine::GameObject* ModelChild() const;
    engine::GameObject* StatusLabel() const;

protected:
    void OnStart() override;
    void RemapReferences(const engine::ReferenceMap& map) override;
    void HideLoading();

private:
    engine::RoutineHandle bundleRoutine_;
};
