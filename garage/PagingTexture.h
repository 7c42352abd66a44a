/*
 * Declares a marker row that shows the selection by colour alone and is driven by the
 * "OnSelectItem" message.
 */
#pragma once
// Page markers as pictures: the picture of the chooser's selected item takes selectedColor,
// the others defaultColor.
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Color.h"
#include "engine/Ref.h"

struct MessageArg;
namespace engine {
class UITexture;
}

class PagingTexture : public engine::Behaviour {
public:
    enum class ModeType { Mode = 0, Track = 1, Difficulty = 2, Language = 3 };

    PagingTexture();

    ModeType type = ModeType::Mode;
    // The position in this list is the index read from the item's button, so the order must match
    // the chooser's indices.
    std::vector<engine::Ref<engine::UITexture>> Modes;
    // Both defaults are white and differ only in alpha, 0.35 against 1.
    engine::Color defaultColor{1.0f, 1.0f, 1.0f, 0.35f};
    engine::Color selectedColor{1.0f, 1.0f, 1.0f, 1.0f};

    void OnSelectItem(engine::GameObject* item);
    void Select(engine::UITexture* picture);
    // Gives 0 for an empty Modes as well, so check for that before indexing.
    int PictureIndex(engine::GameObject* item) const;

    void RemapReferences(const engine::ReferenceMap& map) override;

private:
    void OnSelectItemMessage(MessageArg arg);
};
