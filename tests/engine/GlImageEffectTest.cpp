// Image effects as full-screen GLSL passes on the OpenGL backend, against their CPU versions.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/render/Bloom.h"
#include "engine/render/ImageEffects.h"
#include "engine/render/RenderTexture.h"
#include "support/GlRenderFixture.h"

using namespace engine;
using namespace gltest;

namespace {

// A CPU-only effect: a subclass with its own OnImageEffect keeps its own code.
class Inverted : public ColorCorrection {
public:
    void OnImageEffect(RenderTexture* source, RenderTexture* destination) override {
        auto& out = destination->mutablePixels();
        // The copy gives the output the source's size before the colours are turned over in place.
        // Alpha stays as it was.
        out = source->pixels();
        for (auto& c : out) c = Color32(255 - c.r, 255 - c.g, 255 - c.b, c.a);
    }
};

// One row of the comparison. The list is built before a scene exists, so add gets the camera and
// the white square when the test runs instead of capturing them.
struct EffectCase {
    const char* name;
    std::function<void(GameObject& camera, Transform& bright)> add;
    // False for settings that should leave the picture alone; the GPU result must then equal the
    // plain frame exactly, with no tolerance.
    bool changesPicture = true;
    Rect viewport{0, 0, 1, 1};
    bool underlay = false;   // a full-screen camera without effects draws first
};

// GoogleTest finds this by overload and prints the name in its messages instead of the struct's
// raw bytes.
void PrintTo(const EffectCase& c, std::ostream* os) { *os << c.name; }

std::vector<EffectCase> Cases() {
    std::vector<EffectCase> cases = {
        {"MotionBlur", [](GameObject& cam, Transform&) {
             auto* e = cam.AddComponent<MotionBlur>();
             e->blurAmount = 0.7f;
             e->extraBlur = true;
         }},
        {"RadialBlur", [](GameObject& cam, Transform&) {
             auto* e = cam.AddComponent<RadialBlur>();
             e->blurStrength = 0.8f;
             e->blurWidth = 1.2f;
             e->center = Vector2(0.4f, 0.6f);
         }},
        {"DepthOfField", [](GameObject& cam, Transform&) {
             auto* e = cam.AddComponent<DepthOfField>();
             e->focalPoint = 0.6f;
             e->focalSize = 0.2f;
             e->blurSize = 3.0f;
         }},
        // Past the unrolled loop counts: the passes read their count from a uniform.
        {"DepthOfFieldWideBlur", [](GameObject& cam, Transform&) { cam.AddComponent<DepthOfField>()->blurSize = 40.0f; }},
        {"DepthOfFieldWithoutBlur", [](GameObject& cam, Transform&) { cam.AddComponent<DepthOfField>()->blurSize = -2.0f; },
         false},
        {"Glow", [](GameObject& cam, Transform&) { cam.AddComponent<Glow>()->glowTint = Color(1.0f, 0.8f, 0.5f, 0.0f); }},
        {"GlowWithoutBlur", [](GameObject& cam, Transform&) { cam.AddComponent<Glow>()->blurIterations = 0; }},
        {"ColorCorrection", [](GameObject& cam, Transform&) {
             auto* e = cam.AddComponent<ColorCorrection>();
             e->saturation = 0.4f;
             e->brightness = 1.2f;
             e->contrast = 1.3f;
             e->channelGain = Color(1.0f, 0.9f, 0.8f, 1.0f);
         }},
        {"SunShaftsScreen", [](GameObject& cam, Transform& bright) {
             auto* e = cam.AddComponent<SunShafts>();
             // Aims the shafts at the white square; the Add case below leaves sunTransform unset.
             e->sunTransform = &bright;
             e->threshold = 0.5f;
             e->sunColor = Color(1.0f, 0.9f, 0.6f, 1.0f);
         }},
        {"SunShaftsAdd", [](GameObject& cam, Transform&) {
             auto* e = cam.AddComponent<SunShafts>();
             e->screenBlendMode = SunShafts::SunShaftsScreenBlendMode::Add;
             e->threshold = 0.3f;
             e->maxRadius = 0.5f;
         }},
        {"Bloom", [](GameObject& cam, Transform&) {
             auto* e = cam.AddComponent<Bloom>();
             e->bloomThreshold = 0.4f;
             e->bloomIntensity = 1.5f;
             e->blurRadius = 3;
         }},
        {"BloomOfOnePixel", [](GameObject& cam, Transform&) { cam.AddComponent<Bloom>()->blurRadius = 0; }},
        {"Reflection2D", [](GameObject& cam, Transform&) { cam.AddComponent<Reflection2D>(); }, false},
        {"ChainInAViewport", [](GameObject& cam, Transform&) {
             // Three effects on one camera, so each works on the result of another, inside a
             // viewport that covers only part of the screen: on a 320 pixel wide screen it runs
             // from about x = 32 to 256.
             cam.AddComponent<ColorCorrection>()->saturation = 0.2f;
             cam.AddComponent<Glow>()->threshold = 0.5f;
             cam.AddComponent<RadialBlur>()->blurStrength = 1.0f;
         }, true, Rect(0.1f, 0.2f, 0.7f, 0.6f)},
        {"GlowInAViewportOverAnotherCamera", [](GameObject& cam, Transform&) { cam.AddComponent<Glow>()->blurIterations = 2; },
         true, Rect(0.3f, 0.1f, 0.5f, 0.5f), true},
    };
    return cases;
}

class GlImageEffectTest : public GlRenderFixture, public ::testing::WithParamInterface<EffectCase> {
protected:
    // A checkered wall, a red square moving one step a frame, and a white square bright
    // enough for the threshold effects.
    void BuildScene(const Rect& viewport, bool underlay) {
        // Depth -1 puts this camera before the main one, so its picture is already on the screen
        // around and beneath the smaller viewport when the effects run.
        if (underlay) MakeCamera(Vector3(0, 0.5f, -6), Color(0.3f, 0.3f, 0.1f, 1))->depth = -1;
        camera = MakeCamera(Vector3(0, 0, -5), Color(0.05f, 0.1f, 0.3f, 1));
        camera->rect = viewport;
        auto quad = std::make_shared<Mesh>(Mesh::Quad());
        Object(quad, "Unlit/Texture", Color::white(), Vector3(0, 0, 1), Vector3(6, 4, 1), Checker(32));
        // Only a starting place: Run moves the square before each frame it draws.
        mover = Object(quad, "Unlit/Color", Color(0.9f, 0.1f, 0.1f, 1), Vector3::zero(), Vector3(1, 1, 1))->transform();
        bright = Object(quad, "Unlit/Color", Color::white(), Vector3(1.2f, 0.6f, -0.5f), Vector3(0.8f, 0.8f, 1))->transform();
    }
    // Frames from the effects' fresh start: the red square at the same places each run.
    std::vector<Color32> Run(bool gpu, int frames) {
        std::vector<Color32> last;
        for (int i = 0; i < frames; ++i) {
            // The position depends on the frame number alone: x is -1.5, -1.1 and -0.7 for three
            // frames. Runs of equal length therefore end on the same scene and can be compared
            // pixel by pixel.
            mover->SetPosition(Vector3(-1.5f + 0.4f * static_cast<float>(i), -0.3f, -0.2f));
            // Only the last picture is returned. The earlier frames still matter to an effect that
            // carries something over from frame to frame.
            last = Frame(gpu);
        }
        return last;
    }
    // Turns each effect on the camera off and on again, so that what it kept from the previous run
    // can't leak into the next. Components of other kinds are passed over by the cast.
    void Restart() {
        for (auto& c : camera->gameObject()->components())
            if (auto* e = dynamic_cast<ImageEffect*>(c.get())) {
                e->SetEnabled(false);
                e->SetEnabled(true);
            }
    }

    // Set by BuildScene and not owned here. Run and Restart use them without a null check, so
    // BuildScene has to come first.
    Camera* camera = nullptr;
    Transform* mover = nullptr;
    Transform* bright = nullptr;
};

TEST_P(GlImageEffectTest, GpuPassesMatchTheCpuVersion) {
    const EffectCase& c = GetParam();
    BuildScene(c.viewport, c.underlay);
    // Taken before the effects are added, with the square on the same path, so any later
    // difference from it is the effects' doing.
    const auto plain = Run(false, 3);
    c.add(*camera->gameObject(), *bright);
    // The GPU first, so a history the GPU kept must start again after the restart.
    Run(true, 3);
    Restart();
    const auto cpu = Run(false, 3);
    Restart();
    // Reset after the warm-up run, so the counts below belong to the last three GPU frames alone.
    renderer->ResetStats();
    const auto gpu = Run(true, 3);

    ASSERT_EQ(cpu.size(), gpu.size());
    // The number of pixels that may differ by more than the tolerance. The same number serves the
    // other way round below: an effect has to change more pixels than this to count as having done
    // something.
    const int allowed = static_cast<int>(static_cast<double>(cpu.size()) * kPixelShare);
    const Difference d = Compare(cpu, gpu);
    EXPECT_LE(d.over, allowed) << "worst channel difference " << d.worst;
    // Holds for the cases that leave the picture unchanged too: they must still go through a GPU
    // pass.
    EXPECT_GT(renderer->stats().effectPasses, 0);
    // Chained passes stay on the GPU: one read-back a frame, into the screen's rectangle.
    EXPECT_EQ(renderer->stats().readBacks, 3);
    EXPECT_EQ(log.CountContaining("runs on the CPU"), 0);
    // The effect did something, or the comparison above would prove nothing.
    if (c.changesPicture) EXPECT_GT(Compare(plain, cpu).over, allowed);
    else EXPECT_EQ(gpu, plain);
}

// The case's name becomes part of the test's name, so names must be unique and keep to letters and
// digits.
INSTANTIATE_TEST_SUITE_P(Effects, GlImageEffectTest, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<EffectCase>& info) { return std::string(info.param.name); });

class GlImageEffectPathTest : public GlRenderFixture {};

// An effect without a GLSL version runs its CPU code on the picture read back between GPU
// passes, and says so once.
TEST_F(GlImageEffectPathTest, EffectWithoutGlslVersionRunsOnTheCpuBetweenGpuPasses) {
    Camera* cam = MakeCamera(Vector3(0, 0, -5), Color(0.1f, 0.2f, 0.3f, 1));
    auto quad = std::make_shared<Mesh>(Mesh::Quad());
    Object(quad, "Unlit/Texture", Color::white(), Vector3(0, 0, 1), Vector3(6, 4, 1), Checker(16));
    Object(quad, "Unlit/Color", Color::white(), Vector3(0.5f, 0.5f, 0), Vector3(1, 1, 1));
    // The CPU effect sits between two that have GLSL versions, so the picture has to come down
    // from the GPU and go back up within one frame. Inverted derives from ColorCorrection, whose
    // own GLSL pass must not be used in its place.
    cam->gameObject()->AddComponent<Glow>();
    cam->gameObject()->AddComponent<Inverted>();
    cam->gameObject()->AddComponent<ColorCorrection>()->contrast = 1.5f;
    const auto cpu = Frame(false);
    renderer->ResetStats();
    // A second GPU frame follows so that a message logged every frame would be counted twice
    // below.
    Frame(true);
    const auto gpu = Frame(true);
    const Difference d = Compare(cpu, gpu);
    EXPECT_LE(d.over, static_cast<int>(static_cast<double>(cpu.size()) * kPixelShare)) << "worst " << d.worst;
    EXPECT_EQ(log.CountContaining("Inverted runs on the CPU over the GPU's picture"), 1);
    // Equal to the count above, so neither Glow nor ColorCorrection fell back to the CPU.
    EXPECT_EQ(log.CountContaining("runs on the CPU"), 1);
    EXPECT_GT(renderer->stats().effectPasses, 0);
    // The inverted background: 1 - (0.1, 0.2, 0.3) with more contrast.
    EXPECT_GT(At(gpu, 320, 2, 2).r, At(gpu, 320, 2, 2).b);
}

// A render-texture camera's effects end in the texture's pixels, read back once a frame.
TEST_F(GlImageEffectPathTest, RenderTextureCameraHoldsTheEffectsResult) {
    RenderTexture rt(96, 64, 24);
    Camera* cam = MakeCamera(Vector3(0, 0, -5), Color(0.2f, 0.1f, 0.1f, 1));
    // The camera holds a plain pointer to a local, so rt has to live until the last frame is
    // drawn.
    cam->targetTexture = &rt;
    cam->gameObject()->AddComponent<ColorCorrection>()->saturation = 0.3f;
    cam->gameObject()->AddComponent<Bloom>()->bloomThreshold = 0.3f;
    auto quad = std::make_shared<Mesh>(Mesh::Quad());
    Object(quad, "Unlit/Texture", Color::white(), Vector3(0, 0, 1), Vector3(4, 3, 1), Checker(16));
    Frame(false);
    // A copy, since the GPU frames below write their result into the same texture.
    const auto cpu = rt.pixels();
    renderer->ResetStats();
    Frame(true);
    Frame(true);
    const Difference d = Compare(cpu, rt.pixels());
    EXPECT_LE(d.over, static_cast<int>(static_cast<double>(cpu.size()) * kPixelShare)) << "worst " << d.worst;
    // One for each of the two GPU frames, though two effects are chained.
    EXPECT_EQ(renderer->stats().readBacks, 2);
    // Row 32, column 48 is the middle of the 96 by 64 texture, where the wall stands. If it still
    // had the background colour, two empty pictures could have matched above.
    EXPECT_NE(rt.pixels()[32 * 96 + 48], Color32(Color(0.2f, 0.1f, 0.1f, 1)));
}

} // namespace
