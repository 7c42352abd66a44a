#pragma once
// A team board of the score card or the HUD. So far its rows and their clearing.
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Ref.h"

namespace engine { class UILabel; }

// One row: rank, name and score labels.
class RankItem : public engine::Behaviour {
public:
    engine::Ref<engine::UILabel> rankLabel, nameLabel, countLabel, scoreLabel, coinsLabel;
    void Clear();
};

class RankBoard : public engine::Behaviour {
public:
    engine::Ref<engine::UILabel> clubTitle;
    engine::Ref<engine::UILabel> clubScore;
    std::vector<engine::Ref<RankItem>> rankRows;
    // Empties every row.
    void Clear();
};
