/*
 * Mixes each frame with an accumulation of earlier ones, more strongly away from the centre and at
 * higher speed. OnPhysicsStep turns movement into speedFactor; OnImageEffect packs that and the
 * radii into material properties, reads them back as a Pass and runs Pixel over the whole picture.
 * Shade applies the same Pixel to a single shader sample, so both paths share one formula. The
 * accumulation carries over between frames until the size changes or the effect is deactivated.
 */
#include "world/MotionBlurEdge.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "engine/Mathf.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/Vector4.h"
#include "engine/render/Graphics.h"
#include "engine/render/Material.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Shader.h"

using engine::Color;
using engine::Color32;
using engine::Vector4;

namespace {

const std::string kShaderName = "Hidden/MotionBlurEdge";
const std::string kMainTex = "_MainTex";
const std::string kAccumOrig = "_AccumOrig";
const std::string kCenterPos = "_CenterPos";
const std::string kCurve = "_TransitionCurve";
const std::string kEdge = "_EdgeRadius";
const std::string kWindows = "_WindowsCorrection";
const std::string kDebug = "MOTIONBLUREDGE_DEBUG";
const std::string kNormal = "MOTIONBLUREDGE_NORMAL";

// Linear mix rounded to the nearest integer: source 100, accumulation 200 and t 0.25 give 125.
// Clamping before adding 0.5 keeps the highest value at 255.5, which still truncates to 255.
std::uint8_t Channel(std::uint8_t source, std::uint8_t accum, float t) {
    const float v = static_cast<float>(source) + (static_cast<float>(accum) - static_cast<float>(source)) * t;
    return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 255.0f) + 0.5f);
}

// Unpacks what OnImageEffect stores, with the ramp's slope in z and its offset in w; the two must
// change together.
MotionBlurEdge::Pass PassOf(const engine::Material& m) {
    MotionBlurEdge::Pass p;
    const Vector4 c = m.GetVector(kCenterPos);
    p.centerX = c.x;
    p.centerY = c.y;
    p.k = c.z;
    p.startK = c.w;
    p.startPixels = m.GetFloat(kEdge);
    p.curve = m.GetFloat(kCurve);
    p.accumOrig = m.GetFloat(kAccumOrig);
    p.debug = m.IsKeywordEnabled(kDebug);
    return p;
}

} // namespace

void MotionBlurEdge::OnCreate() {
    myTransform = transform();
    // A shader set beforehand is kept. Otherwise the lookup succeeds only if the name has been
    // registered by now.
    if (!shader && engine::Shader::Exists(kShaderName)) shader = engine::Shader::Find(kShaderName);
}

void MotionBlurEdge::OnPhysicsStep() {
    // This comes first because std::clamp needs an upper bound that is not below the lower one.
    if (maxSpeed < 0.0f) maxSpeed = 0.0f;
    minSpeed = std::clamp(minSpeed, 0.0f, maxSpeed);
    engine::Transform* t = myTransform ? myTransform.get() : transform();
    const engine::Vector3 p = t->position();
    const float step = engine::Time::deltaTime();
    // Only movement along the forward axis counts, in either direction; a zero time step gives 0
    // instead of a division by zero.
    speed = step > 0.0f ? std::fabs(engine::Vector3::Dot(t->forward(), p - lastPos)) / step : 0.0f;
    lastPos = p;
    // With limits 10 and 60, a speed of 35 gives 25 / 50 = 0.5. Equal limits would divide by zero,
    // so they give 0.
    speedFactor = minSpeed == maxSpeed ? 0.0f : engine::Mathf::Clamp01((speed - minSpeed) / (maxSpeed - minSpeed));
}

void MotionBlurEdge::OnImageEffect(engine::RenderTexture* source, engine::RenderTexture* destination) {
    engine::Material* m = material();
    if (!m) {
        // Without a material the frame must still reach the destination, so it is copied
        // unchanged.
        engine::Graphics::Blit(source, destination);
        return;
    }
    const int w = source->width(), h = source->height();
    if (!accumTexture || accumTexture->width() != w || accumTexture->height() != h) {
        accumTexture = std::make_shared<engine::RenderTexture>(w, h, 0);
        accumTexture->SetName("MotionBlurEdge accumulation");
        // A new buffer starts as the current frame, so the first mix does not blend in an empty
        // picture.
        engine::Graphics::Blit(source, accumTexture.get());
    }
    if (debugView) {
        m->EnableKeyword(kDebug);
        m->DisableKeyword(kNormal);
    } else {
        m->EnableKeyword(kNormal);
        m->DisableKeyword(kDebug);
    }
    endRadius = std::clamp(endRadius, 0.01f, 10.0f);
    startRadius = std::clamp(startRadius, 0.01f, 10.0f);
    const float fw = static_cast<float>(w), fh = static_cast<float>(h);
    const float start = startRadius * fh * 0.5f;
    // Radii are fractions of half the height: at height 1000, 0.2 and 0.5 become 100 and 250
    // pixels, and k is 1/150. Weight's r * k - start * k then runs from 0 at 100 pixels to 1 at
    // 250.
    const float k = 1.0f / (endRadius * fh * 0.5f - start);
    engine::Shader::SetGlobalVector(kWindows, Vector4(fw, fh, 0.0f, 0.0f));
    m->SetTexture(kMainTex, accumTexture);
    // This is the source's share at full weight: blurAmount 0.8 at speedFactor 0.5 leaves 0.6.
    m->SetFloat(kAccumOrig, 1.0f - speedFactor * blurAmount);
    m->SetVector(kCenterPos, Vector4((centerOffsetX + 0.5f) * fw, (centerOffsetY + 0.5f) * fh, k, start * k));
    m->SetFloat(kCurve, transitionCurve);
    m->SetFloat(kEdge, start);
    // The material's pass, run here on the CPU picture: each pixel reads only its own
    // accumulation pixel before writing it, so the buffer is updated in place.
    const Pass pass = PassOf(*m);
    const auto& in = source->pixels();
    auto& accum = accumTexture->mutablePixels();
    // The debug view needs Pixel even without blur, because it draws the weight and not the
    // picture.
    const bool blends = pass.accumOrig != 1.0f || pass.debug;
    for (int y = 0; y < h; ++y) {
        const float py = static_cast<float>(y) + 0.5f;
        for (int x = 0; x < w; ++x) {
            const std::size_t i = static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x);
            // Without blur every pixel is the source.
            accum[i] = blends ? Pixel(pass, in[i], accum[i], static_cast<float>(x) + 0.5f, py) : in[i];
        }
    }
    engine::Graphics::Blit(accumTexture.get(), destination);
}

void MotionBlurEdge::OnDeactivated() {
    // Dropping the buffer makes the next activation begin from a fresh frame, not from old ones.
    accumTexture.reset();
    ShaderImageEffect::OnDeactivated();
}

float MotionBlurEdge::Weight(const Pass& pass, float x, float y) {
    const float dx = x - pass.centerX, dy = y - pass.centerY;
    const float r = std::sqrt(dx * dx + dy * dy);
    // Equal radii make k infinite: a hard edge at the start radius.
    float ramp = std::isfinite(pass.k) && std::isfinite(pass.startK) ? engine::Mathf::Clamp01(r * pass.k - pass.startK)
                                                                     : (r > pass.startPixels ? 1.0f : 0.0f);
    if (std::isnan(ramp)) ramp = 0.0f;
    // A curve above 1 holds the blur back towards the end radius: ramp 0.5 with curve 2 gives
    // 0.25.
    const float weight = engine::Mathf::Clamp01(pass.curve == 1.0f ? ramp : std::pow(ramp, pass.curve));
    return std::isnan(weight) ? 0.0f : weight;
}

Color32 MotionBlurEdge::Pixel(const Pass& pass, Color32 source, Color32 accum, float x, float y) {
    const float weight = Weight(pass, x, y);
    if (pass.debug) return Color32(Color(weight, weight, weight, 1.0f));
    // source mixed with (accumulation mixed with source by _AccumOrig) by the weight.
    const float t = (1.0f - pass.accumOrig) * weight;
    if (t == 0.0f) return source;
    return Color32(Channel(source.r, accum.r, t), Channel(source.g, accum.g, t), Channel(source.b, accum.b, t),
                   Channel(source.a, accum.a, t));
}

Color MotionBlurEdge::Shade(const engine::ShaderInput& in) {
    const Color src = in.source ? in.source->Sample(in.u, in.v, engine::FilterMode::Point) : Color::clear();
    if (!in.material) return src;
    const auto accumTex = in.material->GetTexture(kMainTex);
    const Color accum = accumTex ? accumTex->Sample(in.u, in.v, engine::FilterMode::Point) : src;
    const Vector4 win = engine::Shader::GetGlobalVector(kWindows);
    // Scales the sample coordinates by the picture size to the pixel positions Weight expects: u
    // 0.5 at width 800 gives 400.
    return Pixel(PassOf(*in.material), Color32(src), Color32(accum), in.u * win.x, in.v * win.y);
}

void MotionBlurEdge::RegisterShader() {
    engine::ShaderDesc d;
    d.passes = {&MotionBlurEdge::Shade};
    d.cull = engine::CullMode::Off;
    d.depthWrite = false;
    d.properties = {kMainTex, kAccumOrig, kCenterPos, kCurve};
    engine::Shader::Register(kShaderName, d);
}
