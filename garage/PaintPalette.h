#pragma once
// The named colours of the paint shop, read from the settings asset "PaintPalette".
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/Asset.h"
#include "engine/Color.h"

class PaintPalette : public engine::Asset {
public:
    struct ColorsKey {
        std::string key;
        engine::Color color{0.0f, 0.0f, 0.0f, 0.0f};
    };
    std::vector<ColorsKey> colors;

    static constexpr const char* AssetName = "PaintPalette";

    // The palette loaded on first use and kept; never null.
    static PaintPalette& instance();
    // The resource palette, else a new empty one.
    static std::shared_ptr<PaintPalette> Get();
    static std::shared_ptr<PaintPalette> FromJson(const nlohmann::json& j);
    // Drops the kept palette: the next read loads it again.
    static void Forget();

    engine::Color GetColor(const std::string& colorName) const;
    engine::Color NoneColor() const;
    engine::Color GetRandomColor() const;
    engine::Color GetRandomColorExcludeBlackGrey() const;

private:
    static std::shared_ptr<PaintPalette> cached_;
};
