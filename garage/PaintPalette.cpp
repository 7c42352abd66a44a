/*
 * Builds a palette of named colours from JSON and answers lookups and random draws from it.
 * instance() loads it through Get on first use and keeps it until Forget. Lookups scan the list in
 * order and end in a fallback colour, so an unknown name or an empty palette still gives a result.
 */
#include "garage/PaintPalette.h"

#include "engine/Random.h"
#include "menus/CatalogueJson.h"

std::shared_ptr<PaintPalette> PaintPalette::cached_;

namespace {

bool ExcludedFromBright(const std::string& key) { return key == "Black" || key == "Grey"; }

float Channel(const nlohmann::json& c, std::size_t i, float fallback) {
    // A missing or non-numeric channel takes the fallback, and values are not clamped. [1, "x",
    // 0.5] reads as red 1, green 0, blue 0.5, alpha 1.
    return i < c.size() && c[i].is_number() ? c[i].get<float>() : fallback;
}

// [r, g, b] or [r, g, b, a], each 0 to 1; anything else reads transparent black.
engine::Color ColorOf(const nlohmann::json& c) {
    if (!c.is_array() || c.size() < 3) return engine::Color(0, 0, 0, 0);
    return engine::Color(Channel(c, 0, 0), Channel(c, 1, 0), Channel(c, 2, 0), Channel(c, 3, 1));
}

} // namespace

PaintPalette& PaintPalette::instance() {
    // The empty palette from a failed load is kept too, so loading is not tried again until
    // Forget. Do not hold the returned reference across Forget.
    if (!cached_) cached_ = Get();
    return *cached_;
}

void PaintPalette::Forget() { cached_.reset(); }

std::shared_ptr<PaintPalette> PaintPalette::Get() {
    auto palette = catalogue::Load<PaintPalette>(AssetName);
    return palette ? palette : std::make_shared<PaintPalette>();
}

std::shared_ptr<PaintPalette> PaintPalette::FromJson(const nlohmann::json& j) {
    auto palette = std::make_shared<PaintPalette>();
    for (const auto& entry : catalogue::Array(j, "colors")) {
        // Entries that are not objects are dropped, while an object without "color" stays in the
        // list as transparent black.
        if (!entry.is_object()) continue;
        const auto color = entry.find("color");
        palette->colors.push_back({catalogue::Text(entry, "key"), color != entry.end() ? ColorOf(*color) : engine::Color(0, 0, 0, 0)});
    }
    palette->SetName(AssetName);
    return palette;
}

// With duplicate keys the first entry wins; an unknown name gets the "None" colour.
engine::Color PaintPalette::GetColor(const std::string& colorName) const {
    for (const auto& entry : colors)
        if (entry.key == colorName) return entry.color;
    return NoneColor();
}

// A palette without a "None" entry falls back to transparent black.
engine::Color PaintPalette::NoneColor() const {
    for (const auto& entry : colors)
        if (entry.key == "None") return entry.color;
    return engine::Color(0, 0, 0, 0);
}

engine::Color PaintPalette::GetRandomColor() const {
    if (colors.empty()) return engine::Color(0, 0, 0, 0);
    // The index relies on the upper bound never being drawn: 5 colours give 0 to 4.
    const int i = engine::Random::Range(0, static_cast<int>(colors.size()));
    return colors[static_cast<std::size_t>(i)].color;
}

engine::Color PaintPalette::GetRandomColorExcludeBlackGrey() const {
    // Drawing only among the allowed entries keeps the draw uniform over them and never loops.
    int allowed = 0;
    for (const auto& entry : colors)
        if (!ExcludedFromBright(entry.key)) ++allowed;
    // Returns before the draw, which would otherwise have an empty range.
    if (allowed == 0) return engine::Color(0, 0, 0, 0);
    int pick = engine::Random::Range(0, allowed);
    for (const auto& entry : colors) {
        // Excluded entries must be passed over before pick counts down. For Black, Red, Grey, Blue
        // there are 2 allowed; a pick of 1 drops to 0 at Red and returns Blue.
        if (ExcludedFromBright(entry.key)) continue;
        if (pick-- == 0) return entry.color;
    }
    return engine::Color(0, 0, 0, 0);
}
