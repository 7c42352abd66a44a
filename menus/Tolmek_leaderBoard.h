#pragma once
// The older main menu's score panel: keeps its four filters, switches its column headers
// between path and time, and clears and rebuilds its table. Nothing fetches its scores.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Ref.h"

namespace engine {
class Transform;
}

class Tolmek_leaderBoard : public engine::Behaviour {
public:
    struct ScoreRecord {
        std::string name;
        float score = 0.0f;
        std::string mode;
        std::string arena;
        std::string level;
        std::string time;
    };
    struct ScoreReplay {
        bool succeed = false;
        std::vector<ScoreRecord> scores;
    };

    static constexpr const char* kRowTemplate = "leaderBoardLabel";
    static constexpr const char* kTablePath = "Camera/Anchor/Panel/window/playersView/Anchor/players";

    Tolmek_leaderBoard();
    Tolmek_leaderBoard(const Tolmek_leaderBoard&) = default;

    std::vector<std::string> selectedTime;
    std::vector<std::string> selectedArena;
    std::vector<std::string> selectedLevel;
    std::vector<std::string> selectedMode;
    engine::Ref<engine::GameObject> loading;
    engine::Ref<engine::GameObject> levels;   // the level header
    engine::Ref<engine::GameObject> times;    // the time header
    float cellHeight = 30.0f;
    // Anchors of the columns rank, name, score, mode, arena, and level or time.
    std::vector<engine::Ref<engine::Transform>> colomns;
    bool isChangeModeLabels = false;
    std::int32_t recordsCount = 0;

    void onTimeChanged(std::vector<std::string> texts);
    void onArenaChanged(std::vector<std::string> texts);
    void onLevelChanged(std::vector<std::string> texts);
    void onModeChanged(std::vector<std::string> texts);

    engine::Transform* Table() const;
    void ClearRecords();
    void AddRecord(engine::Transform* parent, const ScoreRecord& record);
    // Highest score first.
    static bool Compare(const ScoreRecord& x, const ScoreRecord& y);

protected:
    void OnStart() override;
    void RemapReferences(const engine::ReferenceMap& map) override;

private:
    engine::Routine changeModeLabels();
    engine::Routine DoRequest();
    engine::Routine Request();
    void AddCell(engine::Transform* parent, const engine::GameObject* row, std::size_t column, int n,
                 const std::string& text);

    bool loggedMissingColumn_ = false;
};
