#pragma once
// An empty receiver of the carousel's selection messages on pages and rows.
#include "engine/Behaviour.h"

class leaderBoardOnSelect : public engine::Behaviour {
public:
    leaderBoardOnSelect() {
        RegisterMessage("OnSelectItem", &leaderBoardOnSelect::OnSelectItem);
        RegisterMessage("OnUnSelectItem", &leaderBoardOnSelect::OnUnSelectItem);
    }
    leaderBoardOnSelect(const leaderBoardOnSelect&) = default;
    void OnSelectItem() {}
    void OnUnSelectItem() {}
};
