#pragma once
// One card of the offers carousel; its index is the offer's position in the offers list.
#include <cstdint>

#include "engine/Behaviour.h"

class OfferItem : public engine::Behaviour {
public:
    std::int32_t index = 0;
};
