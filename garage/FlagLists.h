#pragma once
// The flag choosers: an item of a flag list (flagInformation), the list's layout in columns
// (ObjectsPadding) and the country chooser grid the club screens open (CountrySelection).
#include <functional>
#include <string>

#include "engine/Behaviour.h"
#include "engine/Ref.h"
#include "engine/Vector2.h"
#include "engine/Vector3.h"

namespace engine {
class UIDraggableCamera;
class UIGrid;
}
class MoveSelectionGUI;

class flagInformation : public engine::Behaviour {
public:
    std::string fileName;   // "flag_" + code
    engine::Vector3 originalScale = engine::Vector3::one();
    bool selected = false;

    flagInformation();
    void createContent(const engine::GameObject* itemTemplate);
    void clearContent();
    void OnSelectItem();
    void OnUnSelectItem();
    // fileName without "flag_".
    std::string Code() const;
};

class ObjectsPadding : public engine::Behaviour {
public:
    engine::Vector2 padding;
    int colums = 5;

    void Reposition();
    // Items without a flag first; then by code (and each item is renamed code + "_Flag").
    static int CompareGoByCountryName(engine::GameObject* a, engine::GameObject* b);

protected:
    void OnStart() override;
};

class CountrySelection : public engine::Behaviour {
public:
    engine::Ref<engine::UIGrid> grid;
    engine::Ref<engine::UIDraggableCamera> draggableCamera;
    engine::Ref<MoveSelectionGUI> Selector;
    std::function<void(const std::string&)> OnSelection;

    CountrySelection();
    void FillCountryList();
    void OnCountrySelect(engine::GameObject* item);
    void Clear();

protected:
    void RemapReferences(const engine::ReferenceMap& map) override;
};
