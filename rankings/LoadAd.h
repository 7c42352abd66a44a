#pragma once
// The rewarded-advert button. So far a marker: the about page keeps the colliders of objects
// that carry one when it hides the garage's top menu.
#include "engine/Behaviour.h"

class LoadAd : public engine::Behaviour {};
