#pragma once
// An event camera of the toolkit, on an object with a Camera. The first enabled one (by
// camera depth, highest first) reads the mouse, touches and keys each frame, raycasts
// touches against UI boxes and box colliders of its event layers (highest widget depth wins, boxes clipped
// out of their panel are not hit) and sends "OnHover", "OnPress", "OnSelect", "OnClick",
// "OnDoubleClick", "OnDrag", "OnDrop", "OnScroll", "OnInput" and "OnKey" to the objects
// hit. With every event camera disabled nothing is delivered.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/KeyCode.h"
#include "engine/Ray.h"

namespace engine {

class Camera;
class UIBoxCollider;

struct UIHit {
    GameObject* gameObject = nullptr;
    UIBoxCollider* collider = nullptr;
    Vector3 point;
    float distance = 0.0f;
    int depth = 0;
};

class UICamera : public Behaviour {
public:
    enum class ClickNotification { None, Always, BasedOnDelta };

    struct MouseOrTouch {
        Vector2 pos, lastPos, delta, totalDelta;
        Ref<GameObject> current, pressed, dragged;
        float clickTime = -10.0f;
        ClickNotification clickNotification = ClickNotification::Always;
        bool touchBegan = true, pressStarted = false, dragStarted = false;
    };

    UICamera();
    UICamera(const UICamera& other);
    ~UICamera() override;

    int eventReceiverMask = -1;
    bool useMouse = true;
    bool useTouch = true;
    bool allowMultiTouch = true;
    bool useKeyboard = true;
    bool stickyPress = true;
    bool clipRaycasts = true;
    float mouseDragThreshold = 4.0f;
    float mouseClickThreshold = 10.0f;
    float touchDragThreshold = 40.0f;
    float touchClickThreshold = 40.0f;
    float rangeDistance = -1.0f;
    std::string scrollAxisName = "Mouse ScrollWheel";

    Camera* cachedCamera() const;
    bool handlesEvents() const { return eventHandler() == this; }

    // Where the last touch or click was, in screen pixels; the camera and touch of the
    // event being sent.
    static Vector2 lastTouchPosition;
    static UIHit lastHit;
    static int currentTouchID;
    static MouseOrTouch* currentTouch;
    static UICamera* current;
    static Camera* currentCamera;
    static bool isDragging;
    // Gets every event no object took (touches on nothing).
    static Ref<GameObject> fallThrough;
    // Gets a copy of every event.
    static Ref<GameObject> genericEventHandler;

    static GameObject* hoveredObject();
    static GameObject* selectedObject();
    // Sends "OnSelect"(false) to the old one and "OnSelect"(true) to the new one.
    static void SetSelectedObject(GameObject* go);
    // The selected object takes typed text: a toolkit field, or an object the game's text-field
    // test accepts (keys typed there are its own, not the key navigation's).
    static bool inputHasFocus();
    static void SetTextFieldTest(std::function<bool(const GameObject*)> test);
    static bool IsPressed(GameObject* go);
    static int touchCount();

    // The topmost UI box under a screen point, over all enabled event cameras.
    static bool Raycast(Vector2 screenPos, UIHit& hit);
    static UICamera* FindCameraForLayer(int layer);
    // Enabled event cameras, highest camera depth first.
    static std::vector<UICamera*> eventCameras();
    static void CollectEventCameras(std::vector<UICamera*>& out);   // the same into a reused buffer
    static UICamera* eventHandler();
    // Sends a named message to go (and to the generic handler), no receiver required.
    static void Notify(GameObject* go, const std::string& name, const Value& arg = {});
    // Extra hit sources (physics colliders): hits along the ray within the layer mask.
    using ExtraRaycast = std::function<void(const Ray& ray, int layerMask, float maxDistance, std::vector<UIHit>& hits)>;
    static void SetExtraRaycast(ExtraRaycast fn);
    // Widget depth used to order hits: the highest depth of the widgets on go (else below it).
    static int CalculateRaycastDepth(GameObject* go);

    static void ResetState();

protected:
    void OnCreate() override;
    void OnDestroyed() override;
    void OnFrame() override;

private:
    void ProcessMouse();
    void ProcessTouches();
    void ProcessKeyboard();
    void ProcessTouch(bool pressed, bool unpressed);
};

} // namespace engine
