/*
 * Shows achievement progress in a dialog that the games platform opens through a registered
 * function. Closing runs through the platform as well: the button only tells it to close, and the
 * popup asks on each frame whether the screen is still shown and destroys itself when it is not.
 */
#include "content/AchievementsScreen.h"

#include <string>

#include "content/InterfaceRoot.h"
#include "content/ui/Theme.h"
#include "engine/Behaviour.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/ui/UIKeyNavigation.h"
#include "platform/GamesPlatform.h"

namespace content {
namespace {

using engine::GameObject;
using engine::Vector2;
using theme::Colours;
using theme::TextSize;

constexpr int kDepth = 100;
constexpr float kWidth = 560.0f, kRowStep = 34.0f;

// Closes the platform's screen on a click; the screen goes with it.
class CloseAchievements : public engine::Behaviour {
public:
    CloseAchievements() { RegisterMessage("OnClick", &CloseAchievements::OnClick); }
    void OnClick() { platform::GamesPlatform::CloseAchievementsUI(); }
};

// Removes the popup once the platform's screen is closed, by its button or otherwise.
class AchievementsPopup : public engine::Behaviour {
public:
    void OnFrame() override {
        // The platform has to report the screen as shown by the popup's first frame, or the popup
        // is removed at once.
        if (!platform::GamesPlatform::IsAchievementsUIShown()) engine::Destroy(gameObject());
    }
};

void OpenAchievementsScreen() {
    // A second request while the dialog is up leaves the open one as it is.
    if (GameObject::Find("AchievementsScreen")) return;
    const auto rows = platform::GamesPlatform::AchievementProgress();
    // An empty list still takes one line, for the "No progress yet" text.
    const int lines = rows.empty() ? 1 : static_cast<int>(rows.size());
    // The height follows the number of lines: five give 170 + 34 * 5 = 340, so top is 170, the
    // rows run from 70 down to -66 and the close button sits at -130.
    const float height = 170.0f + kRowStep * static_cast<float>(lines);
    const float top = height * 0.5f;
    auto* root = DialogRoot("AchievementsScreen");
    root->AddComponent<AchievementsPopup>();
    theme::Panel(root, "Background", {}, {kWidth, height}, kDepth);
    theme::Text(root, "Title", "Achievements", {0, top - 44.0f}, TextSize::kTitle, Colours::kText, kDepth + 2);
    float y = top - 100.0f;
    if (rows.empty())
        theme::Text(root, "NoProgress", "No progress yet", {0, y}, TextSize::kBody, Colours::kTextDim, kDepth + 2);
    for (std::size_t i = 0; i < rows.size(); ++i, y -= kRowStep) {
        const std::string n = std::to_string(i + 1);
        auto* row = theme::Node(root, "row " + n, {0, y});
        auto* name = theme::Literal(row, "name", rows[i].first, {-kWidth * 0.5f + 32.0f, 0}, TextSize::kBody, Colours::kText,
                                    kDepth + 2, engine::UIWidget::Pivot::Left);
        // Limits the name to 390 of the 560, which keeps it clear of the percentage at the right
        // edge.
        theme::FitLabel(*name, kWidth - 170.0f);
        // The cast cuts off a fraction, so 99.9 is shown as 99 %.
        theme::Literal(row, "progress", std::to_string(static_cast<int>(rows[i].second)) + " %", {kWidth * 0.5f - 32.0f, 0},
                       TextSize::kBody, Colours::kAccent, kDepth + 2, engine::UIWidget::Pivot::Right);
    }
    auto* close = theme::Button(root, "AchievementsCloseButton", "Close", {0, -top + 40.0f}, {160, 44}, kDepth + 4,
                                theme::ButtonStyle::Secondary);
    close->AddComponent<CloseAchievements>();
    FinishDialog(root);
}

} // namespace

void RegisterAchievementsScreen() { platform::GamesPlatform::SetAchievementsScreen(&OpenAchievementsScreen); }

} // namespace content
