#pragma once
// One region of the plate screen's carousel; choosing it puts that region's plates on the
// garage car and stops the first-run choice by country.
#include "engine/Behaviour.h"

class NumberPlateSelect : public engine::Behaviour {
public:
    NumberPlateSelect();
    void OnSelectItem();
};
