/*
 * Adapts objects, material textures and images to the language. Each of the three components
 * applies the current language on activation and then subscribes to OnPreLanguageChanged. Apply
 * takes the language as an argument, so the handler works with the code the event delivers instead
 * of asking the table.
 */
#include "inhouse/AssetLocalizers.h"

#include "core/QVStandardExtUtiles.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/canvas/CanvasImage.h"
#include "engine/canvas/Sprite.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture.h"
#include "inhouse/LanguageCodeUtil.h"
#include "inhouse/Localization.h"
#include "inhouse/UITextLocalizer.h"

namespace QVStandardExt::Localize {

void GameObjectLocalizer::OnActivated() {
    Localization* table = Localization::Instance();
    // The subscription covers later changes, so the language already set is applied by hand first.
    Apply(table->CurrentLanguage());
    preChanged_ = table->OnPreLanguageChanged.Subscribe([this](LanguageCode code) { Apply(code); });
}

void GameObjectLocalizer::Apply(LanguageCode code) {
    // Entries are handled in order, so an object listed more than once ends in the state its last
    // entry gives.
    for (auto& entry : list)
        if (engine::GameObject* obj = entry.obj.get()) obj->SetActive(entry.language == code);
}

void GameObjectLocalizer::RemapReferences(const engine::ReferenceMap& map) {
    for (auto& entry : list) map.Remap(entry.obj);
}

void TextureLocalizer::OnActivated() {
    if (!inited) {
        meshRenderer_ = GetComponent<engine::MeshRenderer>();
        inited = true;
    }
    // Without a renderer the component does not subscribe and so ignores language changes.
    if (!meshRenderer_) {
        LogMissingPart(loggedMissing_, "TextureLocalizer", this, "mesh renderer");
        return;
    }
    Localization* table = Localization::Instance();
    Apply(table->CurrentLanguage());
    preChanged_ = table->OnPreLanguageChanged.Subscribe([this](LanguageCode code) { Apply(code); });
}

void TextureLocalizer::Apply(LanguageCode code) {
    engine::MeshRenderer* renderer = meshRenderer_.get();
    if (!renderer) return;
    // A language string "en" and the textureName "sign" give "textures/en/sign".
    const std::string path = "textures/" + LanguageCodeUtil::ToLanguageString(code) + "/" + textureName;
    std::shared_ptr<engine::Texture> texture;
    // A flag rather than a null test on texture, so a load that finds nothing is not repeated for
    // the next matching material.
    bool loaded = false;
    for (const auto& m : renderer->sharedMaterials) {
        // Several materials may match by name; the texture is loaded at the first match and
        // reused, and not loaded at all without one.
        if (!m || m->name() != material) continue;
        if (!loaded) {
            texture = engine::Resources::Load<engine::Texture>(path);
            loaded = true;
        }
        m->SetTexture(textureKey, texture);
    }
}

engine::CanvasImage* UIImageLocalizer::image() {
    // The component is looked up once, even if none is found; later calls use the stored
    // reference.
    if (!inited) {
        image_ = GetComponent<engine::CanvasImage>();
        inited = true;
    }
    if (!image_) LogMissingPart(loggedMissing_, "UIImageLocalizer", this, "image");
    return image_.get();
}

void UIImageLocalizer::OnActivated() {
    if (!image()) return;
    Localization* table = Localization::Instance();
    Apply(table->CurrentLanguage());
    preChanged_ = table->OnPreLanguageChanged.Subscribe([this](LanguageCode code) { Apply(code); });
}

// Refreshes the image on request and logs the looked-up sprite name, which helps when checking a
// key.
void UIImageLocalizer::GetLocalizedSprite() {
    const LanguageCode code = Localization::Instance()->CurrentLanguage();
    engine::Logger::Log(Localization::GetString(key_, UTILES::GetPath(gameObject()), code));
    Apply(code);
}

void UIImageLocalizer::Apply(LanguageCode code) {
    engine::CanvasImage* img = image();
    if (!img) return;
    const std::string name = Localization::GetString(key_, UTILES::GetPath(gameObject()), code);
    // An empty name clears the sprite without attempting a load.
    img->sprite = name.empty() ? nullptr : engine::Resources::Load<engine::Sprite>(name);
}

void TextureLocalizer::RemapReferences(const engine::ReferenceMap& map) { map.Remap(meshRenderer_); }

void UIImageLocalizer::RemapReferences(const engine::ReferenceMap& map) { map.Remap(image_); }

} // namespace QVStandardExt::Localize
