#pragma once
// The helmet market: a carousel of helmets; the selected one is stored and put on the
// garage driver. A and D (or the arrows) step along the row.
#include <string>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"

class DriverCustomizer;
class UIGridSelected;
class UILabelDynamic;

class AvatarMarket : public engine::Behaviour {
public:
    AvatarMarket();

    engine::Ref<UIGridSelected> helmets;
    engine::Ref<UILabelDynamic> helmetLabel;      // optional
    engine::Ref<DriverCustomizer> customizer;
    std::vector<engine::Ref<engine::GameObject>> disableGui;

    // The cached market, else the scene's first, else none.
    static AvatarMarket* instance();

    void OnSelectItem(engine::GameObject* item);
    void reset(engine::GameObject* item);
    void UpdateMarket();
    template <class T> T* getSelected() const {
        engine::GameObject* selected = SelectedItem();
        return selected ? selected->GetComponent<T>() : nullptr;
    }

    void RemapReferences(const engine::ReferenceMap& map) override;

protected:
    void OnStart() override;
    void OnFrame() override;
    void OnDestroyed() override;

private:
    engine::GameObject* SelectedItem() const;
    void SelectNeighbour(bool right);
    static engine::Ref<AvatarMarket> cached_;
};
