/*
 * Draws the start-up screen and shows how far the start has got. BuildSplashScreen lays out the
 * logo, name and bar, then hands the fill and the step label to a SplashProgress. Each frame that
 * component polls Read for the finished steps, turning their count into the bar's target and the
 * first unfinished one into the label's key.
 */
#include "content/SplashScreen.h"

#include <algorithm>

#include "content/ui/Theme.h"
#include "content/ui/ThemeText.h"
#include "engine/GameObject.h"
#include "engine/PlayerPrefs.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/ui/UISprite.h"
#include "platform/GamesPlatform.h"
#include "startup/NetworkChecker.h"

namespace content {
namespace {

namespace theme = content::theme;

constexpr engine::Vector2 kBar{560.0f, 26.0f};
constexpr float kInset = 4.0f;
constexpr float kMinFill = 20.0f;    // the fill's rounded ends
constexpr float kFillSpeed = 1.5f;   // share of the bar per second

} // namespace

int StartupSteps::Done() const { return (configuration ? 1 : 0) + (quality ? 1 : 0) + (signIn ? 1 : 0); }

// Picks the first unfinished step in order, whatever came later: with quality done but no
// configuration it still returns "SplashConfig", while Done already counts 1.
const char* StartupSteps::StepKey() const {
    if (!configuration) return "SplashConfig";
    if (!quality) return "SplashQuality";
    if (!signIn) return "SplashSignIn";
    return "SplashGarage";
}

void BuildSplashScreen() {
    auto* root = theme::UiRoot("SplashScreen", 10.0f, true);
    theme::Icon(root, "Logo", theme::Glyphs::kCar, {0.0f, 170.0f}, theme::TextSize::kHuge, theme::Colours::kAccent, 2);
    theme::Literal(root, "GameName", "Brimhalt", {0.0f, 70.0f}, theme::TextSize::kHuge, theme::Colours::kText, 2);
    theme::Picture(root, "ProgressBar", theme::Sprites::kBar, {0.0f, -110.0f}, kBar, theme::Colours::kPanelLight, 2);
    auto* fill = theme::Picture(root, "ProgressFill", theme::Sprites::kBarFill, {-kBar.x * 0.5f + kInset, -110.0f},
                                {kMinFill, kBar.y - 2.0f * kInset}, theme::Colours::kAccent, 3);
    // With a left pivot the fill grows rightwards from x = -276, which is half the bar's 560 plus
    // the inset of 4.
    fill->SetPivot(engine::UIWidget::Pivot::Left);
    auto* progress = root->AddComponent<SplashProgress>();
    progress->fill = fill;
    progress->fullWidth = kBar.x - 2.0f * kInset;
    progress->step = theme::Text(root, "StartupStep", "SplashConfig", {0.0f, -160.0f}, theme::TextSize::kBody, theme::Colours::kTextDim, 2);
}

StartupSteps SplashProgress::Read() const {
    StartupSteps steps;
    steps.configuration = engine::PlayerPrefs::GetInt("GetConfigVariables", 0) == 1;
    steps.quality = engine::PlayerPrefs::GetInt("QualityManager", 0) == 1;
    // Either source is enough: an answer heard through the callback, or a platform that is already
    // signed in.
    steps.signIn = signInAnswered_ || platform::GamesPlatform::IsSignedIn();
    return steps;
}

void SplashProgress::OnActivated() {
    signInToken_ = NetworkChecker::SignInCallBack.Subscribe([this] { signInAnswered_ = true; });
}

void SplashProgress::OnDeactivated() { signInToken_ = {}; }

void SplashProgress::OnFrame() {
    const StartupSteps steps = Read();
    // The step under way counts as well, so the target runs from 0.25 with nothing done to 1 with
    // all three.
    const float target = static_cast<float>(steps.Done() + 1) / 4.0f;
    // Unscaled time keeps the bar moving whatever the game's time scale. From empty to full takes
    // at least two thirds of a second.
    shown_ = std::min(target, shown_ + kFillSpeed * engine::Time::unscaledDeltaTime());
    if (fill) {
        auto* t = fill->transform();
        const engine::Vector3 scale = t->localScale();
        // The sprite's width is its x scale; a quarter of 552 gives 138, and tiny shares stay at
        // kMinFill.
        const float width = std::max(kMinFill, fullWidth * shown_);
        if (scale.x != width) t->SetLocalScale(engine::Vector3(width, scale.y, scale.z));
    }
    if (step && step->key != steps.StepKey()) step->SetKey(steps.StepKey());
}

void SplashProgress::RemapReferences(const engine::ReferenceMap& map) {
    map.Remap(fill);
    map.Remap(step);
}

} // namespace content
