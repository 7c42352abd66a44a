/*
 * Watches the motion stick frame by frame and passes on only what changed: the language to its
 * labels, its enabled state to the hint, and its press to the shell.
 */
#include "content/MotionStickHint.h"

#include "car/input/WidgetControls.h"
#include "car/input/motionsStick.h"
#include "content/ui/Theme.h"
#include "core/QVStandardExtUtiles.h"
#include "engine/GameObject.h"
#include "ui/Translations.h"

namespace content {

// Rebuilds the labels in the order of the commands, so both lists keep matching indices. The font
// is fetched at the same script size that is set as fontSize; change the two together.
void MotionStickHint::Localize() {
    const LanguageCode language = Translations::CurrentLanguage();
    shownLanguage_ = static_cast<int>(language);
    const bool arabic = language == LanguageCode::AR;
    stick->labelStyle.font = theme::FontOf(arabic ? theme::ArabicFontPath() : theme::LatinFontPath(),
                                           theme::ScriptSize(labelSize, arabic));
    stick->labelStyle.fontSize = theme::ScriptSize(labelSize, arabic);
    stick->labels.clear();
    for (const auto& c : stick->commands) {
        const std::string text = Translations::Get(LabelKey(c.command));
        // The immediate GUI sets letters as given: Arabic goes in shaped, in display order.
        stick->labels.push_back(arabic ? QVStandardExt::UTILES::ToArabic(text) : text);
    }
}

// Labels need only the stick, so they are set before the shell is required. The shell hears of a
// press or release once, when it differs from held.
void MotionStickHint::OnFrame() {
    if (stick && shownLanguage_ != static_cast<int>(Translations::CurrentLanguage())) Localize();
    if (!stick || !shell) return;
    if (hint && hint->activeSelf() != stick->enabled()) hint->SetActive(stick->enabled());
    const bool now = stick->mMouseDown;
    if (now == held) return;
    held = now;
    shell->OnPress(now);
}

void MotionStickHint::RemapReferences(const engine::ReferenceMap& map) {
    map.Remap(stick);
    map.Remap(shell);
    map.Remap(hint);
}

} // namespace content
