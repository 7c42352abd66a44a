#include "race_view/hud/RankBoard.h"

#include "engine/ui/UILabel.h"

void RankItem::Clear() {
    for (auto* label : {rankLabel.get(), nameLabel.get(), countLabel.get(), scoreLabel.get(), coinsLabel.get()}) {
        if (label) label->SetText("");
    }
}

void RankBoard::Clear() {
    for (const auto& row : rankRows) {
        if (row) row->Clear();
    }
}
