#include "garage/SelectCarGrid.h"

engine::Ref<SelectCarGrid> SelectCarGrid::instance;

void SelectCarGrid::OnCreate() { instance = this; }

void SelectCarGrid::OnDestroyed() {
    if (instance.get() == this) instance = nullptr;
}
