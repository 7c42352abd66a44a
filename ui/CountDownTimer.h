#pragma once
// A days-hours-minutes-seconds countdown shown on a label, ticking once per interval.
#include <cstdint>
#include <functional>
#include <string>

#include "engine/Behaviour.h"
#include "engine/Ref.h"

namespace engine {
class UILabel;
}

class CountDownTimer : public engine::Behaviour {
public:
    using Callback = std::function<void()>;

    Callback OnStart, OnEnd;
    engine::Ref<engine::UILabel> label;
    std::int64_t timeLeftInSeconds = 0;
    bool update = false;
    float elapsed = 0.0f;
    float interval = 1.0f;

    // Adds a new timer to owner and starts it; without a label logs an error and returns none.
    static CountDownTimer* Init(engine::GameObject* owner, engine::UILabel* lbl, std::int64_t timeLeftInMilliSec,
                                Callback onStart, Callback onEnd);
    void StartTimer();
    void EndTimer();

    // "{d}d {h}h {m}m {s}s" of a positive number of seconds; "" for 0 or less.
    static std::string Format(std::int64_t seconds);

    void RemapReferences(const engine::ReferenceMap& map) override;

protected:
    void OnFrame() override;

private:
    void Show();
    std::string shown_;
};
