#pragma once
// Steps the "arenaGrid" carousel one item left or right; at an end it shifts the row instead.
#include "engine/Behaviour.h"
#include "engine/Ref.h"
#include "engine/Vector3.h"

class Tolmek_arena_nextButton : public engine::Behaviour {
public:
    enum class NextType { Left = 0, Right = 1 };

    Tolmek_arena_nextButton();
    Tolmek_arena_nextButton(const Tolmek_arena_nextButton&) = default;

    NextType type = NextType::Left;
    float boarderShift = 0.0f;
    engine::Ref<engine::GameObject> arenaGrids;
    engine::Vector3 temp;

    void OnClick();

protected:
    void OnStart() override;
    void RemapReferences(const engine::ReferenceMap& map) override;

private:
    bool loggedMissing_ = false;
};
