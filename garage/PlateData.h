#pragma once
// One plate of the plate shop: its model, code, number, price and the pose of its model.
#include <cstdint>
#include <string>

#include "engine/Quaternion.h"
#include "engine/Vector3.h"

struct PlateData {
    enum class PlateType { Short = 0, Long = 1, Special = 2 };

    std::string name;
    std::string model;          // also the resource and bundle name of its template
    std::string previewModel;
    PlateType type = PlateType::Short;
    std::string code;
    std::string number;
    std::int32_t price = 0;
    engine::Vector3 pos;
    engine::Quaternion rot = engine::Quaternion::identity();
    engine::Vector3 scale = engine::Vector3::one();
    std::string bodyMeshName;

    // Decimal of |H(lower(code) + lower(number))|: the same for any letter case and model.
    std::string getUniqueCode() const;
    std::string getPlateType() const;            // "Long", else "Short"
    void setPlateType(const std::string& text);  // Long for "Long", else Short

    static std::string UniqueCode(const std::string& code, const std::string& number);
    // The decimal of |h|; the smallest integer stays negative.
    static std::string AbsDecimal(std::int32_t h);
};

// The stored keys' string hash: two 32-bit accumulators over the UTF-16 units taken in turn,
// each acc = acc * 33 ^ unit, joined as first + second * 1566083941, all wrapping.
std::int32_t PlateHash(const std::string& text);
