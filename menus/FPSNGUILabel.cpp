/*
 * Counts frames against real time and writes the count into a label about once a second. OnStart
 * finds the label, OnFrame feeds the clock to the window and rewrites the text when a window
 * closes, and OnClick destroys the rest of the interface around that label. A second component
 * draws the raw time since the start.
 */
#include "menus/FPSNGUILabel.h"

#include <cstdio>

#include "engine/GameObject.h"
#include "engine/NumberText.h"
#include "engine/Screen.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/ui/GUI.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UIPanel.h"
#include "engine/ui/UISprite.h"
#include "engine/ui/UITexture.h"
#include "ui/UILabelAnimated.h"
#include "ui/UILabelDynamic.h"
#include "ui/UITextureDynamic.h"

bool FrameRateWindow::Frame(float now, int& shown) {
    // The first call has no earlier time, so it counts a frame but adds no time. Frames at 10.0,
    // 10.5 and 11.0 bring elapsed to 1.0 on the third, which closes the window with shown = 3.
    if (lastUpdateTime > 0.0f) elapsed += now - lastUpdateTime;
    lastUpdateTime = now;
    ++fps;
    if (elapsed < 1.0f) return false;
    elapsed = 0.0f;
    shown = fps;
    fps = 0;
    return true;
}

FPSNGUILabel::FPSNGUILabel() { RegisterMessage("OnClick", &FPSNGUILabel::OnClick); }

void FPSNGUILabel::OnCreate() { engine::DontDestroyOnLoad(transform()->root()->gameObject()); }

void FPSNGUILabel::OnStart() { nGuiLabel = GetComponent<engine::UILabel>(); }

void FPSNGUILabel::OnFrame() {
    int shown = 0;
    if (!window.Frame(engine::Time::realtimeSinceStartup(), shown)) return;
    std::snprintf(text_, sizeof text_, "%d", shown);
    if (engine::UILabel* label = nGuiLabel.get()) label->SetText(text_);
}

namespace {

template <class T>
void DestroyAllBut(const engine::Object* keep) {
    for (T* item : engine::FindObjectsOfType<T>(true))
        if (item != keep) engine::Destroy(item);
}

} // namespace

void FPSNGUILabel::OnClick() {
    // The label and its panel are looked up before anything is destroyed. Without a label both are
    // null, and then no label or panel is spared.
    engine::UILabel* own = nGuiLabel.get();
    const engine::UIPanel* ownPanel = own ? own->gameObject()->GetComponentInParent<engine::UIPanel>() : nullptr;
    DestroyAllBut<UILabelDynamic>(nullptr);
    DestroyAllBut<UILabelAnimated>(nullptr);
    DestroyAllBut<UITextureDynamic>(nullptr);
    DestroyAllBut<engine::UITexture>(nullptr);
    DestroyAllBut<engine::UISprite>(nullptr);
    DestroyAllBut<engine::UILabel>(own);
    DestroyAllBut<engine::UIPanel>(ownPanel);
}

void TImeSinceStart::OnImmediateGui() {
    const engine::Rect box(static_cast<float>(engine::Screen::width() / 2), static_cast<float>(engine::Screen::height() / 2), 200.0f,
                           200.0f);
    engine::GUI::Label(box, engine::GUIContent(engine::NumberText::Format(engine::Time::realtimeSinceStartup())));
}
