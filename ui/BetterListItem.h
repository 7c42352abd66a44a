#pragma once
// Base of every list row: remembers the row's full scale and starts collapsed until its
// owner fills it.
#include "engine/Behaviour.h"
#include "engine/Vector3.h"

class BetterListItem : public engine::Behaviour {
public:
    // First call only: takes the row's scale as its full scale and collapses its height.
    // Rows set up before they were created call it from their set-up.
    void OnCreated();

    // A row layout's border share and picture size (rows that carry a picture set them).
    float backborder = 0.0f;
    int imgsize = 0;

protected:
    void OnCreate() override { OnCreated(); }

    engine::Vector3 targetScale = engine::Vector3::one();
    bool inited = false;
};
