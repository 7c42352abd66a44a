#include "race_view/cameras/SoccerCamera.h"

engine::Ref<SoccerCamera> SoccerCamera::Instance;

void SoccerCamera::OnCreate() { Instance = this; }

void SoccerCamera::OnDestroyed() {
    if (Instance.get() == this) Instance = nullptr;
}
