/*
 * Compares each frame's touch or mouse samples with a stored list of fingers and raises events for
 * what changed. Install hooks Update to the start of the frame. Update releases vanished fingers,
 * advances the sampled ones, drops those no longer down, and then looks for a pinch if exactly two
 * remain. The finger list and pinch progress live in one function-local static, while thresholds
 * and events are static members.
 */
#include "engine/gestures/FingerGestures.h"

#include <algorithm>
#include <cmath>

#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/Time.h"

namespace engine {
namespace {

struct State {
    bool installed = false;
    EventToken token;
    std::vector<FingerGestures::Finger> fingers;
    bool pinching = false;
    // 0 means no baseline yet; Update takes one when two fingers are first down together.
    float pinchStartDistance = 0.0f;
    float pinchLastDistance = 0.0f;
};

State& S() {
    static State s;
    return s;
}

struct Sample {
    int id;
    Vector2 pos;
    bool down;
};

// Ended and cancelled touches are returned too, with down false, so that Update can move the
// finger to its final position before releasing it.
std::vector<Sample> ReadInput() {
    std::vector<Sample> out;
    const int n = Input::touchCount();
    for (int i = 0; i < n; ++i) {
        Touch t = Input::GetTouch(i);
        bool ended = t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
        out.push_back({t.fingerId, Vector2(t.position.x, t.position.y), !ended});
    }
    // The frame of the button's release counts as well, giving the mouse one last sample with down
    // false. The mouse is ignored while there are touches.
    if (n == 0 && (Input::GetMouseButton(0) || Input::GetMouseButtonUp(0))) {
        InputVector2 m = Input::mousePosition();
        out.push_back({0, Vector2(m.x, m.y), Input::GetMouseButton(0)});
    }
    return out;
}

// The longer axis wins and a tie goes to the horizontal: (30, -40) is Down, (-20, 20) is Left.
FingerSwipeDirection Classify(Vector2 d) {
    if (Mathf::Abs(d.x) >= Mathf::Abs(d.y)) return d.x >= 0.0f ? FingerSwipeDirection::Right : FingerSwipeDirection::Left;
    return d.y >= 0.0f ? FingerSwipeDirection::Up : FingerSwipeDirection::Down;
}

// Ends a running drag and move first, then reports swipe, up and tap in that order. Distance is
// the straight line from start to end, so a finger that wanders off and returns can still tap.
void Release(FingerGestures::Finger& f) {
    const float now = Time::time();
    if (f.dragging) FingerGestures::OnFingerDragEnd.Raise(f.index, f.position);
    if (f.moving) FingerGestures::OnFingerMoveEnd.Raise(f.index, f.position);
    float held = now - f.startTime;
    Vector2 stroke = f.position - f.startPosition;
    float dist = stroke.magnitude();
    // With the defaults, 120 pixels in 0.3 s gives 400 pixels per second and is a swipe. The held
    // > 0 test must precede the division, as a press and release can share one time value.
    if (dist >= FingerGestures::swipeMinDistance && held <= FingerGestures::swipeMaxDuration && held > 0.0f &&
        dist / held >= FingerGestures::swipeMinVelocity)
        FingerGestures::OnFingerSwipe.Raise(f.index, f.startPosition, Classify(stroke), dist / held);
    FingerGestures::OnFingerUp.Raise(f.index, f.position, held);
    if (dist <= FingerGestures::tapMaxDistance) FingerGestures::OnFingerTap.Raise(f.index, f.position);
    f.down = false;
    f.moving = false;
    f.dragging = false;
}

} // namespace

bool FingerGestures::enabled = true;
float FingerGestures::moveThreshold = 5.0f;
float FingerGestures::dragThreshold = 5.0f;
float FingerGestures::swipeMinDistance = 50.0f;
float FingerGestures::swipeMaxDuration = 0.5f;
float FingerGestures::swipeMinVelocity = 200.0f;
float FingerGestures::pinchMinDistance = 5.0f;
float FingerGestures::tapMaxDistance = 10.0f;

Event<int, Vector2> FingerGestures::OnFingerDown;
Event<int, Vector2, float> FingerGestures::OnFingerUp;
Event<int, Vector2> FingerGestures::OnFingerTap;
Event<int, Vector2> FingerGestures::OnFingerMoveBegin;
Event<int, Vector2> FingerGestures::OnFingerMove;
Event<int, Vector2> FingerGestures::OnFingerMoveEnd;
Event<int, Vector2, Vector2> FingerGestures::OnFingerDragBegin;
Event<int, Vector2, Vector2> FingerGestures::OnFingerDragMove;
Event<int, Vector2> FingerGestures::OnFingerDragEnd;
Event<int, Vector2, FingerSwipeDirection, float> FingerGestures::OnFingerSwipe;
Event<Vector2, Vector2> FingerGestures::OnPinchBegin;
Event<Vector2, Vector2, float> FingerGestures::OnPinchMove;
Event<Vector2, Vector2> FingerGestures::OnPinchEnd;

const std::vector<FingerGestures::Finger>& FingerGestures::fingers() { return S().fingers; }

int FingerGestures::touchCount() {
    return static_cast<int>(std::count_if(S().fingers.begin(), S().fingers.end(), [](const Finger& f) { return f.down; }));
}

void FingerGestures::Install() {
    // A second hook would run Update twice a frame.
    if (S().installed) return;
    S().installed = true;
    S().token = Engine::AddHook(EnginePhase::FrameStart, [] { Update(); });
}

// Fingers are dropped without raising up or end events, and the hook and thresholds stay as they
// are.
void FingerGestures::ResetState() {
    S().fingers.clear();
    S().pinching = false;
    enabled = true;
}

void FingerGestures::Update() {
    if (!enabled) return;
    auto samples = ReadInput();
    auto& fingers = S().fingers;
    // Fingers that vanished are released where they were last seen.
    for (auto& f : fingers) {
        bool seen = std::any_of(samples.begin(), samples.end(), [&](const Sample& s) { return s.id == f.index; });
        // Only fingers without a sample are released here. One whose sample says it was lifted is
        // released in the next loop, after its position is updated.
        if (f.down && !seen) Release(f);
    }
    for (const Sample& s : samples) {
        auto it = std::find_if(fingers.begin(), fingers.end(), [&](const Finger& f) { return f.index == s.id; });
        if (it == fingers.end()) {
            // A touch that ends before it was tracked has no down event to match, so it is
            // skipped.
            if (!s.down) continue;
            fingers.push_back(Finger{});
            it = fingers.end() - 1;
            it->index = s.id;
        }
        Finger& f = *it;
        if (!f.down && s.down) {
            f.down = true;
            f.position = f.previous = f.startPosition = s.pos;
            f.startTime = Time::time();
            OnFingerDown.Raise(f.index, f.position);
            continue;
        }
        if (!f.down) continue;
        f.previous = f.position;
        f.position = s.pos;
        Vector2 delta = f.position - f.previous;
        // Measured from where the finger went down, so slow movement adds up: at 2 pixels a frame
        // in a straight line, the default threshold of 5 is passed on the third frame.
        if (!f.moving && f.distanceMoved() > moveThreshold) {
            f.moving = true;
            OnFingerMoveBegin.Raise(f.index, f.previous);
        }
        if (f.moving && (delta.x != 0.0f || delta.y != 0.0f)) OnFingerMove.Raise(f.index, f.position);
        // The frame that begins a drag raises no drag move; those start with the next change of
        // position.
        if (!f.dragging && f.distanceMoved() > dragThreshold) {
            f.dragging = true;
            OnFingerDragBegin.Raise(f.index, f.position, f.startPosition);
        } else if (f.dragging && (delta.x != 0.0f || delta.y != 0.0f)) {
            OnFingerDragMove.Raise(f.index, f.position, delta);
        }
        if (!s.down) Release(f);
    }
    // Erased only after the loops, because they hold references into the vector. The pinch check
    // below then counts only fingers still down.
    std::erase_if(fingers, [](const Finger& f) { return !f.down; });

    // Two fingers: pinches.
    if (fingers.size() == 2) {
        float d = Vector2::Distance(fingers[0].position, fingers[1].position);
        if (!S().pinching) {
            // The threshold is measured from this first distance. Starting at 100 with the default
            // of 5, a distance of 106 begins the pinch, and 110 on the next frame reports a change
            // of 4.
            if (S().pinchStartDistance <= 0.0f) S().pinchStartDistance = d;
            if (Mathf::Abs(d - S().pinchStartDistance) > pinchMinDistance) {
                S().pinching = true;
                S().pinchLastDistance = d;
                OnPinchBegin.Raise(fingers[0].position, fingers[1].position);
            }
        } else if (d != S().pinchLastDistance) {
            OnPinchMove.Raise(fingers[0].position, fingers[1].position, d - S().pinchLastDistance);
            S().pinchLastDistance = d;
        }
    } else {
        if (S().pinching) {
            // The pair may already be broken up, so the first remaining finger stands for both
            // positions, or a default Vector2 when none is left.
            Vector2 a = fingers.empty() ? Vector2() : fingers[0].position;
            OnPinchEnd.Raise(a, a);
        }
        S().pinching = false;
        S().pinchStartDistance = 0.0f;
    }
}

} // namespace engine
