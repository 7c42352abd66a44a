#pragma once
// The profile page's statistics list: each row shows a named field of the player's profile;
// once the rows are filled the list starts scrolling by itself.
#include <string>
#include <vector>

#include "core/PlayerPrefsWrapper.h"
#include "engine/Behaviour.h"
#include "engine/Color.h"
#include "engine/Ref.h"
#include "engine/Vector2.h"
#include "engine/Vector3.h"
#include "profile/ProfileFile.h"

class CreditScrollUp;
namespace engine {
class Camera;
}

class StatsView : public engine::Behaviour {
public:
    using Value = ProfileFieldValue;

    struct Stat {
        std::string key;    // a profile field
        std::string name;   // the text shown
        PlayerPrefsWrapper::DataType type = PlayerPrefsWrapper::IntType;
        Value value;
        engine::Color col{1.0f, 1.0f, 1.0f, 1.0f};
        engine::Ref<engine::GameObject> statObject;
        bool roundToDecimal = false;
    };

    static constexpr float kScrollDelay = 2.5f;

    std::vector<Stat> allStats;
    engine::Ref<CreditScrollUp> _CreditScrollUp;
    // Not used by the filling.
    engine::Ref<engine::GameObject> leaderBoardItemIcon;
    engine::Vector3 scale{1.0f, 1.0f, 1.0f};
    engine::Ref<engine::Camera> viewCamera;
    engine::Ref<engine::GameObject> rootForBounds;
    engine::Vector2 cellSize;

    engine::Routine DoFilling();
    // The filling's row step: every row's value read and shown now.
    void FillRows();
    // The value as text by type; "" for no value, another type, or a value that does not fit
    // the type (logged).
    static std::string parseStringFromValue(const Value& value, PlayerPrefsWrapper::DataType type);
    // Hours, else minutes, else seconds, with two decimals and "h", "m" or "s".
    static std::string formatTime(float seconds);
    // The per-profile preference by type; "" (logged) for another type.
    static Value getValue(const std::string& key, PlayerPrefsWrapper::DataType type);
    // The value label's text of a row.
    static std::string RowText(const Stat& stat);

    void RemapReferences(const engine::ReferenceMap& map) override;

protected:
    void OnStart() override;

private:
    void FillRow(Stat& stat);
};
