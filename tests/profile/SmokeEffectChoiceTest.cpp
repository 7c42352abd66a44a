// The smoke and effect choices: a colour set stored as the packed list's Base64 and shown on
// materials 1 to 3 of the preview tyres (their own copies), short lists and tyres skipped, the
// race reading the choice back; an effect stored by name; the effect carousel's keys.
#include <memory>
#include <string>
#include <vector>

#include "ProfileEngineFixture.h"
#include "core/EncryptedPlayerPrefs.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/KeyCode.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Shader.h"
#include "profile/BuyEffect.h"
#include "profile/BuyEffectGui.h"
#include "profile/BuySmoke.h"
#include "race_view/hud/progressBarGUI.h"
#include "ui/UIGridSelected.h"
#include "world/CarSmoke.h"

namespace {

using engine::Color;
using engine::GameObject;

const Color kRed{1, 0, 0, 1}, kWhite{1, 1, 1, 1}, kGreen{0, 1, 0, 1}, kBlue{0, 0, 1, 1}, kGrey{0.5f, 0.5f, 0.5f, 1};

class SmokeEffectChoiceTest : public ProfileEngineFixture {
protected:
    void SetUp() override {
        ProfileEngineFixture::SetUp();
        shared = std::make_shared<engine::Material>(engine::Shader::Find("Unlit/Color"));
        shared->SetColor(kGrey);
    }
    // A preview tyre of `materials` slots, all but the first sharing one grey material.
    engine::Renderer* Tyre(const std::string& name, int materials) {
        auto* go = GameObject::Create(name);
        auto* renderer = go->AddComponent<engine::MeshRenderer>();
        for (int i = 0; i < materials; ++i)
            renderer->sharedMaterials.push_back(i == 0 ? std::make_shared<engine::Material>(*shared) : shared);
        return renderer;
    }
    ColorButton* Choice(const std::vector<Color>& colours) {
        auto* go = GameObject::Create("Choice");
        go->AddComponent<progressBarGUI>()->colors = colours;
        return go->AddComponent<ColorButton>();
    }
    static Color Slot(engine::Renderer* r, std::size_t i) { return r->sharedMaterials[i]->GetColor("_Color"); }
    std::shared_ptr<engine::Material> shared;
};

TEST_F(SmokeEffectChoiceTest, AColourSetIsStoredPackedAndColoursMaterialsOneToThree) {
    auto* tyre1 = Tyre("smoke_tyre1", 4);
    auto* tyre2 = Tyre("smoke_tyre2", 4);
    GameObject::Create("Preview")->AddComponent<BuySmoke>();
    ColorButton* choice = Choice({kRed, kWhite, kGreen, kWhite, kBlue});
    Frames(1);
    choice->OnSelectItem();
    EXPECT_EQ(EncryptedPlayerPrefs::GetString("SmokeColor"),
              "BQAAAIA/AAAAAAAAAAAAAIA/AACAPwAAgD8AAIA/AACAPwAAAAAAAIA/AAAAAAAAgD8AAIA/AACAPwAAgD8AAIA/AAAAAAAAAAAAAIA/AACAPw==");
    for (auto* tyre : {tyre1, tyre2}) {
        EXPECT_EQ(Slot(tyre, 1), kRed);
        EXPECT_EQ(Slot(tyre, 2), kGreen);
        EXPECT_EQ(Slot(tyre, 3), kBlue);
    }
    EXPECT_EQ(shared->GetColor("_Color"), kGrey) << "the shared material is untouched";
    // The race's smoke reads the same choice.
    EXPECT_EQ(CarSmoke::LoadColors(), (std::vector<Color>{kRed, kWhite, kGreen, kWhite, kBlue}));
}

TEST_F(SmokeEffectChoiceTest, AShortListOrAShortTyreColoursWhatItHas) {
    auto* wide = Tyre("smoke_tyre1", 4);
    auto* narrow = Tyre("smoke_tyre2", 2);
    auto* preview = GameObject::Create("Preview")->AddComponent<BuySmoke>();
    Frames(1);
    preview->SettyresColor({kRed, kWhite, kGreen});   // colour 4 missing
    EXPECT_EQ(Slot(wide, 1), kRed);
    EXPECT_EQ(Slot(wide, 2), kGreen);
    EXPECT_EQ(Slot(wide, 3), kGrey);
    EXPECT_EQ(Slot(narrow, 1), kRed);
    ASSERT_EQ(narrow->sharedMaterials.size(), 2u);
    preview->SettyresColor({});
    EXPECT_EQ(Slot(wide, 1), kRed) << "nothing to apply";
}

TEST_F(SmokeEffectChoiceTest, AStoredChoiceShowsWhenThePreviewStartsAndAnUnreadableOneChangesNothing) {
    BuySmoke::StoreColors({kBlue, kWhite, kRed, kWhite, kGreen});
    auto* tyre = Tyre("smoke_tyre1", 4);
    GameObject::Create("Preview")->AddComponent<BuySmoke>();
    Frames(1);
    EXPECT_EQ(Slot(tyre, 1), kBlue);
    EXPECT_EQ(Slot(tyre, 3), kGreen);

    EncryptedPlayerPrefs::SetString("SmokeColor", "not base64 !");
    auto* other = Tyre("smoke_tyre1", 4);
    engine::DestroyImmediate(tyre->gameObject());
    GameObject::Create("Preview2")->AddComponent<BuySmoke>();
    Frames(1);
    EXPECT_EQ(Slot(other, 1), kGrey);
    EXPECT_TRUE(BuySmoke::StoredColors().empty());
}

TEST_F(SmokeEffectChoiceTest, DestroyingAColourItemForgetsTheSharedPreview) {
    Tyre("smoke_tyre1", 4);
    auto* first = GameObject::Create("Preview")->AddComponent<BuySmoke>();
    ColorButton* a = Choice({kRed, kWhite, kGreen, kWhite, kBlue});
    ColorButton* b = Choice({kBlue, kWhite, kGreen, kWhite, kRed});
    Frames(1);
    EXPECT_EQ(ColorButton::buyButton.get(), first);
    engine::DestroyImmediate(a->gameObject());
    EXPECT_FALSE(ColorButton::buyButton);
    b->OnSelectItem();
    EXPECT_EQ(ColorButton::buyButton.get(), first) << "found again";
}

TEST_F(SmokeEffectChoiceTest, AnEffectIsStoredByNameAndTheKeysStepToItsNeighbours) {
    auto* row = GameObject::Create("effects");
    auto* grid = row->AddComponent<UIGridSelected>();
    std::vector<EffectButton*> items;
    for (const char* name : {"TNT", "Glass"}) {
        auto* go = GameObject::Create(std::string(name) + "Effect");
        go->transform()->SetParent(row->transform(), false);
        items.push_back(go->AddComponent<EffectButton>());
        items.back()->effect = name;
    }
    items[0]->Right = items[1];
    items[1]->Left = items[0];
    auto* keys = GameObject::Create("BuyEffect")->AddComponent<BuyEffectGui>();
    keys->grid = grid;
    Frames(1);
    grid->ForceSelected(items[0]->gameObject());
    EXPECT_EQ(EncryptedPlayerPrefs::GetString("EffectPrefab"), "TNT");
    struct Step {
        engine::KeyCode key;
        const char* selected;
    };
    const Step steps[] = {{engine::KeyCode::D, "Glass"},
                          {engine::KeyCode::RightArrow, "Glass"},   // no right neighbour: stays
                          {engine::KeyCode::A, "TNT"},
                          {engine::KeyCode::LeftArrow, "TNT"}};
    for (const Step& s : steps) {
        engine::Input::SetKey(s.key, true);
        Frames(1);
        engine::Input::SetKey(s.key, false);
        Frames(1);
        EXPECT_EQ(keys->getSelected<EffectButton>()->effect, s.selected);
        EXPECT_EQ(EncryptedPlayerPrefs::GetString("EffectPrefab"), s.selected);
    }
}

} // namespace
