#include "car/input/RelayGUIInput.h"

engine::Ref<RelayGUIInput> RelayGUIInput::instance;

void RelayGUIInput::OnCreate() { instance = this; }

void RelayGUIInput::OnDestroyed() {
    if (instance.get() == this) instance = nullptr;
}
