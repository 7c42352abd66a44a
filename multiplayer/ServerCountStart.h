#pragma once
// The countdown label of the seconds left before the master starts the match.
#include <cstdint>

#include "engine/Behaviour.h"
#include "engine/Ref.h"

namespace engine {
class UILabel;
}
class UILabelDynamic;

class ServerCountStart : public engine::Behaviour {
public:
    static inline engine::Ref<ServerCountStart> instance;

    engine::Ref<engine::UILabel> titleLabel;
    engine::Ref<UILabelDynamic> label;
    std::int32_t Counter = 0;   // the last count shown

    // Shows the count: red below 6, green from 6 on.
    void Count(std::int32_t count);
    void Show();
    void Hide();

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnDestroyed() override;

private:
    void SetShown(bool shown);
};
