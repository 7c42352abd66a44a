#pragma once
// The record behind a label's system-font mode: one material of its own.
#include <memory>

namespace engine {
class Material;
class UILabel;
}

struct SystemFont {
    SystemFont();
    std::shared_ptr<engine::Material> material;   // "Unlit/Transparent Colored"

    // Fills the label's system-font slot: this material, no bitmap or TrueType font.
    void ApplyTo(engine::UILabel& label) const;
};
