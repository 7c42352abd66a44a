/*
 * Loads a picture by name and puts it on a UITexture component that is found or added when needed.
 * Set resolves the shader, obtains the widget and hands the loaded picture to ShowPicture, falling
 * back to defaultFile if loading fails. SetTexture shows a picture from memory instead and
 * remembers it in overrideFile. Deactivation drops the widget reference, which makes the next
 * activation apply the picture again through Set2.
 */
#include "ui/UITextureDynamic.h"

#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture.h"
#include "engine/ui/UITexture.h"
#include "startup/QualityManager.h"
#include "ui/Translations.h"

// Entries are not removed here, so a material stays alive as long as the map holds it.
std::map<std::string, std::shared_ptr<engine::Material>> UITextureDynamic::sharedMaterials;

std::string UITextureDynamic::PicturePath(const std::string& name, bool perLanguage) {
    std::string path = "theme1/" + QualityManager::gui_theme_reselution + "/";
    if (perLanguage) path += LanguageName(Translations::CurrentLanguage()) + "/";
    return path + name;
}

void UITextureDynamic::SetFile(const std::string& name) {
    // Naming the current file again does nothing, unless an in-memory picture has taken its place.
    if (name != file || overrideFile) {
        file = name;
        overrideFile.reset();
        Set();
    }
    overrideFile.reset();
}

void UITextureDynamic::SetTextureColor(engine::Color c) {
    color = c;
    // Without a widget, Set creates one and applies the stored colour; it may still fail, hence
    // the second check.
    if (!texture) Set();
    if (texture) texture->SetColor(c);
}

void UITextureDynamic::ResolveShader() {
    // A shader assigned beforehand is kept.
    if (!shader) shader = engine::Shader::Find("Unlit/Transparent Colored");
}

engine::UITexture* UITextureDynamic::Widget() {
    if (!texture) {
        auto* found = GetComponent<engine::UITexture>();
        if (!found && gameObject()) found = gameObject()->AddComponent<engine::UITexture>();
        texture = found;
    }
    engine::UITexture* w = texture.get();
    if (w) {
        w->SetEnabled(enabled());
        // The cast relies on both enums listing their pivots in the same order.
        w->SetPivot(static_cast<engine::UIWidget::Pivot>(pivot));
        w->SetColor(color);
    }
    return w;
}

// The caller must have obtained the widget through Widget() first, since texture is used
// unchecked.
void UITextureDynamic::ShowPicture(const std::shared_ptr<engine::Texture>& picture, const std::string& materialKey) {
    std::shared_ptr<engine::Material> material;
    if (shareMaterial) {
        auto it = sharedMaterials.find(materialKey);
        // A null entry counts as missing and is replaced below.
        if (it != sharedMaterials.end() && it->second) material = it->second;
    }
    if (!material) {
        material = std::make_shared<engine::Material>(shader);
        if (shareMaterial) sharedMaterials[materialKey] = material;
    }
    texture->SetMaterial(material);
    // A shared material passes the new picture on to the other widgets that hold it.
    material->SetMainTexture(picture);
    texture->MarkAsChanged();
}

void UITextureDynamic::Set() {
    ResolveShader();
    engine::UITexture* w = Widget();
    if (!w) return;
    w->SetUVs(uv);
    if (auto picture = engine::Resources::Load<engine::Texture>(PicturePath(file, localize))) {
        // The shader's name is part of the key, so one file drawn with two shaders gets two
        // materials.
        ShowPicture(picture, file + (shader ? shader->name() : ""));
        return;
    }
    if (defaultFile.empty()) {
        // A new material without a picture replaces the old one, so the previous file does not
        // stay on screen.
        w->SetMaterial(std::make_shared<engine::Material>(shader));
        return;
    }
    if (defaultFile == file) return;
    // The fallback comes from the folder without a language; if it is missing too, the widget
    // keeps its present material.
    if (auto fallback = engine::Resources::Load<engine::Texture>(PicturePath(defaultFile, false)))
        ShowPicture(fallback, defaultFile);
}

void UITextureDynamic::Set2() {
    if (overrideFile) SetTexture(overrideFile);
    else Set();
}

void UITextureDynamic::SetTexture(std::shared_ptr<engine::Texture> picture) {
    // Stored before the checks, so that Set2 can show it later even if there is no widget yet. A
    // null picture clears the memory but leaves the screen as it is.
    overrideFile = picture;
    ResolveShader();
    engine::UITexture* w = Widget();
    if (!w || !picture) return;
    if (!w->material()) w->SetMaterial(std::make_shared<engine::Material>(shader));
    w->material()->SetMainTexture(picture);
    w->MarkAsChanged();
}

void UITextureDynamic::SetVideoSize(float width, float height) {
    if (width == 0.0f || !transform()) return;
    engine::Vector3 s = transform()->localScale();
    // Keeps the width and fits the height: a width of 320 for a 1920 x 1080 video gives 180.
    s.y = s.x * height / width;
    transform()->SetLocalScale(s);
}

void UITextureDynamic::SetMaterial(std::shared_ptr<engine::Material> material) {
    if (engine::UITexture* w = Widget()) w->SetMaterial(std::move(material));
}

void UITextureDynamic::MarkAsChanged() {
    if (texture) texture->MarkAsChanged();
}

void UITextureDynamic::SetEnabled(bool state) {
    engine::Behaviour::SetEnabled(state);
    // Searches without adding a component, unlike Widget(), so switching the state does not create
    // a widget.
    engine::UITexture* w = texture ? texture.get() : GetComponent<engine::UITexture>();
    if (w) w->SetEnabled(state);
}

void UITextureDynamic::ChangeHeightToAspectRatio() {
    if (texture) texture->ChangeHeightToAspectRatio();
}

void UITextureDynamic::ChangeWidthToAspectRatio() {
    if (texture) texture->ChangeWidthToAspectRatio();
}

void UITextureDynamic::OnCreate() {
    ResolveShader();
    if (!texture) Set();
}

void UITextureDynamic::OnActivated() {
    if (!texture) Set2();
    if (texture) texture->SetEnabled(true);
    // texture may refer to a widget on another object, so the one on this object is switched
    // separately.
    if (auto* own = GetComponent<engine::UITexture>()) own->SetEnabled(true);
}

void UITextureDynamic::OnDeactivated() {
    if (texture) texture->SetEnabled(false);
    if (auto* own = GetComponent<engine::UITexture>()) own->SetEnabled(false);
    // An empty reference is what makes OnActivated call Set2.
    texture = nullptr;
}

void UITextureDynamic::OnDestroyed() { texture = nullptr; }

void UITextureDynamic::RemapReferences(const engine::ReferenceMap& map) { map.Remap(texture); }
