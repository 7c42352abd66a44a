/*
 * Accepts the class name SaveData under any non-empty library name; whatever else gives None,
 * which makes SaveLoad::Deserialize fail.
 */
#include "car/wheel_device/VersionDeserializationBinder.h"

VersionDeserializationBinder::Bound VersionDeserializationBinder::BindToType(const std::string& assemblyName,
                                                                            const std::string& typeName) {
    if (assemblyName.empty() || typeName.empty()) return Bound::None;
    return typeName == "SaveData" ? Bound::SaveData : Bound::None;
}
