/*
 * Runs the camera effects on the CPU picture. Each effect reads the source into float colours,
 * works on those, and writes the result to the destination at the end, so values may leave 0..1 in
 * between. BoxBlur and RadialSmear are the shared filters; Luma picks out bright pixels for Glow
 * and SunShafts and is the grey point for ColorCorrection. MotionBlur alone keeps pixels between
 * calls, in history_.
 */
#include "engine/render/ImageEffects.h"

#include <algorithm>
#include <cmath>

#include "engine/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderTexture.h"

namespace engine {
namespace {

// The weights add up to 1, so a grey pixel keeps its own value and thresholds can be read on the
// 0..1 scale.
float Luma(Color c) { return 0.299f * c.r + 0.587f * c.g + 0.114f * c.b; }

std::vector<Color> Read(const Texture& t) { return std::vector<Color>(t.pixels().begin(), t.pixels().end()); }

// Pixels go across by index with no scaling, so the target must have the width and height that px
// was made for.
void Write(RenderTexture& t, const std::vector<Color>& px) {
    auto& out = t.mutablePixels();
    out.resize(px.size());
    for (std::size_t i = 0; i < px.size(); ++i) out[i] = px[i];
}

// Separable box blur of radius r pixels.
std::vector<Color> BoxBlur(const std::vector<Color>& in, int w, int h, int r) {
    // Rows are blurred into tmp, then its columns into out. A radius of 2 thus reads 5 + 5 pixels
    // for each one instead of 25.
    if (r <= 0) return in;
    std::vector<Color> tmp(in.size()), out(in.size());
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            Color sum = Color::clear();
            int n = 0;
            for (int k = -r; k <= r; ++k) {
                // Clamping repeats the edge pixel, so n is 2r + 1 everywhere and borders don't
                // darken.
                int xx = std::clamp(x + k, 0, w - 1);
                sum = sum + in[static_cast<std::size_t>(y) * w + xx];
                ++n;
            }
            tmp[static_cast<std::size_t>(y) * w + x] = sum / static_cast<float>(n);
        }
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            Color sum = Color::clear();
            int n = 0;
            for (int k = -r; k <= r; ++k) {
                int yy = std::clamp(y + k, 0, h - 1);
                sum = sum + tmp[static_cast<std::size_t>(yy) * w + x];
                ++n;
            }
            out[static_cast<std::size_t>(y) * w + x] = sum / static_cast<float>(n);
        }
    return out;
}

Color Clamp01(Color c) { return {Mathf::Clamp01(c.r), Mathf::Clamp01(c.g), Mathf::Clamp01(c.b), Mathf::Clamp01(c.a)}; }

std::vector<Color> RadialSmear(const std::vector<Color>& in, int w, int h, Vector2 centre, float strength, int samples) {
    std::vector<Color> out(in.size());
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            Color sum = Color::clear();
            for (int s = 0; s < samples; ++s) {
                // Samples step from the pixel itself (s = 0, t = 1) towards the centre. With
                // strength 0.125 and 6 samples the last t is 1 - 0.125 x 5 / 6, about 0.896, so a
                // pixel 96 px away is averaged with points down to about 86 px. Strength up to 1
                // keeps t above 0, so no sample crosses the centre.
                float t = 1.0f - strength * static_cast<float>(s) / static_cast<float>(samples);
                float sx = centre.x * w + (x - centre.x * w) * t, sy = centre.y * h + (y - centre.y * h) * t;
                int ix = std::clamp(static_cast<int>(sx), 0, w - 1), iy = std::clamp(static_cast<int>(sy), 0, h - 1);
                sum = sum + in[static_cast<std::size_t>(iy) * w + ix];
            }
            out[static_cast<std::size_t>(y) * w + x] = sum / static_cast<float>(samples);
        }
    return out;
}

} // namespace

void ImageEffect::OnImageEffect(RenderTexture* source, RenderTexture* destination) { Graphics::Blit(source, destination); }

void MotionBlur::RegisterObject(Renderer* renderer) {
    // Registering the same renderer again changes nothing.
    for (auto& r : registered_)
        if (r.get() == renderer) return;
    registered_.push_back(renderer);
}

void MotionBlur::UnregisterObject(Renderer* renderer) {
    // Empty references are swept out along with the one asked for.
    std::erase_if(registered_, [renderer](const Ref<Renderer>& r) { return !r || r.get() == renderer; });
}

void MotionBlur::OnImageEffect(RenderTexture* source, RenderTexture* destination) {
    auto px = Read(*source);
    // The cap lets at least 8% of each new frame in, so old pictures fade. At 0.8, a pixel that
    // turns from white to black goes 1, 0.8, 0.64 and so on.
    float keep = Mathf::Clamp(blurAmount, 0.0f, 0.92f);
    if (extraBlur) px = BoxBlur(px, source->width(), source->height(), 1);
    // On the first frame, after a deactivation or when the pixel count changes, history starts as
    // the current picture, and the blend below leaves it unchanged.
    if (history_.size() != px.size()) history_ = px;
    for (std::size_t i = 0; i < px.size(); ++i) history_[i] = Color::LerpUnclamped(px[i], history_[i], keep);
    Write(*destination, history_);
}

void RadialBlur::OnImageEffect(RenderTexture* source, RenderTexture* destination) {
    const int w = source->width(), h = source->height();
    auto px = RadialSmear(Read(*source), w, h, center, Mathf::Clamp01(blurWidth * 0.25f), 6);
    auto orig = Read(*source);
    for (std::size_t i = 0; i < px.size(); ++i) px[i] = Color::LerpUnclamped(orig[i], px[i], Mathf::Clamp01(blurStrength));
    Write(*destination, px);
}

void DepthOfField::OnImageEffect(RenderTexture* source, RenderTexture* destination) {
    const int w = source->width(), h = source->height();
    auto orig = Read(*source);
    // The size is truncated to whole pixels; below 1 the radius is 0 and nothing is blurred.
    auto blurred = BoxBlur(orig, w, h, std::max(0, static_cast<int>(blurSize)));
    for (int y = 0; y < h; ++y) {
        float v = (y + 0.5f) / h;
        // Blur is 0 within half of focalSize from focalPoint, then rises to full over one more
        // focalSize. With 0.5 and 0.2, rows at v = 0.6 are sharp, 0.7 half blurred and 0.8 fully
        // blurred.
        float t = Mathf::Clamp01((Mathf::Abs(v - focalPoint) - focalSize * 0.5f) / std::max(0.0001f, focalSize));
        for (int x = 0; x < w; ++x) {
            std::size_t i = static_cast<std::size_t>(y) * w + x;
            orig[i] = Color::LerpUnclamped(orig[i], blurred[i], t);
        }
    }
    Write(*destination, orig);
}

void Glow::OnImageEffect(RenderTexture* source, RenderTexture* destination) {
    const int w = source->width(), h = source->height();
    auto orig = Read(*source);
    std::vector<Color> bright(orig.size());
    for (std::size_t i = 0; i < orig.size(); ++i)
        bright[i] = Luma(orig[i]) > threshold ? orig[i] : Color::clear();
    // Each round blurs the last result with a radius that grows with k: a spread of 0.7 gives 1, 1
    // and 2 pixels over three rounds.
    for (int k = 0; k < blurIterations; ++k) bright = BoxBlur(bright, w, h, std::max(1, static_cast<int>(1.0f + blurSpread * k)));
    Color tint(glowTint.r, glowTint.g, glowTint.b, 1.0f);
    for (std::size_t i = 0; i < orig.size(); ++i) {
        Color g = bright[i] * tint * glowIntensity;
        orig[i] = Clamp01(Color(orig[i].r + g.r, orig[i].g + g.g, orig[i].b + g.b, orig[i].a));
    }
    Write(*destination, orig);
}

void ColorCorrection::OnImageEffect(RenderTexture* source, RenderTexture* destination) {
    auto px = Read(*source);
    for (auto& c : px) {
        float l = Luma(c);
        Color s(l + (c.r - l) * saturation, l + (c.g - l) * saturation, l + (c.b - l) * saturation, c.a);
        // Contrast pivots on 0.5, and clamping waits until the end so that later steps can bring
        // values back: 0.9 at contrast 2 becomes 1.3, and brightness 0.5 then gives 0.65, where an
        // early clamp would give 0.5.
        s = Color((s.r - 0.5f) * contrast + 0.5f, (s.g - 0.5f) * contrast + 0.5f, (s.b - 0.5f) * contrast + 0.5f, c.a);
        s = Color(s.r * brightness * channelGain.r, s.g * brightness * channelGain.g, s.b * brightness * channelGain.b, c.a);
        c = Clamp01(s);
    }
    Write(*destination, px);
}

void SunShafts::OnImageEffect(RenderTexture* source, RenderTexture* destination) {
    const int w = source->width(), h = source->height();
    // Rays spread from the middle of the picture when there is no sun transform or no camera on
    // this object.
    Vector2 sun(0.5f, 0.5f);
    if (Transform* t = sunTransform.get())
        if (Camera* cam = GetComponent<Camera>()) {
            Vector3 v = cam->WorldToViewportPoint(t->position());
            sun = Vector2(v.x, v.y);
        }
    auto orig = Read(*source);
    std::vector<Color> bright(orig.size());
    for (std::size_t i = 0; i < orig.size(); ++i) {
        int x = static_cast<int>(i % w), y = static_cast<int>(i / w);
        float dx = (x + 0.5f) / w - sun.x, dy = (y + 0.5f) / h - sun.y;
        // Brightness fades from full at the sun to none at maxRadius, measured in viewport units,
        // so the reach is an ellipse on a picture that isn't square.
        float fall = Mathf::Clamp01(1.0f - std::sqrt(dx * dx + dy * dy) / std::max(0.0001f, maxRadius));
        bright[i] = Luma(orig[i]) > threshold ? orig[i] * fall : Color::clear();
    }
    auto rays = RadialSmear(bright, w, h, sun, Mathf::Clamp01(sunShaftBlurRadius * 0.1f), 8);
    for (std::size_t i = 0; i < orig.size(); ++i) {
        // Clamping the rays first keeps 1 - g from going negative in the screen blend. There, 0.5
        // over 0.5 gives 0.75, where adding gives 1.
        Color g = Clamp01(rays[i] * sunColor * sunShaftIntensity);
        const Color o = orig[i];
        if (screenBlendMode == SunShaftsScreenBlendMode::Screen)
            orig[i] = Clamp01(Color(1 - (1 - o.r) * (1 - g.r), 1 - (1 - o.g) * (1 - g.g), 1 - (1 - o.b) * (1 - g.b), o.a));
        else
            orig[i] = Clamp01(Color(o.r + g.r, o.g + g.g, o.b + g.b, o.a));
    }
    Write(*destination, orig);
}

void DepthOfField::SetFocalLength(float length) {
    focalLength = Mathf::Clamp(length, 0.0f, 30.0f);
    // Writing focalLength directly doesn't move the band; this call does, to 0.2 at length 0 and
    // 0.5 at 30.
    focalPoint = 0.2f + 0.3f * focalLength / 30.0f;
}

} // namespace engine
