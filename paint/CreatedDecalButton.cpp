/*
 * Shows a placed decal's picture on a canvas image and passes clicks to the editor. Setting a
 * decal and reloading share one path, which looks the picture up by file name and replaces the
 * image's sprite.
 */
#include "paint/CreatedDecalButton.h"

#include "engine/Resources.h"
#include "engine/canvas/CanvasImage.h"
#include "engine/canvas/Sprite.h"
#include "engine/render/Texture.h"
#include "paint/ProjectorUI.h"
#include "paint/TextureDecal.h"

namespace {

// The picture resource as a sprite: a sprite as it is, a plain picture as one sprite over
// its whole texture; none for anything else.
std::shared_ptr<engine::Sprite> CreatedDecalPicture(const std::string& name) {
    const std::shared_ptr<engine::Asset> asset = engine::Resources::LoadAsset(name);
    // Tried first so that a ready sprite keeps its own rectangle and pivot; only a plain texture
    // is wrapped, with its pivot in the centre.
    if (auto sprite = std::dynamic_pointer_cast<engine::Sprite>(asset)) return sprite;
    auto texture = std::dynamic_pointer_cast<engine::Texture>(asset);
    if (!texture) return nullptr;
    const engine::Rect whole(0.0f, 0.0f, static_cast<float>(texture->width()), static_cast<float>(texture->height()));
    auto sprite = engine::Sprite::Create(texture, whole, engine::Vector2(0.5f, 0.5f));
    if (sprite) sprite->SetName(name);
    return sprite;
}

} // namespace

void CreatedDecalButton::SetDecal(std::shared_ptr<TextureDecal> d) {
    decal = std::move(d);
    ReloadImage();
}

void CreatedDecalButton::ReloadImage() {
    if (!image) return;
    // Without a decal, or when the picture is not found, the sprite becomes null and the old
    // picture does not linger.
    image->sprite = decal ? CreatedDecalPicture(std::string(TextureDecal::kImageFolder) + decal->imageFile) : nullptr;
}

void CreatedDecalButton::OnClicked() {
    if (ProjectorUI* editor = ProjectorUI::Instance.get()) editor->SetActive(this);
}

void CreatedDecalButton::RemapReferences(const engine::ReferenceMap& map) { map.Remap(image); }
