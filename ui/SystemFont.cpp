/*
 * Makes a fresh material for each default-constructed record; copies of the record share it
 * through the shared_ptr.
 */
#include "ui/SystemFont.h"

#include "engine/render/Material.h"
#include "engine/render/Shader.h"
#include "engine/ui/UILabel.h"

SystemFont::SystemFont()
    : material(std::make_shared<engine::Material>(engine::Shader::Find("Unlit/Transparent Colored"))) {}

void SystemFont::ApplyTo(engine::UILabel& label) const { label.SetSystemFontMaterial(material); }
