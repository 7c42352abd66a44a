#pragma once
// The reward claim screen. So far only the component that marks it.
#include "engine/Behaviour.h"

class RewardClaimGui : public engine::Behaviour {};
