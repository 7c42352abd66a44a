/*
 * Asks the resource loader for the catalogue under its fixed name.
 */
#include "garage/PlateListData.h"

#include "engine/Resources.h"

std::shared_ptr<PlateListData> PlateListData::Load() { return engine::Resources::Load<PlateListData>("platesList"); }
