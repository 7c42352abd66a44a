#pragma once
// Material animators: texture sheets stepped by frame rate, by elapsed time or by game
// time, and a scrolling water surface.
#include <string>

#include "engine/Behaviour.h"
#include "engine/Ref.h"
#include "engine/Vector2.h"

namespace engine { class Renderer; }

// Steps the main texture through a sheet at a fixed rate while visible.
class AnimTextureUV : public engine::Behaviour {
public:
    int uvAnimationTileX = 24;
    int uvAnimationTileY = 1;
    float framesPerSecond = 10.0f;
    int index = -1;
    int totalFrames = 0;
    float lastTime = 0.0f;
    engine::Ref<engine::Renderer> renderer;

    void reset();

protected:
    void OnStart() override;
    void OnFrame() override;
    void OnBecameVisible() override { SetEnabled(true); }
    void OnBecameInvisible() override { SetEnabled(false); }

private:
    bool warned_ = false;
};

// Steps a named texture through a sheet by the time since activation.
class SpriteSheet : public engine::Behaviour {
public:
    int uvTieX = 1;
    int uvTieY = 1;
    int fps = 10;
    engine::Ref<engine::Renderer> myRenderer;
    std::string textureName = "_MainTex";
    engine::Vector2 _size;
    int _lastIndex = -1;
    float elapsed = 0.0f;
    engine::Ref<engine::Renderer> _renderer;

protected:
    void OnActivated() override;
    void OnFrame() override;

private:
    bool warned_ = false;
};

// Steps the normal map through a sheet by game time, keeping its initial tiling.
class BumpTextureTileAnimation : public engine::Behaviour {
public:
    int uvAnimationTileX = 4;
    int uvAnimationTileY = 4;
    float framesPerSecond = 60.0f;
    engine::Vector2 initTiling;
    engine::Ref<engine::Renderer> _renderer;

protected:
    void OnStart() override;
    void OnFrame() override;

private:
    bool warned_ = false;
};

// Scrolls the main texture, sets its tiling and the material's alpha.
class WaterMovement : public engine::Behaviour {
public:
    float speed = 0.7f;
    float alpha = 0.5f;
    float waveScale = 3.0f;
    engine::Ref<engine::Renderer> _renderer;

protected:
    void OnStart() override;
    void OnFrame() override;
};
