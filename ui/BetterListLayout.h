#pragma once
// Per screen aspect, the rows, row size and drag scale of the list beside it, taken from the
// control layout's fit notification.
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Event.h"
#include "engine/Vector2.h"

class BetterListLayout : public engine::Behaviour {
public:
    struct BetterLayout {
        float aspect = 0.0f;
        int rowsCount = 0;
        engine::Vector2 cellSize;
        engine::Vector2 uiScale{1.0f, 1.0f};
    };

    BetterListLayout() = default;
    BetterListLayout(const BetterListLayout& o) : Behaviour(o), betterLayout(o.betterLayout) {}

    std::vector<BetterLayout> betterLayout;

    // Copies the first layout of that aspect into the list; takes effect at the next drag.
    void OnLayoutChanged(float aspect);

protected:
    void OnStart() override;

private:
    engine::EventToken layoutChanged_;
};
