/*
 * Fills the statistics list when the view starts: OnStart launches DoFilling, which runs FillRows
 * and, after kScrollDelay, turns the scroller on. FillRow reads a field's current value from
 * GameData into its Stat, and RowText turns that value into label text through
 * parseStringFromValue, followed by formatTime or a two-decimal format on rows flagged
 * roundToDecimal. An empty allStats ends in a notice, with no filling and no scrolling. getValue
 * stands apart from this path and reads PlayerPrefsWrapper instead of the profile.
 */
#include "profile/StatsView.h"

#include <exception>
#include <stdexcept>

#include "core/Debug.h"
#include "engine/GameObject.h"
#include "engine/NumberText.h"
#include "engine/Transform.h"
#include "engine/render/Camera.h"
#include "engine/ui/UILabel.h"
#include "profile/GameData.h"
#include "ui/CreditScrollUp.h"
#include "ui/GuiManager.h"
#include "ui/UILabelDynamic.h"

namespace {

const char* TypeName(PlayerPrefsWrapper::DataType type) {
    switch (type) {
    case PlayerPrefsWrapper::Unknow: return "Unknow";
    case PlayerPrefsWrapper::StringType: return "StringType";
    case PlayerPrefsWrapper::IntType: return "IntType";
    case PlayerPrefsWrapper::FloatType: return "FloatType";
    case PlayerPrefsWrapper::TextureType: return "TextureType";
    }
    // Reached when the value matches none of the enumerators, for instance after a cast from a
    // number.
    return "Unknow";
}

engine::GameObject* Descendant(engine::GameObject* root, const std::string& name) {
    if (!root) return nullptr;
    // The root is ruled out by the first test, so a row that itself bears the searched name is not
    // returned; with several matches the first in component order wins.
    for (auto* t : root->GetComponentsInChildren<engine::Transform>(true))
        if (t->gameObject() != root && t->gameObject()->name() == name) return t->gameObject();
    return nullptr;
}

} // namespace

void StatsView::OnStart() {
    // Stops a filling that may still be waiting out its scroll delay, so that two of them do not
    // run side by side.
    StopAllRoutines();
    StartRoutine(DoFilling());
}

engine::Routine StatsView::DoFilling() {
    if (allStats.empty()) {
        GuiManager::ShowNoStateToShow(gameObject());
        co_return;
    }
    GuiManager::DestroyLastProgress();
    FillRows();
    co_await engine::WaitForSeconds(kScrollDelay);
    if (_CreditScrollUp) _CreditScrollUp->SetEnabled(true);
}

void StatsView::FillRows() {
    for (Stat& stat : allStats) FillRow(stat);
}

void StatsView::FillRow(Stat& stat) {
    GameData* profile = GameData::Current();
    // The value is stored before the row object is looked up, so a Stat without an object is still
    // refreshed. With no current profile the value is the int 0, which an IntType row shows as
    // "0".
    stat.value = profile ? profile->GetFieldValue(stat.key) : Value{0};
    engine::GameObject* row = stat.statObject.get();
    if (!row) return;
    if (auto* name = Descendant(row, "nameLabel")) {
        // A translated name label shows the name in the current language.
        if (auto* text = name->GetComponent<UILabelDynamic>()) text->SetTextKey(stat.name);
        else if (auto* label = name->GetComponent<engine::UILabel>()) label->SetText(stat.name);
    }
    if (auto* valueGo = Descendant(row, "valueLabel"))
        if (auto* label = valueGo->GetComponent<UILabelDynamic>()) {
            label->SetTextKey(RowText(stat));
            label->SetColor(stat.col);
        }
    for (auto* t : row->GetComponentsInChildren<engine::Transform>(true))
        if (t->gameObject() != row && t->gameObject()->name() == "flag") t->gameObject()->SetActive(false);
}

std::string StatsView::RowText(const Stat& stat) {
    const std::string text = parseStringFromValue(stat.value, stat.type);
    // Rows without the flag leave here, so the time format below needs roundToDecimal as well as
    // the matching key. A flagged int 7 becomes the text "7", is parsed back and ends as "7.00".
    if (!stat.roundToDecimal) return text;
    float number = 0.0f;
    // A text that does not read as a number is shown as it is.
    if (!engine::NumberText::TryParse(text, number)) return text;
    if (stat.key == "WallWalkPeriod") return formatTime(number);
    return engine::NumberText::FormatFixed(number, 2);
}

std::string StatsView::parseStringFromValue(const Value& value, PlayerPrefsWrapper::DataType type) {
    // An absent value is an expected case and returns quietly, before the type check that would
    // log it.
    if (std::holds_alternative<std::monostate>(value)) return "";
    try {
        switch (type) {
        case PlayerPrefsWrapper::StringType:
            if (const auto* s = std::get_if<std::string>(&value)) return *s;
            break;
        case PlayerPrefsWrapper::IntType:
            if (const auto* i = std::get_if<int>(&value)) return std::to_string(*i);
            break;
        case PlayerPrefsWrapper::FloatType:
            if (const auto* f = std::get_if<float>(&value)) return engine::NumberText::FormatFixed(*f, 2);
            if (const auto* d = std::get_if<double>(&value)) return engine::NumberText::FormatFixed(*d, 2);
            break;
        default: return "";
        }
        // Reached by the break of a case whose stored alternative does not match the type, such as
        // a string under IntType. The catch just below takes the exception, so callers get "" and
        // a log entry, not a throw.
        throw std::invalid_argument(std::string("the value does not fit the type ") + TypeName(type));
    } catch (const std::exception& e) {
        Debug::LogException(e);
    }
    return "";
}

std::string StatsView::formatTime(float s) {
    // The cast drops the fraction, so a unit is used once at least one whole of it is reached:
    // 5400 gives "1.50h", 3599 gives "59.98m" and 45 gives "45.00s". Negative input fails both
    // tests and stays in seconds.
    const float h = s / 3600.0f;
    if (static_cast<int>(h) > 0) return engine::NumberText::FormatFixed(h, 2) + "h";
    const float m = s / 60.0f;
    if (static_cast<int>(m) > 0) return engine::NumberText::FormatFixed(m, 2) + "m";
    return engine::NumberText::FormatFixed(s, 2) + "s";
}

StatsView::Value StatsView::getValue(const std::string& key, PlayerPrefsWrapper::DataType type) {
    switch (type) {
    case PlayerPrefsWrapper::FloatType: return PlayerPrefsWrapper::GetFloat(key, 0.0f);
    case PlayerPrefsWrapper::IntType: return PlayerPrefsWrapper::GetInt(key, 0);
    case PlayerPrefsWrapper::StringType: return PlayerPrefsWrapper::GetString(key, "");
    default: break;
    }
    Debug::LogError("Unknow key type " + key + " " + TypeName(type));
    return std::string();
}

void StatsView::RemapReferences(const engine::ReferenceMap& map) {
    map.Remap(_CreditScrollUp);
    map.Remap(leaderBoardItemIcon);
    map.Remap(viewCamera);
    map.Remap(rootForBounds);
    // The rows keep their object references inside the list, so it is walked in addition to the
    // view's own fields.
    for (Stat& stat : allStats) map.Remap(stat.statObject);
}
