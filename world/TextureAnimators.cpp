/*
 * Animates textures by moving the offset and scale of a material, using tiles of a sheet or a
 * steady scroll. AnimTextureUV counts frames, SpriteSheet keeps its own clock, and the bump and
 * water effects work from global time, so objects with equal settings stay in step.
 */
#include "world/TextureAnimators.h"

#include <cmath>

#include "core/Debug.h"
#include "engine/Time.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "world/TextureSheet.h"

using engine::Material;
using engine::Time;
using engine::Vector2;

namespace {

Material* MaterialOf(engine::Renderer* r) { return r ? r->material().get() : nullptr; }

void ShowFrame(Material* m, const std::string& texture, int i, int cx, int cy) {
    if (!m) return;
    const SheetFrame f = SheetFrameRect(i, cx, cy);
    m->SetTextureOffset(texture, f.offset);
    m->SetTextureScale(texture, f.scale);
}

} // namespace

void AnimTextureUV::OnStart() {
    // Counted once, so later changes to the tile numbers do not alter where the index wraps.
    totalFrames = uvAnimationTileX * uvAnimationTileY;
    lastTime = Time::time();
    if (!renderer) renderer = GetComponent<engine::Renderer>();
}

void AnimTextureUV::OnFrame() {
    if (!SheetUsable(uvAnimationTileX, uvAnimationTileY, "AnimTextureUV", warned_)) return;
    // At 10 frames per second a tile stays for at least 0.1 s. One call advances by a single tile,
    // so a slow game slows the animation instead of skipping tiles.
    if (framesPerSecond <= 0.0f || Time::time() - lastTime < 1.0f / framesPerSecond) return;
    lastTime = Time::time();
    index = index >= totalFrames - 1 ? 0 : index + 1;
    ShowFrame(MaterialOf(renderer.get()), "_MainTex", index, uvAnimationTileX, uvAnimationTileY);
}

void AnimTextureUV::reset() {
    index = 0;
    lastTime = Time::time();
    Debug::Log("reset tex");
}

void SpriteSheet::OnActivated() {
    // No tile has index -1, so the first frame after activation is always drawn.
    _lastIndex = -1;
    elapsed = 0.0f;
    if (uvTieX > 0 && uvTieY > 0) _size = Vector2(1.0f / uvTieX, 1.0f / uvTieY);
    _renderer = myRenderer ? myRenderer : engine::Ref<engine::Renderer>(GetComponent<engine::Renderer>());
    if (!_renderer) {
        Debug::LogError("no Renderer is assigend");
        SetEnabled(false);
    }
}

void SpriteSheet::OnFrame() {
    if (!_renderer || !SheetUsable(uvTieX, uvTieY, "SpriteSheet", warned_)) return;
    elapsed += Time::deltaTime();
    // With 8 tiles at 10 per second, 1.05 s gives 10, which wraps to tile 2.
    const int i = static_cast<int>(elapsed * static_cast<float>(fps)) % (uvTieX * uvTieY);
    if (i == _lastIndex) return;
    ShowFrame(MaterialOf(_renderer.get()), textureName, i, uvTieX, uvTieY);
    _lastIndex = i;
    // Restarting the clock at tile 0 keeps elapsed small, so it does not lose precision over a
    // long run.
    if (i == 0) elapsed = Time::deltaTime();
}

void BumpTextureTileAnimation::OnStart() {
    _renderer = GetComponent<engine::Renderer>();
    // The tiling is read before OnFrame first overwrites it, and serves as the base for the scale
    // there.
    if (Material* m = MaterialOf(_renderer.get())) initTiling = m->GetTextureScale("_BumpMap");
}

void BumpTextureTileAnimation::OnFrame() {
    Material* m = MaterialOf(_renderer.get());
    if (!m || !SheetUsable(uvAnimationTileX, uvAnimationTileY, "BumpTextureTileAnimation", warned_)) return;
    const int frames = uvAnimationTileX * uvAnimationTileY;
    const int i = static_cast<int>(Time::time() * framesPerSecond) % frames;
    // A negative speed gives a negative remainder: -3 of 8 frames becomes 5, so the sheet plays
    // backwards.
    const SheetFrame f = SheetFrameRect(i < 0 ? i + frames : i, uvAnimationTileX, uvAnimationTileY);
    m->SetTextureOffset("_BumpMap", f.offset);
    m->SetTextureScale("_BumpMap", Vector2(initTiling.x / uvAnimationTileX, initTiling.y / uvAnimationTileY));
}

void WaterMovement::OnStart() { _renderer = GetComponent<engine::Renderer>(); }

void WaterMovement::OnFrame() {
    Material* m = MaterialOf(_renderer.get());
    if (!m) return;
    // Wrapping at 100 does not show on a repeating texture, since 100 * 0.15 is exactly 15 whole
    // widths.
    float t = std::fmod(Time::time() * speed, 100.0f);
    if (t < 0.0f) t += 100.0f;
    m->SetMainTextureOffset(Vector2(t * 0.15f, 0.0f));
    engine::Color c = m->color();
    c.a = alpha;
    m->SetColor(c);
    m->SetMainTextureScale(Vector2(waveScale, waveScale));
}
