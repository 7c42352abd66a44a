/*
 * Fuel shows in two places, the garage's top-bar pill and the refill popup, and the builders here
 * hang the needed nodes on objects the caller has already made. Each builder adds one driving
 * component and hands it pointers to the labels and icons it will change. Both places use the same
 * clock, a picture drawn in code and registered under a path that the clock nodes name by file.
 */
#include "content/FuelScreens.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "content/ui/Theme.h"
#include "content/ui/ThemeText.h"
#include "engine/Asset.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/Transform.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/UIKeyNavigation.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UITexture.h"
#include "profile/FuelRefillPopup.h"
#include "profile/PlayerFuelInfo.h"
#include "race_view/hud/progressBarGUI.h"
#include "ui/Message.h"
#include "ui/MessageButton.h"
#include "ui/UITextureDynamic.h"

namespace content {
namespace {

using engine::Color;
using engine::GameObject;
using engine::Vector2;
using theme::Colours;
using theme::TextSize;
using Pivot = engine::UIWidget::Pivot;

// Clock puts this string on each picture and RegisterFuelPictures registers the path made from it,
// so the two must go on sharing it.
const char* const kClockPicture = "fuel_clock";
constexpr int kFuelSegments = 10;

// A white clock face with its hands, on a clear ground (tinted by the display).
std::shared_ptr<engine::Asset> ClockPicture() {
    constexpr int n = 32;
    std::vector<Color> pixels(static_cast<std::size_t>(n * n), Color(0, 0, 0, 0));
    // With n = 32 the centre is 15.5, between the two middle pixels, so the face is symmetrical.
    // Pixels in column 0 are at least 15.508 from it, outside the ring's 15.5, which leaves a
    // clear border one pixel wide.
    const float c = (n - 1) * 0.5f;
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            const float dx = static_cast<float>(x) - c, dy = static_cast<float>(y) - c;
            const float r = std::sqrt(dx * dx + dy * dy);
            const bool ring = r > 12.0f && r < 15.5f;
            // Pixel centres lie at half steps from c, so a limit of 1.5 lets through dx = -0.5 and
            // 0.5: a hand two pixels wide.
            const bool minute = std::fabs(dx) < 1.5f && dy > 0.0f && dy < 11.0f;   // up
            const bool hour = std::fabs(dy) < 1.5f && dx > 0.0f && dx < 8.0f;      // right
            if (ring || minute || hour) pixels[static_cast<std::size_t>(y * n + x)] = Color::white();
        }
    auto texture = std::make_shared<engine::Texture2D>(n, n);
    texture->SetPixels(pixels);
    return texture;
}

UITextureDynamic* Clock(GameObject* parent, Vector2 at, float size, int depth) {
    auto* node = theme::Node(parent, "TimeIcon", at);
    // The scale carries the size, as the texture is given none of its own.
    node->transform()->SetLocalScale({size, size, 1});
    node->AddComponent<engine::UITexture>()->SetDepth(depth);
    auto* picture = node->AddComponent<UITextureDynamic>();
    picture->file = kClockPicture;
    return picture;
}

progressBarGUI* FuelBar(GameObject* parent, Vector2 at, Vector2 size, int depth) {
    auto* bar = theme::Node(parent, "FuelBar", at);
    auto* gui = bar->AddComponent<progressBarGUI>();
    gui->colors = {Colours::kAccent};
    gui->dcolors = {Colours::kPanelLight};
    gui->smoothColoring = false;
    const float w = size.x / kFuelSegments;
    for (int i = 0; i < kFuelSegments; ++i) {
        // Segments are placed by their centres. For a bar 100 wide w is 10, so the centres run
        // from -45 to 45, and drawing each 9 wide leaves a gap of one between neighbours.
        const float x = -size.x * 0.5f + w * (static_cast<float>(i) + 0.5f);
        theme::Picture(bar, "Segment" + std::to_string(i), theme::Sprites::kWhite, {x, 0}, {w - 1.0f, size.y}, Colours::kAccent,
                       depth);
    }
    return gui;
}

void Relabel(GameObject* button, const std::string& key) {
    engine::Transform* label = button->transform()->Find("label");
    // A button without a "label" child, or whose label has no ThemeText, keeps its caption.
    if (auto* text = label ? label->gameObject()->GetComponent<ThemeText>() : nullptr) text->SetKey(key);
}

} // namespace

void BuildFuelDisplay(engine::UILabel* count) {
    // The label must already sit under its pill. Call this once per label: a second call would
    // raise the count by another 7 and add a second set of parts.
    GameObject* pill = count->transform()->parent()->gameObject();
    // Count above, countdown below; the bar along the pill's foot.
    count->transform()->SetLocalPosition(count->transform()->localPosition() + engine::Vector3(0.0f, 7.0f, 0.0f));
    auto* info = pill->AddComponent<PlayerFuelInfo>();
    info->fuel = count;
    info->progress = FuelBar(pill, {14.0f, -18.0f}, {100.0f, 4.0f}, 4);
    info->timeIcon = Clock(pill, {-18.0f, -7.0f}, 12.0f, 4);
    // The clock and the offline mark share the left end of the lower line, so both start hidden
    // and info keeps pointers to them.
    info->timeIcon->gameObject()->SetActive(false);
    info->TimeLeftForNextSlot = theme::Literal(pill, "TimeLeftForNextSlot", "", {-9.0f, -7.0f}, TextSize::kSmall - 4,
                                               Colours::kTextDim, 4, Pivot::Left);
    auto* offline = theme::Text(pill, "Offline", "Offline", {-26.0f, -7.0f}, TextSize::kSmall - 4, Colours::kTextDim, 4, Pivot::Left);
    offline->gameObject()->SetActive(false);
    info->offline = offline->gameObject()->GetComponent<engine::UILabel>();
    theme::MakePressable(pill, {150.0f, 46.0f}, 9);
}

void AddFuelRefillPopup(GameObject* root, Message* message) {
    auto* popup = root->AddComponent<FuelRefillPopup>();
    constexpr int depth = 103;
    theme::Text(root, "NextUnitCaption", "Next fuel in", {-20.0f, 40.0f}, TextSize::kBody, Colours::kText, depth, Pivot::Right);
    Clock(root, {4.0f, 40.0f}, 20.0f, depth);
    popup->timeLeftForNextSlot = theme::Literal(root, "timeLeftForNextSlot", "--", {22.0f, 40.0f}, TextSize::kBody,
                                                Colours::kAccent, depth, Pivot::Left);
    theme::Text(root, "PriceCaption", "Fill the tank for", {-20.0f, -4.0f}, TextSize::kBody, Colours::kText, depth, Pivot::Right);
    theme::Picture(root, "PriceIcon", theme::Sprites::kGem, {6.0f, -4.0f}, {24.0f, 24.0f}, Color::white(), depth);
    popup->priceLabel = theme::Literal(root, "priceLabel", "?", {24.0f, -4.0f}, TextSize::kBody, Colours::kAccent, depth, Pivot::Left);
    // The table sends "OnBuy", "OnWatchAd" and "OnClose" to the popup.
    const char* const keys[] = {"Refill", "Watch video", "Close"};
    // Captions go by position, so the message must list refill, video and close in that order. The
    // loop stops at the shorter of the two lists, and an empty slot is skipped without shifting
    // the captions after it.
    for (std::size_t i = 0; i < message->Buttons.size() && i < 3; ++i) {
        ::MessageButton* button = message->Buttons[i].get();
        if (!button) continue;
        Relabel(button->gameObject(), keys[i]);
        // Return closes: the popup opens over screens the keyboard came from.
        button->GetComponent<engine::UIKeyNavigation>()->startsSelected = i == 2;
    }
}

void RegisterFuelPictures() {
    // The function itself is registered, not a finished texture. The path has to be built with the
    // same file name that Clock sets.
    engine::Resources::RegisterAsset(UITextureDynamic::PicturePath(kClockPicture, false), &ClockPicture);
}

} // namespace content
