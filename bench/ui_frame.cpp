// One frame of a UI screen of 500 widgets: 200 sprites, 200 TrueType labels and a scroll
// view of 100 rows, with some sprites moving, some labels changing text and the view
// scrolling each frame. "Update" runs the frame with drawing off (behaviours, tweens and
// geometry rebuilds); "UpdateAndDraw" also draws the screen into the 1280 x 720 screen
// buffer with the CPU renderer.
//
// The garage as the game builds it ("MainmenuGarage" with its interface, its servers on a
// closed loopback port): a whole frame drawn at 1280 x 720 by the CPU renderer, the same
// with only the interface's camera drawing, and the update alone with the mouse moving over
// the buttons; each with the heap allocations per frame after the warm-up.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "common/BenchStage.h"
#include "content/Content.h"
#include "content/GarageInterface.h"
#include "core/ConfigFile.h"
#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/SceneManager.h"
#include "engine/render/RenderBackend.h"
#include "engine/ui/UIKeyNavigation.h"
#include "support/AllocationProbe.h"
#include "engine/GameObject.h"
#include "engine/Screen.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Font.h"
#include "engine/ui/UIAtlas.h"
#include "engine/ui/UICamera.h"
#include "engine/ui/UIDraggablePanel.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UIPanel.h"
#include "engine/ui/UIRoot.h"
#include "engine/ui/UISprite.h"
#include "engine/ui/UIWidget.h"

namespace {

using namespace engine;

constexpr int kLayer = 5;

// Puts the object on kLayer, the layer in the mask of the Screen500 camera; on another layer its
// widget would not be drawn. Position and scale are set after the parenting, so they count in the
// parent's space.
GameObject* Child(GameObject* parent, const std::string& name, Vector3 pos, Vector3 scale) {
    auto* go = GameObject::Create(name);
    go->SetLayer(kLayer);
    go->transform()->SetParent(parent->transform(), false);
    go->transform()->SetLocalPosition(pos);
    go->transform()->SetLocalScale(scale);
    return go;
}

// Builds the atlas in memory, so the benchmark needs no image file. The sprites and the rows share
// it, and with it one material and one texture.
std::shared_ptr<UIAtlas> MakeAtlas() {
    auto tex = std::make_shared<Texture2D>(256, 256);
    std::vector<Color32> px(256 * 256);
    // A gradient with x in red and y in green, opaque throughout. The pixel at x = 3, y = 2 goes
    // to index 2 * 256 + 3 = 515 and gets (3, 2, 160). The casts lose nothing because x and y end
    // at 255.
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x)
            px[static_cast<std::size_t>(y) * 256 + x] = Color32(static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y), 160, 255);
    tex->SetPixels32(px);
    auto atlas = std::make_shared<UIAtlas>();
    atlas->spriteMaterial = std::make_shared<Material>(Shader::Find("Unlit/Transparent Colored"));
    atlas->spriteMaterial->SetMainTexture(tex);
    atlas->spriteList.push_back({"icon", Rect(0, 0, 64, 64), Rect(0, 0, 64, 64)});
    // The second rectangle is the inner part of a sliced sprite and leaves a border of 8 px on all
    // four sides: 72 - 64 = 8 on the left, 64 + 64 - (72 + 48) = 8 on the right. "icon" has equal
    // rectangles and so no border.
    atlas->spriteList.push_back({"row", Rect(64, 0, 64, 32), Rect(72, 8, 48, 16)});
    return atlas;
}

// Owns one engine session for the length of a benchmark call. The raw pointers refer to components
// inside that session and are unusable once the destructor has shut the engine down. The library
// may call a benchmark function several times while it looks for an iteration count, and each call
// builds the screen anew.
struct Screen500 {
    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
    std::vector<UISprite*> sprites;
    std::vector<UILabel*> labels;
    UIDraggablePanel* view = nullptr;
    int frame = 0;

    Screen500() {
        Screen::SetSize(1280, 720);
        // The engine runs on a manual clock, so a frame is 1/60 s long however long it takes to
        // compute, and runs do the same work on slow and fast machines.
        Engine::Init(clock);
        auto atlas = MakeAtlas();
        auto font = Font::Load(Font::DefaultPath(), 18);
        auto* root = GameObject::Create("UI Root");
        root->SetLayer(kLayer);
        root->AddComponent<UIRoot>();
        root->AddComponent<UIPanel>();
        auto* cam = Child(root, "Camera", {0, 0, 0}, {1, 1, 1})->AddComponent<Camera>();
        cam->orthographic = true;
        cam->orthographicSize = 1.0f;
        // The widgets sit at z = 0, inside the range of -10 to 10, although the camera stands at z
        // = 0 too.
        cam->nearClipPlane = -10.0f;
        cam->farClipPlane = 10.0f;
        cam->cullingMask = 1 << kLayer;
        cam->clearFlags = CameraClearFlags::SolidColor;
        cam->gameObject()->AddComponent<UICamera>();
        // Twenty columns and ten rows, 40 apart: x runs from -600 to 160 and y from 330 to -30.
        // Sprite 25 is in column 5 of row 1, at (-400, 290).
        for (int i = 0; i < 200; ++i) {
            auto* s = Child(root, "Sprite" + std::to_string(i), {-600.0f + (i % 20) * 40.0f, 330.0f - (i / 20) * 40.0f, 0},
                            {36, 36, 1})->AddComponent<UISprite>();
            s->SetAtlas(atlas);
            s->SetSpriteName("icon");
            s->SetDepth(1);
            sprites.push_back(s);
        }
        // Ten columns and twenty rows below the sprites, from y = -60 down to -326. The 14 units
        // between rows are less than the label scale of 18.
        for (int i = 0; i < 200; ++i) {
            auto* l = Child(root, "Label" + std::to_string(i), {-560.0f + (i % 10) * 110.0f, -60.0f - (i / 10) * 14.0f, 0},
                            {18, 18, 1})->AddComponent<UILabel>();
            l->SetTrueTypeFont(font);
            l->SetText("Score " + std::to_string(i * 37));
            l->SetDepth(2);
            labels.push_back(l);
        }
        auto* viewGo = Child(root, "ScrollView", {450, 0, 0}, {1, 1, 1});
        auto* panel = viewGo->AddComponent<UIPanel>();
        panel->clipping = UIPanel::Clipping::SoftClip;
        // The region is centred on the view's own origin and is 300 wide and 600 high, so it
        // reaches from y = -300 to 300 in the view's space.
        panel->clipRange = Vector4(0, 0, 300, 600);
        panel->clipSoftness = Vector2(4, 4);
        view = viewGo->AddComponent<UIDraggablePanel>();
        // The rows go from y = 280 down to 280 - 99 * 34 = -3086. Before any scrolling rows 0 to
        // 17 touch the clip region (row 17 is centred at -298); the others lie below it but still
        // exist as widgets.
        for (int i = 0; i < 100; ++i) {
            auto* row = Child(viewGo, "Row" + std::to_string(i), {0, 280.0f - i * 34.0f, 0}, {280, 32, 1})->AddComponent<UISlicedSprite>();
            row->SetAtlas(atlas);
            row->SetSpriteName("row");
            row->SetDepth(3);
        }
        // Two frames run here so that the first building of the whole screen stays out of the
        // timed loop.
        Step();
        Step();
    }
    ~Screen500() { Engine::Shutdown(); }

    // Makes the changes first and runs the engine frame last, so the frame has to deal with them
    // at once. The window of changed objects moves on with the frame number, which spreads the
    // changes over the whole screen.
    void Step() {
        ++frame;
        // Some of the screen changes each frame.
        for (int i = 0; i < 50; ++i) {
            // Fifty neighbouring sprites, starting 7 further on each frame: frame 30 starts at 210
            // % 200 = 10 and moves sprites 10 to 59. Odd frames move up and even ones down. Over
            // 200 frames a sprite gets 25 moves each way, so the layout does not drift.
            Transform* t = sprites[(frame * 7 + i) % sprites.size()]->transform();
            Vector3 p = t->localPosition();
            p.y += (frame & 1) ? 1.0f : -1.0f;
            t->SetLocalPosition(p);
        }
        // The number contains the frame, so a label gets a new text when its turn comes; an
        // unchanged text might cost no rebuild.
        for (int i = 0; i < 20; ++i) labels[(frame * 3 + i) % labels.size()]->SetText("Score " + std::to_string(frame + i));
        // Thirty moves of 2 one way, then thirty back: the requested moves add up to zero over 60
        // frames, which keeps the view near its start in a long run.
        view->MoveRelative(Vector3(0, (frame % 60) < 30 ? 2.0f : -2.0f, 0));
        clock->Advance(1.0 / 60.0);
        Engine::Step();
    }
};

void BM_UiUpdate(benchmark::State& state) {
    Screen500 screen;
    // Set after the constructor, so it governs the timed frames but not the two setup frames.
    RenderSystem::SetEnabled(false);
    for (auto _ : state) screen.Step();
    state.counters["widgets"] = static_cast<double>(UIWidget::All().size());
}
BENCHMARK(BM_UiUpdate)->Unit(benchmark::kMillisecond);

void BM_UiUpdateAndDraw(benchmark::State& state) {
    Screen500 screen;
    // The switch is static and the update benchmark turns it off, so it is turned on explicitly
    // here.
    RenderSystem::SetEnabled(true);
    for (auto _ : state) screen.Step();
    state.counters["widgets"] = static_cast<double>(UIWidget::All().size());
}
BENCHMARK(BM_UiUpdateAndDraw)->Unit(benchmark::kMillisecond);

// ---- the garage

constexpr int kGarageWarmUpFrames = 240;

// Owns an engine session with the real garage scene loaded. ModePage builds on it, and RunGarage
// drives either of them through Step.
struct Garage {
    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
    std::vector<Vector2> buttons;   // centres of the interface's pressables, screen pixels
    int frame = 0;

    Garage() {
        Screen::SetSize(1280, 720);
        Engine::Init(clock);
        RenderBackend::SetCurrent(nullptr);
        // Must come before the scene is loaded, so that the interface does not start with the
        // configured servers.
        bench_common::PointServersNowhere();
        content::RegisterAll();
        SceneManager::LoadScene("MainmenuGarage");
        for (int i = 0; i < kGarageWarmUpFrames; ++i) Step(false);
        // Looked up after the warm-up, when the interface has had time to take its place. A name
        // that is not found, or has no screen rectangle, is left out, so buttons can be shorter
        // than this list or even empty.
        for (const char* name : {"PreviousCarButton", "NextCarButton", "SinglePlayerButton", "QuickPlayButton",
                                 "SoccerPlayButton", "FreePlayButton", "LeaderboardButton", "ReplaysButton",
                                 "CompetitionButton"}) {
            Rect r;
            if (GameObject* go = GameObject::Find(name); go && UIKeyNavigation::ScreenRect(go, r))
                buttons.emplace_back(r.x + r.width * 0.5f, r.y + r.height * 0.5f);
        }
    }
    ~Garage() {
        Engine::Shutdown();
        // Reads the server settings again, so the redirection made in the constructor does not
        // outlive this object.
        ConfigFile::ReloadServerSettings();
    }

    // One frame; with hover the mouse glides between the buttons, over each for a few frames.
    void Step(bool hover) {
        ++frame;
        // With no buttons the mouse stays where it is; the check also prevents a modulo by zero
        // below.
        if (hover && !buttons.empty()) {
            // A leg from one button to the next takes 8 frames and the list wraps around. With
            // nine buttons, frame 244 gives 244 / 8 = 30, so it goes from button 30 % 9 = 3 to
            // button 4, and t = 4 / 8 puts the mouse halfway.
            const Vector2 a = buttons[static_cast<std::size_t>(frame / 8) % buttons.size()];
            const Vector2 b = buttons[static_cast<std::size_t>(frame / 8 + 1) % buttons.size()];
            const float t = static_cast<float>(frame % 8) / 8.0f;
            Input::SetMousePosition(a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t);
        }
        // The mouse is placed before the frame runs, so this frame already handles the new
        // position.
        clock->Advance(1.0 / 60.0);
        Engine::Step();
    }
};

// Times frames of a garage that is already built and warm. The caller sets the drawing switch and
// the cameras beforehand, so their cost is not counted.
void RunGarage(benchmark::State& state, Garage& garage, bool hover) {
    long long frames = 0;
    const long long before = AllocationProbe::TotalAllocations();
    for (auto _ : state) {
        garage.Step(hover);
        ++frames;
    }
    // Allocations are averaged over the timed frames themselves. The fallback to 1 avoids a
    // division by zero if the loop never ran.
    state.counters["allocs_per_frame"] =
        static_cast<double>(AllocationProbe::TotalAllocations() - before) / static_cast<double>(frames ? frames : 1);
    state.counters["widgets"] = static_cast<double>(UIWidget::All().size());
}

void BM_GarageFrameCpu1280(benchmark::State& state) {
    Garage garage;
    RenderSystem::SetEnabled(true);
    RunGarage(state, garage, false);
}
BENCHMARK(BM_GarageFrameCpu1280)->Unit(benchmark::kMillisecond);

// Cameras are switched off after the warm-up and by an exact match of the mask: one that draws the
// interface layer together with others is switched off as well. The objects stay in the scene, so
// their updates remain in the measured time.
void BM_GarageInterfaceDrawCpu1280(benchmark::State& state) {
    Garage garage;
    RenderSystem::SetEnabled(true);
    // Only the interface's camera draws, "GuiCamera" on the interface's own layer (the garage
    // set, the car and the screens' camera are off).
    for (Camera* camera : Camera::allCameras())
        if (camera->cullingMask != (1 << content::kGarageGuiLayer)) camera->SetEnabled(false);
    RunGarage(state, garage, false);
}
BENCHMARK(BM_GarageInterfaceDrawCpu1280)->Unit(benchmark::kMillisecond);

void BM_GarageUiUpdateMouseOverButtons(benchmark::State& state) {
    Garage garage;
    RenderSystem::SetEnabled(false);
    RunGarage(state, garage, true);
    // Tells how many targets the mouse visited; at 0 the run measured an update with a still
    // mouse.
    state.counters["buttons"] = static_cast<double>(garage.buttons.size());
}
BENCHMARK(BM_GarageUiUpdateMouseOverButtons)->Unit(benchmark::kMillisecond);

// ---- the mode page, opened from the garage's Single player entry by a click

struct ModePage : Garage {
    // The base constructor has finished the warm-up by now, so the entry is searched for in a
    // settled garage. If it is missing, no click happens and the scan below takes whatever can be
    // navigated at that point.
    ModePage() {
        Rect r;
        GameObject* entry = GameObject::Find("SinglePlayerButton");
        if (entry && UIKeyNavigation::ScreenRect(entry, r)) {
            Input::SetMousePosition(r.x + r.width * 0.5f, r.y + r.height * 0.5f);
            // The press is held for one whole frame and the release is seen by the first frame of
            // the loop below. Setting both before a single frame would leave the engine with no
            // pressed state to see.
            Input::SetMouseButton(0, true);
            Step(false);
            Input::SetMouseButton(0, false);
        }
        // One second of frames for the page to open before its items are measured.
        for (int i = 0; i < 60; ++i) Step(false);
        // The base class filled the list with garage buttons; the mouse must now glide over the
        // items of this page instead.
        buttons.clear();
        for (UIKeyNavigation* nav : FindObjectsOfType<UIKeyNavigation>())
            if (UIKeyNavigation::IsNavigable(nav->gameObject()) && UIKeyNavigation::ScreenRect(nav->gameObject(), r))
                buttons.emplace_back(r.x + r.width * 0.5f, r.y + r.height * 0.5f);
    }
};

void BM_ModePageFrameCpu1280(benchmark::State& state) {
    ModePage page;
    RenderSystem::SetEnabled(true);
    RunGarage(state, page, false);
    state.counters["buttons"] = static_cast<double>(page.buttons.size());
}
BENCHMARK(BM_ModePageFrameCpu1280)->Unit(benchmark::kMillisecond);

// Passing the page as a Garage is enough, because Step reads the buttons list that ModePage has
// replaced.
void BM_ModePageUiUpdateMouseOverItems(benchmark::State& state) {
    ModePage page;
    RenderSystem::SetEnabled(false);
    RunGarage(state, page, true);
    state.counters["buttons"] = static_cast<double>(page.buttons.size());
}
BENCHMARK(BM_ModePageUiUpdateMouseOverItems)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
