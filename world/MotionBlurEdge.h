#pragma once
// Radial edge blur that grows with the camera's forward speed, accumulated over frames.
#include <memory>

#include "engine/Ref.h"
#include "engine/Vector3.h"
#include "world/ShaderImageEffect.h"

namespace engine { class RenderTexture; class Transform; struct ShaderInput; struct Color; struct Color32; }

class MotionBlurEdge : public ShaderImageEffect {
public:
    float blurAmount = 0.8f;
    float endRadius = 0.5f;
    float startRadius = 0.2f;
    float minSpeed = 10.0f;
    float maxSpeed = 60.0f;
    float centerOffsetX = 0.0f;
    float centerOffsetY = 0.0f;
    float transitionCurve = 1.0f;
    bool debugView = false;
    float speedFactor = 0.0f;
    float speed = 0.0f;
    engine::Vector3 lastPos;
    engine::Ref<engine::Transform> myTransform;
    std::shared_ptr<engine::RenderTexture> accumTexture;

    // One pixel of the pass at pixel position (x, y): the source inside the start radius,
    // beyond it source and accumulation mixed, faded in along the ramp.
    struct Pass {
        float centerX = 0.0f, centerY = 0.0f, k = 0.0f, startK = 0.0f;
        float startPixels = 0.0f;     // the start radius in pixels (for equal radii)
        float curve = 1.0f, accumOrig = 1.0f;
        bool debug = false;
    };
    static engine::Color32 Pixel(const Pass& pass, engine::Color32 source, engine::Color32 accum, float x, float y);
    // The fade-in of the mix at (x, y): 0 inside the start radius, 1 beyond the end radius.
    static float Weight(const Pass& pass, float x, float y);
    // The effect's shader pass (registered as "Hidden/MotionBlurEdge").
    static engine::Color Shade(const engine::ShaderInput& in);
    static void RegisterShader();

    void OnImageEffect(engine::RenderTexture* source, engine::RenderTexture* destination) override;

protected:
    void OnCreate() override;
    void OnPhysicsStep() override;
    void OnDeactivated() override;
};
