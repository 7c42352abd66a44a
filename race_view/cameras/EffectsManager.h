#pragma once
// The numbered camera filters of a scene: one menu filter at a time through the filter
// items, and single entries switched directly by number (3 focus, 4 radial blur, 8 blur,
// 9 depth of field).
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Ref.h"

namespace engine { class ImageEffect; }
class EffectsItem;

class EffectsManager : public engine::Behaviour {
public:
    static constexpr int kFocus = 3, kRadialBlur = 4, kBlur = 8, kDepthOfField = 9;

    std::vector<engine::Ref<engine::ImageEffect>> fects;
    int lastId = -1;

    // Cached; searched by type when none is cached.
    static EffectsManager* instance();

    // A menu tap: the tapped item is selected exactly when its filter went on.
    void EnableFilter(EffectsItem* item);
    // Menu filter id on, or off when it is the menu filter already; true when one went on.
    bool EnableFilter(int id);
    // Every entry off but focus and blur; every menu item unselected.
    void Reset();
    // Entry id on or off; an id outside the list is logged and changes nothing.
    void ToggleFilter(int id, bool state);
    // Every entry off; every menu item unselected.
    void ResetAll();
    // Entry id, or null outside the list.
    engine::ImageEffect* Filter(int id) const;

protected:
    void OnCreate() override;
    void OnDestroyed() override;
    void RemapReferences(const engine::ReferenceMap& map) override;

private:
    static engine::Ref<EffectsManager> instance_;
    void UnselectItems();
};
