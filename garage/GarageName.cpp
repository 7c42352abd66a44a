#include "garage/GarageName.h"

#include "core/PlayerPrefsWrapper.h"
#include "engine/GameObject.h"

engine::Ref<GarageName> GarageName::registered_;

GarageName* GarageName::instance() {
    if (!registered_) registered_ = engine::FindObjectOfType<GarageName>();
    return registered_.get();
}

void GarageName::OnCreate() { registered_ = this; }

void GarageName::OnDestroyed() {
    if (registered_.get() == this) registered_ = nullptr;
}

void GarageName::Refresh() { shown = PlayerPrefsWrapper::GetString("playerName", "<No Name>"); }
