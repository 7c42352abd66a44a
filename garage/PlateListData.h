#pragma once
// The plate catalogue: the plate models with their names and poses ("platesList" in the
// resources). PlateList holds the same kind of array in a scene; nothing reads it.
#include <memory>
#include <vector>

#include "engine/Asset.h"
#include "engine/Behaviour.h"
#include "garage/PlateData.h"

class PlateListData : public engine::Asset {
public:
    std::vector<PlateData> plates;

    // The catalogue of the resources, or none.
    static std::shared_ptr<PlateListData> Load();
};

class PlateList : public engine::Behaviour {
public:
    std::vector<PlateData> plates;
};
