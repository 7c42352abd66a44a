#pragma once
// The loading screen's tips: each time it is shown the next tip label is the one enabled;
// the index persists under "currentTip".
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Ref.h"

namespace engine {
class UILabel;
}

class Tips : public engine::Behaviour {
public:
    std::vector<engine::Ref<engine::UILabel>> tips;

    // The index after current among count tips: wraps to 0.
    static int NextIndex(int current, int count);

    void RemapReferences(const engine::ReferenceMap& map) override;

protected:
    void OnActivated() override;
};
