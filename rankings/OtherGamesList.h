#pragma once
// The "OtherGames" screen's rows: the stored other-games list with its icons from the data
// folder, the texts in English or Arabic by the current language; a row's tap opens its link.
#include <string>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Ref.h"

namespace engine {
class UILabel;
class UITexture;
}

class OtherGamesList : public engine::Behaviour {
public:
    struct Row {
        engine::Ref<engine::GameObject> root;
        engine::Ref<engine::UITexture> icon;
        engine::Ref<engine::UILabel> title;
        engine::Ref<engine::UILabel> description;
        std::string link;
    };

    OtherGamesList() = default;
    OtherGamesList(const OtherGamesList&) = default;

    std::vector<Row> rows;
    engine::Ref<engine::GameObject> emptyLabel;   // shown while no game is stored

    void Fill();
    // Opens the link of the row whose object is row.
    void Open(engine::GameObject* row);
    int Shown() const { return shown_; }

protected:
    void OnActivated() override { Fill(); }
    void RemapReferences(const engine::ReferenceMap& map) override;

private:
    int shown_ = 0;
};

// A row's tap: tells the list above it.
class OtherGameRow : public engine::Behaviour {
public:
    OtherGameRow() { RegisterMessage("OnClick", &OtherGameRow::OnClick); }
    OtherGameRow(const OtherGameRow&) = default;
    void OnClick();
};
