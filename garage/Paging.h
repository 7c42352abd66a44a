#pragma once
// Page markers as buttons: the marker of the chooser's selected item is told "Select", the
// others "DeSelect".
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Ref.h"

struct MessageArg;
class PaggingButtonClick;

class Paging : public engine::Behaviour {
public:
    enum class ModeType { Mode = 0, Track = 1, Difficulty = 2, Language = 3, Offer = 4 };

    Paging();

    ModeType type = ModeType::Mode;
    std::vector<engine::Ref<PaggingButtonClick>> buttons;

    void OnSelectItem(engine::GameObject* item);
    void Select(PaggingButtonClick* marker);
    // The marker index for item; 0 when it has no usable index.
    int MarkerIndex(engine::GameObject* item) const;

    void RemapReferences(const engine::ReferenceMap& map) override;

private:
    void OnSelectItemMessage(MessageArg arg);
};
