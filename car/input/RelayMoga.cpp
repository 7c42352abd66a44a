#include "car/input/RelayMoga.h"

engine::Ref<RelayMoga> RelayMoga::_instance;

void RelayMoga::OnCreate() { _instance = this; }

void RelayMoga::OnDestroyed() {
    if (_instance.get() == this) _instance = nullptr;
}
