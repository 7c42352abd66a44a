#pragma once
// The camera effects the game uses, each with its parameters, done on the CPU picture
// (the OpenGL backend runs its GLSL versions of them, gl/GlImageEffects).
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/Color.h"
#include "engine/Ref.h"
#include "engine/Vector2.h"
#include "engine/Vector3.h"
#include "engine/render/ImageEffect.h"

namespace engine {

class Renderer;
class Shader;
class Transform;

// Blends each frame with the ones before; objects may register to be blurred only while moving.
class MotionBlur : public ImageEffect {
public:
    float blurAmount = 0.8f;     // 0..0.92, share of the previous frames
    bool extraBlur = false;
    void RegisterObject(Renderer* renderer);
    void UnregisterObject(Renderer* renderer);
    const std::vector<Ref<Renderer>>& registered() const { return registered_; }
    void OnImageEffect(RenderTexture* source, RenderTexture* destination) override;
    // Grows each time the effect is deactivated: a history kept elsewhere (the GPU's)
    // starts again when it changes, as this one does.
    std::uint32_t restarts() const { return restarts_; }
protected:
    void OnDeactivated() override {
        history_.clear();
        ++restarts_;
    }
private:
    std::vector<Ref<Renderer>> registered_;
    std::vector<Color> history_;
    std::uint32_t restarts_ = 0;
};

// Blurs towards a centre in viewport coordinates.
class RadialBlur : public ImageEffect {
public:
    float blurStrength = 0.5f;
    float blurWidth = 0.5f;
    Vector2 center{0.5f, 0.5f};
    void OnImageEffect(RenderTexture* source, RenderTexture* destination) override;
};

// Keeps the focal band sharp and blurs the rest (depth taken from the picture's rows, as
// the CPU renderer keeps no depth for effects: the band is a horizontal strip).
class DepthOfField : public ImageEffect {
public:
    float focalPoint = 0.5f;     // viewport height of the sharp band's centre
    float focalSize = 0.2f;
    float blurSize = 2.0f;       // pixels
    // Distance to the sharp plane, 0..30. Without depth the band's height stands for it:
    // setting it places focalPoint at 0.2 + 0.3 x focalLength / 30.
    float focalLength = 10.0f;
    void SetFocalLength(float length);
    void OnImageEffect(RenderTexture* source, RenderTexture* destination) override;
};

// Adds a blurred copy of the bright parts.
class Glow : public ImageEffect {
public:
    float glowIntensity = 1.5f;
    int blurIterations = 3;
    float blurSpread = 0.7f;
    float threshold = 0.25f;
    Color glowTint{1.0f, 1.0f, 1.0f, 0.0f};
    void OnImageEffect(RenderTexture* source, RenderTexture* destination) override;
};

// Saturation, brightness and contrast, then per-channel gain.
class ColorCorrection : public ImageEffect {
public:
    float saturation = 1.0f;
    float brightness = 1.0f;
    float contrast = 1.0f;
    Color channelGain = Color::white();
    void OnImageEffect(RenderTexture* source, RenderTexture* destination) override;
};

// Light streaks from a sun position through the bright parts of the picture, laid over it
// by a screen blend (1 - (1 - a)(1 - b)) or added.
class SunShafts : public ImageEffect {
public:
    enum class SunShaftsScreenBlendMode { Screen = 0, Add = 1 };
    SunShaftsScreenBlendMode screenBlendMode = SunShaftsScreenBlendMode::Screen;
    std::shared_ptr<Shader> sunShaftsShader;     // composite
    std::shared_ptr<Shader> simpleClearShader;
    Ref<Transform> sunTransform;
    Color sunColor = Color::white();
    float sunShaftIntensity = 1.15f;
    float sunShaftBlurRadius = 2.5f;
    float maxRadius = 0.75f;
    float threshold = 0.6f;
    void OnImageEffect(RenderTexture* source, RenderTexture* destination) override;
};

} // namespace engine
