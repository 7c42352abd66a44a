/*
 * Builds small canvas scenes, feeds scripted mouse and touch input through engine frames, and
 * reads back the drawn screen. The Add helpers rest on AddRect, which falls back to the fixture's
 * canvas as parent, so MakeScreen has to come first; SetUp sees to that. Input helpers set a state
 * and then run a frame, since the engine notices a change only when it is stepped.
 */
#include "support/CanvasFixture.h"

#include <algorithm>

#include "engine/Behaviour.h"
#include "engine/Input.h"
#include "engine/Routine.h"
#include "engine/Screen.h"
#include "engine/Transform.h"
#include "engine/canvas/Canvas.h"
#include "engine/canvas/CanvasImage.h"
#include "engine/canvas/EventSystem.h"
#include "engine/canvas/RectTransform.h"
#include "engine/render/ScreenCapture.h"
#include "engine/render/Texture2D.h"

using namespace engine;

namespace {

// Carries the coroutine that takes the screenshot; the result stays in shot until Capture collects
// it.
class EndOfFrameShot : public Behaviour {
public:
    std::shared_ptr<Texture2D> shot;
    Routine Take() {
        // Before the end of the frame the picture may still be incomplete.
        co_await WaitForEndOfFrame();
        shot = ScreenCapture::CaptureScreenshotAsTexture();
    }
};

} // namespace

void CanvasFixture::SetUp() {
    EngineFixture::SetUp();
    MakeScreen(800, 600);
}

void CanvasFixture::MakeScreen(int width, int height) {
    Screen::SetSize(width, height);
    // Existing objects are kept, so a repeated call changes the screen size without adding a
    // second canvas or event system.
    if (!canvas) canvas = AddCanvas(0);
    if (!events) events = GameObject::Create("EventSystem")->AddComponent<EventSystem>();
}

Canvas* CanvasFixture::AddCanvas(int sortingOrder) {
    auto* c = GameObject::Create("Canvas")->AddComponent<Canvas>();
    c->sortingOrder = sortingOrder;
    return c;
}

RectTransform* CanvasFixture::AddRect(const std::string& name, Vector2 size, Vector2 pos, GameObject* parent) {
    auto* go = GameObject::Create(name);
    // With false the local values are kept as they are, instead of being recalculated to hold the
    // world position.
    go->transform()->SetParent((parent ? parent : canvas->gameObject())->transform(), false);
    auto* rt = go->AddComponent<RectTransform>();
    rt->sizeDelta = size;
    rt->anchoredPosition = pos;
    return rt;
}

RectTransform* CanvasFixture::AddStretched(const std::string& name, float inset, GameObject* parent) {
    // With the anchors at the parent's corners, sizeDelta is the difference from the parent's
    // size. An inset of 10 gives -20, so under an 800 x 600 parent the rect becomes 780 x 580.
    auto* rt = AddRect(name, Vector2(-2.0f * inset, -2.0f * inset), {}, parent);
    rt->anchorMin = Vector2(0.0f, 0.0f);
    rt->anchorMax = Vector2(1.0f, 1.0f);
    return rt;
}

CanvasImage* CanvasFixture::AddImage(const std::string& name, Vector2 size, Vector2 pos, Color color, GameObject* parent) {
    auto* rt = AddRect(name, size, pos, parent);
    auto* img = rt->gameObject()->AddComponent<CanvasImage>();
    img->color = color;
    return img;
}

void CanvasFixture::Tap(float x, float y) { PressRelease({x, y}, {x, y}); }

// Two frames, one with the button down and one with it up. Different points script a drag or a
// release outside the pressed object.
void CanvasFixture::PressRelease(Vector2 press, Vector2 release) {
    Input::SetMousePosition(press.x, press.y);
    Input::SetMouseButton(0, true);
    RunFrames(1);
    Input::SetMousePosition(release.x, release.y);
    Input::SetMouseButton(0, false);
    RunFrames(1);
}

// Takes three frames: began, ended, and one with no touches, so that the ended touch is not still
// present for whatever the test does next.
void CanvasFixture::TouchTap(float x, float y, int finger) {
    Touch t;
    t.fingerId = finger;
    t.position = {x, y};
    t.tapCount = 1;
    t.phase = TouchPhase::Began;
    Input::SetTouches({t});
    RunFrames(1);
    t.phase = TouchPhase::Ended;
    Input::SetTouches({t});
    RunFrames(1);
    Input::SetTouches({});
    RunFrames(1);
}

std::shared_ptr<Texture2D> CanvasFixture::Capture() {
    auto* go = GameObject::Create("Shot");
    auto* taker = go->AddComponent<EndOfFrameShot>();
    // The routine has to be started before the frame whose end it waits for.
    taker->StartRoutine(taker->Take());
    RunFrames(1);
    // The shared pointer is copied out first, because destroying the object takes the component
    // and its member with it.
    auto shot = taker->shot;
    DestroyImmediate(go);
    return shot;
}

Color32 CanvasFixture::Pixel(const Texture2D& shot, int x, int y) { return shot.PixelAt(x, y); }

// Takes the extremes over all corners, so a rotated rect yields its upright bounding box: corners
// (0,1), (1,0), (2,1), (1,2) give (0,0) to (2,2).
Rect CanvasFixture::WorldRect(const RectTransform* rect) {
    const auto c = rect->GetWorldCorners();
    float x0 = c[0].x, y0 = c[0].y, x1 = c[0].x, y1 = c[0].y;
    for (const auto& p : c) {
        x0 = std::min(x0, p.x); y0 = std::min(y0, p.y); x1 = std::max(x1, p.x); y1 = std::max(y1, p.y);
    }
    return Rect::MinMaxRect(x0, y0, x1, y1);
}
