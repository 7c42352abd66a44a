#pragma once
// Touch gestures over the engine's touches (or the left mouse button as finger 0 when no
// finger is down): each frame, per finger, down / up / tap, move begin / move / move end,
// drag begin / move / end, and swipes when a quick stroke ends; with two fingers, pinches.
// Positions are screen pixels from the bottom-left.
#include <vector>

#include "engine/Event.h"
#include "engine/Vector2.h"

namespace engine {

enum class FingerSwipeDirection { None, Right, Left, Up, Down };

class FingerGestures {
public:
    struct Finger {
        int index = -1;
        bool down = false;
        Vector2 position, previous, startPosition;
        float startTime = 0.0f;
        bool moving = false, dragging = false;
        float distanceMoved() const { return Vector2::Distance(position, startPosition); }
    };

    // Running (the engine runs it unless switched off).
    static bool enabled;
    static bool IsRunning() { return enabled; }

    static float moveThreshold;        // pixels before a finger counts as moving
    static float dragThreshold;        // pixels before a drag begins
    static float swipeMinDistance;     // pixels
    static float swipeMaxDuration;     // seconds
    static float swipeMinVelocity;     // pixels per second
    static float pinchMinDistance;     // change of the fingers' distance before a pinch begins
    static float tapMaxDistance;       // a finger lifted within this distance of where it went down taps

    static Event<int, Vector2> OnFingerDown;
    static Event<int, Vector2, float> OnFingerUp;          // with the time it was held
    static Event<int, Vector2> OnFingerTap;
    static Event<int, Vector2> OnFingerMoveBegin;
    static Event<int, Vector2> OnFingerMove;
    static Event<int, Vector2> OnFingerMoveEnd;
    static Event<int, Vector2, Vector2> OnFingerDragBegin;  // position, where the finger went down
    static Event<int, Vector2, Vector2> OnFingerDragMove;   // position, movement this frame
    static Event<int, Vector2> OnFingerDragEnd;
    static Event<int, Vector2, FingerSwipeDirection, float> OnFingerSwipe;   // start, direction, velocity
    static Event<Vector2, Vector2> OnPinchBegin;
    static Event<Vector2, Vector2, float> OnPinchMove;      // change of the fingers' distance this frame
    static Event<Vector2, Vector2> OnPinchEnd;

    static const std::vector<Finger>& fingers();
    static int touchCount();
    static void Update();
    static void Install();
    static void ResetState();
};

} // namespace engine
