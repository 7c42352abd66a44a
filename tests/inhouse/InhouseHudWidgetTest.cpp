#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/Input.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/canvas/CanvasButton.h"
#include "engine/canvas/CanvasImage.h"
#include "engine/canvas/CanvasInputField.h"
#include "engine/canvas/CanvasText.h"
#include "engine/canvas/EventSystem.h"
#include "engine/canvas/RectTransform.h"
#include "engine/render/Texture2D.h"
#include "inhouse/KeyButton.h"
#include "inhouse/LauncherLaunch.h"
#include "inhouse/Spinner.h"
#include "inhouse/TimerGUI.h"
#include "inhouse/UITabNavigator.h"
#include "support/CanvasFixture.h"

using namespace engine;
using namespace QVStandardExt::HUD;

namespace {

class InhouseHudWidgetTest : public CanvasFixture {};

TEST_F(InhouseHudWidgetTest, DoubleTapWithinASecondLoadsTheLauncher) {
    SceneRegistry::Add("launcher", [] { GameObject::Create("LauncherRoot"); });
    AddImage("Hidden", {100, 100}, {}, Color::white())->gameObject()->AddComponent<LauncherLaunch>();
    RunGameSeconds(2.0);
    Tap(400, 300);
    RunGameSeconds(1.5);
    Tap(400, 300);
    RunFrames(1);
    EXPECT_NE(SceneManager::GetActiveScene().name(), "launcher");
    RunGameSeconds(0.5);
    Tap(400, 300);
    RunFrames(1);
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "launcher");
}

class TimerTest : public CanvasFixture {
protected:
    void SetUp() override {
        CanvasFixture::SetUp();
        auto* host = AddRect("Timer", {10, 10});
        host->gameObject()->SetActive(false);
        timer = host->gameObject()->AddComponent<TimerGUI>();
        minutes = AddRect("Min", {40, 20}, {}, host->gameObject())->gameObject()->AddComponent<CanvasText>();
        seconds = AddRect("Sec", {40, 20}, {}, host->gameObject())->gameObject()->AddComponent<CanvasText>();
        bar = AddImage("Bar", {400, 20}, {0, -100}, Color::white(), host->gameObject());
        bar->type = CanvasImage::Type::Filled;
        timer->minutesLabel = Ref<CanvasText>(minutes);
        timer->secondsLabel = Ref<CanvasText>(seconds);
        timer->progressImage = Ref<CanvasImage>(bar);
        timer->startColor = Color::green();
        timer->endColor = Color::red();
        token = timer->OnTimeFinished.Subscribe([this] { ++finished; });
    }
    std::string Shown() const { return minutes->text + " " + seconds->text; }

    TimerGUI* timer = nullptr;
    CanvasText* minutes = nullptr;
    CanvasText* seconds = nullptr;
    CanvasImage* bar = nullptr;
    int finished = 0;
    EventToken token;
};

TEST_F(TimerTest, CountsDownDrainsItsBarAndFinishesOnce) {
    timer->gameObject()->SetActive(true);
    RunFrames(1);
    EXPECT_EQ(minutes->text, "00");
    EXPECT_GT(bar->fillAmount, 0.99f);
    EXPECT_EQ(bar->color, Color::green());
    RunGameSeconds(24.0);
    EXPECT_NEAR(bar->fillAmount, 0.2f, 0.002f);
    RunGameSeconds(3.0);
    EXPECT_LT(bar->color.g, 0.6f);
    EXPECT_GT(bar->color.r, 0.4f);
    EXPECT_EQ(minutes->color, seconds->color);
    RunGameSeconds(3.5);
    EXPECT_EQ(Shown(), "00 00");
    EXPECT_FLOAT_EQ(bar->fillAmount, 0.0f);
    EXPECT_EQ(bar->color, Color::red());
    EXPECT_EQ(finished, 1);
    RunGameSeconds(1.0);
    EXPECT_EQ(finished, 1);
}

TEST_F(TimerTest, ResumesRestartsAndRoundsTheTimeLeftUp) {
    timer->gameObject()->SetActive(true);
    timer->ResumeTimer(10.0);
    RunFrames(1);
    EXPECT_EQ(Shown(), "00 20");
    EXPECT_NEAR(bar->fillAmount, 2.0f / 3.0f, 0.002f);

    timer->gameObject()->SetActive(false);
    timer->gameObject()->SetActive(true);
    RunFrames(1);
    EXPECT_LT(timer->time, 0.1);

    const struct { double remaining; const char* shown; } table[] = {
        {59.6, "01 00"}, {60.0, "01 00"}, {59.0, "00 59"}, {0.4, "00 01"}, {125.2, "02 06"}, {0.0, "00 00"}};
    for (const auto& row : table) {
        int m = 0, s = 0;
        TimerGUI::SplitRemaining(row.remaining, m, s);
        char buf[16];
        std::snprintf(buf, sizeof buf, "%02d %02d", m, s);
        EXPECT_EQ(std::string(buf), row.shown) << row.remaining;
    }
    timer->duration = 70.0;
    timer->ResumeTimer(10.4 - Time::deltaTime());
    RunFrames(1);
    EXPECT_EQ(Shown(), "01 00");
}

TEST_F(TimerTest, DrawnBarFollowsTheFill) {
    timer->gameObject()->SetActive(true);
    timer->ResumeTimer(15.0);
    auto shot = Capture();
    // The bar spans x 200..600 at y 200; half of it is left.
    EXPECT_GT(Pixel(*shot, 390, 200).g, 200);
    EXPECT_EQ(Pixel(*shot, 410, 200).g, 0);
}

TEST_F(TimerTest, ZeroDurationFillsNothingAndFinishesOnce) {
    timer->duration = 0.0;
    timer->gameObject()->SetActive(true);
    RunFrames(3);
    EXPECT_FLOAT_EQ(bar->fillAmount, 0.0f);
    EXPECT_EQ(Shown(), "00 00");
    EXPECT_EQ(finished, 1);
}

TEST_F(InhouseHudWidgetTest, KeyFiresEvenANonInteractableButtonAndSpinnerTurns) {
    auto* img = AddImage("Key", {10, 10}, {}, Color::white());
    auto* button = img->gameObject()->AddComponent<CanvasButton>();
    button->interactable = false;
    int clicks = 0;
    auto token = button->onClick.Subscribe([&] { ++clicks; });
    auto* key = img->gameObject()->AddComponent<KeyButton>();
    key->key = KeyCode::Return;
    EXPECT_EQ(key->button(), button);
    Input::SetKey(KeyCode::Return, true);
    RunFrames(3);
    EXPECT_EQ(clicks, 1);

    auto* spinner = AddRect("Spin", {10, 10})->gameObject()->AddComponent<Spinner>();
    RunGameSeconds(2.0);
    EXPECT_NEAR(spinner->transform()->localEulerAngles().z, 10.0f, 0.2f);
}

TEST_F(InhouseHudWidgetTest, TabMovesBetweenStackedFieldsAndWrapsToTheFirst) {
    std::vector<CanvasInputField*> fields;
    for (int i = 0; i < 3; ++i)
        fields.push_back(AddImage("Field" + std::to_string(i), {200, 40}, {0, 100.0f - 100.0f * i}, Color::white())
                             ->gameObject()
                             ->AddComponent<CanvasInputField>());
    GameObject::Create("Navigator")->AddComponent<UITabNavigator>();
    RunFrames(1);
    events->SetSelectedObject(fields[1]->gameObject());
    Input::SetKey(KeyCode::LeftShift, true);
    Input::SetKey(KeyCode::Tab, true);
    RunFrames(1);
    EXPECT_EQ(events->selectedObject(), fields[0]->gameObject());
    EXPECT_TRUE(fields[0]->isFocused());
    Input::SetKey(KeyCode::Tab, false);
    Input::SetKey(KeyCode::LeftShift, false);
    events->SetSelectedObject(fields[2]->gameObject());
    RunFrames(1);
    Input::SetKey(KeyCode::Tab, true);
    RunFrames(1);
    EXPECT_EQ(events->selectedObject(), fields[0]->gameObject());
}

TEST_F(InhouseHudWidgetTest, NavigatorWithoutEventSystemLogsOnce) {
    DestroyImmediate(events->gameObject());
    GameObject::Create("Navigator")->AddComponent<UITabNavigator>();
    Input::SetKey(KeyCode::Tab, true);
    RunFrames(1);
    Input::SetKey(KeyCode::Tab, false);
    RunFrames(1);
    Input::SetKey(KeyCode::Tab, true);
    RunFrames(1);
    EXPECT_EQ(log.CountContaining("UITabNavigator has no EventSystem"), 1);
}

} // namespace
