/*
 * Builds three sibling nodes for taking a picture: a holder with the ScreenShot component, a
 * framed view with a close button, and a white flash with a click sound. The buttons reach the
 * component by message name, and the component gets lists of what to hide and show plus the flash
 * object. View and flash are left inactive, so the component decides when they appear.
 */
#include "content/ScreenShotView.h"

#include <cmath>
#include <cstdint>
#include <vector>

#include "content/ui/Theme.h"
#include "core/ZDUtiles.h"
#include "engine/GameObject.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIKeyNavigation.h"
#include "engine/ui/UISprite.h"
#include "rankings/ScreenShot.h"

namespace content {
namespace {

using engine::GameObject;
using engine::Vector2;
using Colours = theme::Colours;
using TextSize = theme::TextSize;

// A camera's click: a short noise burst that dies away in 40 ms.
std::shared_ptr<engine::AudioClip> ClickClip() {
    // 44100 / 25 gives 1764 samples, which is the 40 ms.
    constexpr int kRate = 44100, kSamples = kRate / 25;
    auto clip = engine::AudioClip::Create("Effects/ShutterClick", kSamples, 1, kRate);
    std::vector<float> data(kSamples);
    std::uint32_t noise = 0x9E3779B9u;
    for (int i = 0; i < kSamples; ++i) {
        // Unsigned arithmetic wraps by definition, and the seed is fixed, so the click sounds the
        // same each time it is built.
        noise = noise * 1664525u + 1013904223u;
        // Dropping the low 8 bits leaves 0 to 16777215; dividing by 8388608 and taking 1 away maps
        // that to -1 up to just under 1.
        const float white = static_cast<float>(noise >> 8) / 8388608.0f - 1.0f;
        // The level falls by a factor e every 6 ms, about 265 samples. At the last sample it is
        // near 0.001 of its start, so the cut-off is not heard.
        data[static_cast<std::size_t>(i)] = 0.6f * white * std::exp(-static_cast<float>(i) / (kRate * 0.006f));
    }
    clip->SetData(data, 0);
    return clip;
}

// The function is found by its name at run time, so the text must match a message the target
// handles; a typing error still compiles.
void ClickCalls(GameObject* button, GameObject* target, const char* function) {
    auto* message = button->AddComponent<engine::UIButtonMessage>();
    message->target = target;
    message->functionName = function;
}

} // namespace

void BuildScreenShotView(GameObject* root, GameObject* shotButton) {
    auto* holder = theme::Node(root, "ScreenShot");
    auto* shot = holder->AddComponent<ScreenShot>();
    shot->hideGui.emplace_back(shotButton);
    // The placed-decal list rides on the decal tab, whose slide-out leaves it mid-screen.
    if (GameObject* list = ZDUtiles::findChildByName(root, "CreatedDecals")) shot->hideGui.emplace_back(list);
    ClickCalls(shotButton, holder, "PrepareScreenShot");

    // The view while the picture is taken and shared: a frame and its close button.
    auto* view = theme::Node(root, "ScreenShotView");
    const Vector2 screen(static_cast<float>(theme::kLayoutWidth), static_cast<float>(theme::kLayoutHeight));
    // The frame is 16 units smaller than the layout both ways, which leaves a margin of 8 on each
    // side.
    theme::Picture(view, "Frame", theme::Sprites::kFrame, {}, screen - Vector2(16.0f, 16.0f), Colours::kText, 30);
    auto* close = theme::Button(view, "CloseScreenShotButton", "", {590.0f, 312.0f}, {52.0f, 52.0f}, 32,
                                theme::ButtonStyle::Plain);
    theme::Icon(close, "Cross", theme::Glyphs::kTimes, {}, TextSize::kBody, Colours::kText, 34);
    close->GetComponent<engine::UIKeyNavigation>()->order = 0;
    ClickCalls(close, holder, "CloseScreenShot");
    view->SetActive(false);
    shot->showGui.emplace_back(view);

    auto* flash = theme::Node(root, "ScreenShotFlash");
    theme::Picture(flash, "White", theme::Sprites::kWhite, {}, screen, engine::Color(1.0f, 1.0f, 1.0f, 0.85f), 40);
    auto* click = flash->AddComponent<engine::AudioSource>();
    click->clip = ClickClip();
    // Switching the flash on does not by itself start the click.
    click->playOnAwake = false;
    flash->SetActive(false);
    shot->screenShotAnimation = flash;
}

} // namespace content
