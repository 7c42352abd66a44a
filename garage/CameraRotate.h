#pragma once
// The garage's camera rig: turns slowly around the car by itself, turns and rises with a finger
// drag, and carries the garage interface: EnableGUI / DisableGUI, a tap on empty space toggles
// it, and the shop popups open over it one at a time.
#include <array>
#include <string>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Ref.h"
#include "engine/Vector2.h"

namespace engine {
class Animation;
class AnimationState;
class DepthOfField;
class UILabel;
class UITable;
}
class DrawFocuseArea;
class ToggleUnlockButton;
class scrollerNextButton;

class CameraRotate : public engine::Behaviour {
public:
    CameraRotate();

    static engine::Ref<CameraRotate> instance;

    float rotateSpeed = 0.1f;           // degrees per second at most
    float timeToResumeMove = 1.0f;
    engine::Ref<engine::GameObject> guiObject;    // the garage interface root
    engine::Ref<engine::GameObject> newsObject;   // optional
    std::string numberPlateGUI = "/UI Root (2D)(Number plates)";
    engine::Ref<engine::GameObject> numberPlateObj, nosObj, smokeObj, avatarObj;   // popup slots
    engine::Ref<engine::GameObject> effectObj;
    engine::Ref<ToggleUnlockButton> UnlockButton;
    engine::Ref<DrawFocuseArea> focuserObject;
    float rspeed = 0.0f;
    float pauseMoveTime = 0.0f;
    engine::Ref<engine::GameObject> cameraObject;
    engine::Ref<engine::DepthOfField> cameraDOFS;
    engine::Ref<scrollerNextButton> selectNextCar, selectPrevCar;
    engine::Ref<engine::UILabel> carNameLabel;
    engine::Ref<engine::GameObject> liveryGui;
    engine::Ref<engine::UITable> liveryGuiOffset;
    engine::Ref<engine::Animation> upDownAnimation;
    engine::AnimationState* animstate = nullptr;
    bool inputEnabled = false;          // the interface is shown
    float inOutAlphaTime = 0.5f;
    std::vector<engine::Ref<scrollerNextButton>> snbs;
    std::array<engine::Vector2, 10> lastFingersPos{};
    bool rotatingCamera = false;
    engine::Vector2 currentFingerPos;
    bool enableFingerUp = true;
    float DisableRotating = 0.0f;       // seconds during which drags do not orbit
    float DisableAutoRotate = 0.0f;
    float CarChangeTime = 0.0f;         // real seconds of the last car change; nothing sets it

    void EnableGUI();
    // Hides the interface, or closes the popup open over it.
    void DisableGUI();
    void ShowArrow();
    void HideArrow();
    void showHidWidgets(bool inOut);
    void DisableCollider() {}
    void EnableCollider() {}
    void MoveHeightTo(float height);
    void ClampCurrentHeight();
    float Height() const;   // the normalised time of "UpDownCamera"

    // Popups by message name.
    void ShowNumberPlateGUI();
    void ShowBuyNosGUI();
    void ShowBuyGemGUI();
    void ShowBuyCoinGUI();
    void ShowBuySmokeGUI();
    void ShowBuyEffectGUI();
    void ShowBuyAvatarGUI();
    void ShowBuyCurrencyGUI(const std::string& openTab);
    void OnNosBuyStarterPack();
    void OnNosBuyProPack();
    void OnNosBuyJumboPack();
    void OnNosBuyMegaPack();

    // Finger callbacks, screen pixels.
    void OnFingerDown(int finger, engine::Vector2 position);
    void OnFingerUp(int finger, engine::Vector2 position);
    void OnFingerMoveBegin(int finger, engine::Vector2 position);
    void OnFingerMove(int finger, engine::Vector2 position);
    void OnFingerMoveEnd(int finger, engine::Vector2 position);
    void RegisterInput() { moveInput_ = true; }
    void UnregisterInput() { moveInput_ = false; }
    // A screen point over one of the interface's widgets.
    static bool checkIfInterface(engine::Vector2 point);
    bool AnyPopupSlot() const;

    template <class T>
    static T* getSelected();

    void RemapReferences(const engine::ReferenceMap& map) override;

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnActivated() override;
    void OnDeactivated() override;
    void OnDestroyed() override;
    void OnFrame() override;

private:
    void ReadKeys();
    void ReadFingers();
    void AutoRotate(float dt);
    void Turn(float degrees);
    void SetHeight(float t);
    float LowerBound() const;
    const std::vector<engine::Ref<scrollerNextButton>>& Arrows();
    void FadeArrows(bool in);
    void CloseSlots();
    void PlayNews(float speed, float time);
    // The shared steps of a popup: toggle test, interface hidden, lock test. False: stop.
    bool BeginPopup(bool toggleTest, bool needsUnlockedCar);
    engine::GameObject* OpenPopup(const std::string& screen, engine::Ref<engine::GameObject>& slot, const std::string& path);
    void EndPopup();
    void FillBalance(engine::GameObject* popup, const std::string& label, const char* total, const char* consumed);

    bool moveInput_ = false;
    bool fingersInput_ = false;
    bool arrowsLooked_ = false;
    bool mouseDown_ = false;
    bool downOnInterface_ = false;
    bool mouseMoving_ = false;
    engine::Vector2 mouseLast_;
};

#include "profile/RewardsChecker.h"
#include "ui/UIGridSelected.h"

template <class T>
T* CameraRotate::getSelected() {
    RewardsChecker* checker = RewardsChecker::instance.get();
    UIGridSelected* grid = checker ? checker->carsGrid.get() : nullptr;
    engine::GameObject* item = grid ? grid->Selected() : nullptr;
    return item ? item->GetComponent<T>() : nullptr;
}
