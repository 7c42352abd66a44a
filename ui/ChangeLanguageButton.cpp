/*
 * Maps the current language to a flag picture and wires buttons to the language choosers. At start
 * the flag button asks Translations for the language, finds its picture through FlagOf and, if
 * there is one, sets it on the UITextureDynamic of its own object. A click pushes the chooser page
 * through GuiManager, which also opens the Chinese chooser for the second button.
 */
#include "ui/ChangeLanguageButton.h"

#include "core/Debug.h"
#include "ui/GuiManager.h"
#include "ui/Translations.h"
#include "ui/UITextureDynamic.h"

namespace {

// Inclusive span of LanguageCode values sharing one picture, so regional variants need no row of
// their own.
struct FlagRange {
    LanguageCode first, last;
    const char* file;
};

// The spans rely on the numeric order of LanguageCode: a variant numbered outside its language's
// first and last gets no flag or another language's. PT and PT_BR have separate rows because their
// flags differ.
constexpr FlagRange kFlags[] = {
    {LanguageCode::AR, LanguageCode::AR_QA, "flags/flag_AE"},
    {LanguageCode::DA, LanguageCode::DA, "flags/flag_DK"},
    {LanguageCode::DE, LanguageCode::DE_LU, "flags/flag_DE"},
    {LanguageCode::EN, LanguageCode::EN_BZ, "flags/flag_US"},
    {LanguageCode::ES, LanguageCode::ES_PR, "flags/flag_ES"},
    {LanguageCode::FR, LanguageCode::FR_LU, "flags/flag_FR"},
    {LanguageCode::HI, LanguageCode::HI, "flags/flag_IN"},
    {LanguageCode::ID, LanguageCode::ID, "flags/flag_ID"},
    {LanguageCode::IT, LanguageCode::IT_CH, "flags/flag_IT"},
    {LanguageCode::JA, LanguageCode::JA, "flags/flag_JP"},
    {LanguageCode::KO, LanguageCode::KO, "flags/flag_KR"},
    {LanguageCode::MS, LanguageCode::MS, "flags/flag_MS"},
    {LanguageCode::PL, LanguageCode::PL, "flags/flag_PL"},
    {LanguageCode::PT, LanguageCode::PT, "flags/flag_PT"},
    {LanguageCode::PT_BR, LanguageCode::PT_BR, "flags/flag_BR"},
    {LanguageCode::RU, LanguageCode::RU_MO, "flags/flag_RU"},
    {LanguageCode::TR, LanguageCode::TR, "flags/flag_TR"},
    {LanguageCode::VI, LanguageCode::VI, "flags/flag_VN"},
    {LanguageCode::ZH, LanguageCode::ZH_SG, "flags/flag_CN"},
};

} // namespace

ChangeLanguageButton::ChangeLanguageButton() { RegisterMessage("OnClick", &ChangeLanguageButton::OnClick); }

std::string ChangeLanguageButton::FlagOf(LanguageCode code) {
    const int n = static_cast<int>(code);
    // The first span holding the code wins; AR_QA, the upper bound of the first row, gives
    // flags/flag_AE.
    for (const auto& range : kFlags)
        if (n >= static_cast<int>(range.first) && n <= static_cast<int>(range.last)) return range.file;
    return {};
}

void ChangeLanguageButton::OnStart() {
    const std::string flag = FlagOf(Translations::CurrentLanguage());
    // Without a flag the picture is left as it is.
    if (!flag.empty()) ChangeTexture(flag);
}

void ChangeLanguageButton::ChangeTexture(const std::string& name) {
    auto* picture = GetComponent<UITextureDynamic>();
    if (!picture) return;
    picture->SetFile(name);
    picture->Set();
}

void ChangeLanguageButton::OnClick() { GuiManager::PushGui(kChooser, kProfilePage); }

ChineseSelectionButton::ChineseSelectionButton() { RegisterMessage("OnClick", &ChineseSelectionButton::OnClick); }

void ChineseSelectionButton::OnClick() { GuiManager::ShowChineseSelection(); }

void LanguageSelection2::OnStart() { Debug::LogError("THIS IS USED"); }
