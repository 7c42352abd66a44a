#pragma once
// The photo mode of a race. So far what the input relay reads and calls.
#include "engine/Behaviour.h"
#include "engine/Ref.h"

class Director : public engine::Behaviour {
public:
    static bool IsVisible;
    static engine::Ref<Director> instance;

    bool _shouldPlay = true;
    bool shouldPlay() const { return _shouldPlay; }

    void Open();
    void Close();

protected:
    void OnCreate() override;
    void OnDestroyed() override;
};
