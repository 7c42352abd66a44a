/*
 * Dresses the capture mode's score panel with its own match clock, a time bar and four goalpost
 * marks beside them. DressCaptureFieldHud finds the panel through the session, builds the parts
 * under it and puts the new label in the session's timeLeftLabel. Each frame CaptureClockBar turns
 * the time left into a share, and the progress shader cuts the bar at that share. The shader must
 * be registered before the bar's material looks it up by name.
 */
#include "content/CaptureFieldHud.h"

#include <string>

#include "content/HudContent.h"
#include "content/HudLayout.h"
#include "content/ui/Theme.h"
#include "engine/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture.h"
#include "engine/render/Texture2D.h"
#include "engine/Transform.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UITexture.h"
#include "session/GameSession.h"
#include "session/arena/SoccerProgressiveImage.h"
#include "ui/UITextureDynamic.h"

namespace content {
namespace {

constexpr int kPostCount = 4;
// The clock's box reaches 36 to either side. A post's frame is 30 wide, so the inner pair covers
// 77 to 107 and the outer pair 117 to 147, which leaves 10 between two frames.
constexpr int kPostGaps[kPostCount] = {-132, -92, 92, 132};   // from the clock's centre
constexpr float kPostSize = 26.0f;
constexpr int kUnderClock = 26;
// The match-time bar along the clock box's foot.
constexpr float kClockBarW = 72.0f, kClockBarH = 3.0f, kClockBarY = -17.5f;

// Shows the match's share of time left through the bar's progress material.
class CaptureClockBar : public engine::Behaviour {
public:
    engine::Ref<SoccerProgressiveImage> image;

protected:
    // With 75 of 300 seconds left the share is 0.25. The total is the divisor, so zero is ruled
    // out first; without a session or a total the bar keeps its last value, which starts at 1.
    void OnFrame() override {
        GameSession* s = GameSession::Instance.get();
        if (!s || !image || s->totalMultiplayerGameTime <= 0) return;
        image->PixelIndex = s->timeLeft / static_cast<float>(s->totalMultiplayerGameTime);
    }
};

// Draws the part of the quad whose u is at most _PixelIndex and discards the rest: at 0.25 a
// quarter of the width remains, at 1 all of it.
engine::Color ProgressiveTexel(const engine::ShaderInput& in) {
    if (in.u > in.material->GetFloat("_PixelIndex")) {
        in.discard = true;
        return engine::Color::clear();
    }
    return engine::Shader::Unlit(in);
}


// HUD layout positions are counted from a corner and these nodes from the centre, so half of each
// size is taken off; the middle of the layout becomes 0, 0.
engine::Vector3 CaptureAt(int x, int y) {
    return engine::Vector3(static_cast<float>(x - HudLayout::kWidth / 2), static_cast<float>(y - HudLayout::kHeight / 2), 0.0f);
}

engine::GameObject* CaptureChild(engine::GameObject* parent, const std::string& name) {
    engine::GameObject* g = engine::GameObject::Create(name);
    g->transform()->SetParent(parent->transform(), false);
    return g;
}

// A white texture sized by its node's scale and tinted with c. Children of the box would be
// stretched too, so labels and icons are placed beside it under the common parent.
engine::UITexture* CaptureBox(engine::GameObject* parent, const std::string& name, float w, float h, engine::Color c, int depth) {
    engine::GameObject* g = CaptureChild(parent, name);
    g->transform()->SetLocalScale(engine::Vector3(w, h, 1.0f));
    auto* box = g->AddComponent<engine::UITexture>();
    box->SetMainTexture(engine::Texture2D::whiteTexture());
    box->SetColor(c);
    box->SetDepth(depth);
    return box;
}

// The font is fetched at twice the label's size, 44 for the clock's 22, and replaces the one the
// theme set.
engine::UILabel* CaptureLabel(engine::GameObject* parent, const char* name, const std::string& text, int y, int size) {
    engine::UILabel* label = theme::Literal(parent, name, text, {0.0f, static_cast<float>(y)}, size, theme::Colours::kText, 3);
    label->SetTrueTypeFont(theme::FontOf(theme::LatinFontPath(), size * 2));
    return label;
}

// A quad drawn by the HUD camera (a mesh, so its material's shader runs) under the clock box.
void ClockBar(engine::GameObject* clock) {
    engine::GameObject* bar = CaptureChild(clock, "TimeBar");
    bar->transform()->SetLocalPosition(engine::Vector3(0.0f, kClockBarY, 0.0f));
    bar->transform()->SetLocalScale(engine::Vector3(kClockBarW, kClockBarH, 1.0f));
    bar->AddComponent<engine::MeshFilter>()->sharedMesh = std::make_shared<engine::Mesh>(engine::Mesh::Quad());
    // The bar has a material of its own, so changing its _PixelIndex shortens nothing else. It
    // starts at 1, a full bar, until the first share is worked out.
    auto material = std::make_shared<engine::Material>(engine::Shader::Find("Custom/ProgressiveImage"));
    material->SetMainTexture(engine::Texture2D::whiteTexture());
    material->SetColor(engine::Color(0.95f, 0.78f, 0.2f, 1.0f));
    material->SetFloat("_PixelIndex", 1.0f);
    bar->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(material);
    auto* image = bar->AddComponent<SoccerProgressiveImage>();
    image->PixelIndex = 1.0f;
    clock->AddComponent<CaptureClockBar>()->image = image;
}

} // namespace

void RegisterProgressiveImageShader() {
    engine::ShaderDesc d;
    d.cull = engine::CullMode::Off;
    d.blend = engine::BlendMode::AlphaBlend;
    d.depthWrite = false;
    d.renderQueue = 3000;
    d.properties = {"_MainTex", "_Color", "_PixelIndex"};
    d.passes = {ProgressiveTexel};
    engine::Shader::Register("Custom/ProgressiveImage", d);
}

// Does nothing unless main has a session, the session a team score object, and that object a
// "Panel-CTF" child, so a mode without the panel keeps its HUD as it is.
void DressCaptureFieldHud(engine::GameObject* main) {
    auto* session = main ? main->GetComponent<GameSession>() : nullptr;
    engine::GameObject* panels = session ? session->teamScoreObject.get() : nullptr;
    engine::Transform* found = panels ? panels->transform()->Find("Panel-CTF") : nullptr;
    if (!found) return;
    engine::GameObject* capture = found->gameObject();
    engine::GameObject* clock = CaptureChild(capture, "CaptureClock");
    clock->transform()->SetLocalPosition(CaptureAt(HudLayout::kClockX, HudLayout::kClockY));
    CaptureBox(clock, "Backdrop", 72.0f, 30.0f, HudColours::kCardPanel, 1);
    engine::UILabel* matchClock = CaptureLabel(clock, "value2", "5:00", -1, 22);
    // The capture clock stands in for the HUD's own clock, drawn in the same place.
    if (engine::UILabel* own = session->timeLeftLabel.get()) own->gameObject()->SetActive(false);
    // Replaced only after the old label has been fetched and hidden; the other way round, the new
    // clock would be the one switched off.
    session->timeLeftLabel = matchClock;
    CaptureLabel(clock, "value", "", -kUnderClock, 12);
    ClockBar(clock);
    for (int i = 0; i < kPostCount; ++i) {
        engine::GameObject* post = CaptureChild(capture, "goalpost" + std::to_string(i));
        post->transform()->SetLocalPosition(CaptureAt(HudLayout::kClockX + kPostGaps[i], HudLayout::kClockY));
        CaptureBox(post, "Frame", kPostSize + 4.0f, kPostSize + 4.0f, HudColours::kCardPanel, 1);
        engine::UITexture* look = CaptureBox(post, "Post", kPostSize, kPostSize, engine::Color::white(), 2);
        theme::Icon(post, "Ball", theme::Glyphs::kFutbol, {0.0f, -1.0f}, 16, HudColours::kCardPanel, 3);
        // Sits on the post but points at the white box inside it, so the post's picture can be
        // changed while its frame and ball stay.
        auto* picture = post->AddComponent<UITextureDynamic>();
        picture->texture = look;
    }
    // Comes last so that every node built above is already below capture; a part added after this
    // line would not get the HUD layer.
    SetLayerBelow(capture, kLayerHud);
}

} // namespace content
