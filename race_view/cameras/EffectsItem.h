#pragma once
// A button of the filter menu: a tap makes its filter the only menu filter, a second tap
// switches it off. Its picture is one cell of the 2 x 4 filter icon atlas.
#include <string>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Ref.h"
#include "engine/Vector2.h"

class UILabelDynamic;
class UITextureDynamic;

class EffectsItem : public engine::Behaviour {
public:
    EffectsItem();
    EffectsItem(const EffectsItem&) = default;

    int group = 0;
    int id = -1;
    int atlasId = 0;
    std::string title;
    engine::Ref<UILabelDynamic> label;
    engine::Ref<UITextureDynamic> icon;
    engine::Ref<UITextureDynamic> icon_d;
    bool iosOnly = false;

    // The four corners of atlas cell n: (right, top), (right, bottom), (left, bottom), (left, top).
    static std::vector<engine::Vector2> CellCorners(int n);

    // Shows or hides every descendant named "icon_d".
    void Select(bool flag);
    void OnClick();

protected:
    void OnCreate() override;
    void OnActivated() override;
    void RemapReferences(const engine::ReferenceMap& map) override;
};
