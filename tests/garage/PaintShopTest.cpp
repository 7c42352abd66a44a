// The paint palette, the paint shop and its colour buttons, the body-texture reaction of a car
// model and the page marker rows.
#include <memory>
#include <string>
#include <vector>

#include "GarageFixture.h"
#include "engine/Asset.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/Transform.h"
#include "engine/Value.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Shader.h"
#include "engine/ui/UITexture.h"
#include "garage/CameraRotate.h"
#include "garage/OnBodyTextureChanged.h"
#include "garage/Paging.h"
#include "garage/PagingTexture.h"
#include "garage/PaintButton.h"
#include "garage/PaintPalette.h"
#include "garage/PaintShop.h"
#include "garage/scrollerNextButton.h"
#include "menus/DifficultyButton.h"
#include "menus/LanguageButton.h"
#include "menus/ModeButton.h"
#include "menus/PhotonModeButton.h"
#include "menus/TrackButton.h"
#include "profile/OfferItem.h"
#include "ui/PaggingButtonClick.h"
#include "ui/UITextureDynamic.h"

namespace {

using engine::Color;
using engine::GameObject;

// A null parent leaves the object at the root of the scene. Passing false to SetParent keeps the
// local position instead of the world position.
GameObject* PaintUnder(GameObject* parent, const std::string& name) {
    auto* go = GameObject::Create(name);
    if (parent) go->transform()->SetParent(parent->transform(), false);
    return go;
}

// The colour for "None" differs from grey, black and clear on purpose. A test can then tell a
// fallback to the palette's "None" entry from the clear colour given when there is no such entry.
const Color kPaintRed(1, 0, 0, 1), kPaintGrey(0.5f, 0.5f, 0.5f, 1), kPaintBlack(0, 0, 0, 1), kPaintNone(0.2f, 0.2f, 0.2f, 1);
const Color kPaintClear(0, 0, 0, 0);

// The palette is loaded through a registered asset and then cached, so a test that wants other
// colours must both replace the asset and drop the cached copy, which UsePalette does in one go.
// Rig is optional: a test that doesn't call it runs without a garage camera, and next and previous
// stay null.
class PaintShopTest : public GarageFixture {
protected:
    void SetUp() override {
        GarageFixture::SetUp();
        UsePalette({{"None", kPaintNone}, {"Red", kPaintRed}, {"Black", kPaintBlack}});
    }
    void TearDown() override {
        // The empty factory takes the test's palette out of the registry, and Forget drops the
        // cached copy. Both are needed, or the next user of the palette would still see this
        // test's colours.
        engine::Resources::RegisterAsset(PaintPalette::AssetName, {});
        PaintPalette::Forget();
        GarageFixture::TearDown();
    }
    static void UsePalette(std::vector<PaintPalette::ColorsKey> colors) {
        // The factory holds its own copy of the colours, as it may run long after the caller's
        // list is gone. Each call builds a new palette.
        engine::Resources::RegisterAsset(PaintPalette::AssetName, [colors] {
            auto palette = std::make_shared<PaintPalette>();
            palette->colors = colors;
            return palette;
        });
        // Must follow the registration. Until the cached palette is dropped, instance() has no
        // reason to ask for the new one, and any reference taken from it earlier should not be
        // used after this point.
        PaintPalette::Forget();
    }
    // A garage rig with its two car arrows.
    CameraRotate* Rig() {
        auto* rigGo = GameObject::Create("CameraRig");
        // The rig is put together while inactive, so the arm, the camera, the GUI object and both
        // arrows are in place when CameraRotate is switched on.
        rigGo->SetActive(false);
        PaintUnder(PaintUnder(rigGo, "CameraArm"), "MainCamera")->AddComponent<engine::Camera>();
        auto* rig = rigGo->AddComponent<CameraRotate>();
        auto* gui = PaintUnder(nullptr, "GarageGUI");
        rig->guiObject = gui;
        next = PaintUnder(gui, "NextCar");
        rig->selectNextCar = next->AddComponent<scrollerNextButton>();
        previous = PaintUnder(gui, "PrevCar");
        rig->selectPrevCar = previous->AddComponent<scrollerNextButton>();
        rigGo->SetActive(true);
        RunFrames(1);
        return rig;
    }
    GameObject* next = nullptr;
    GameObject* previous = nullptr;
};

TEST_F(PaintShopTest, PaletteLooksUpByExactNameAndFallsBackToNone) {
    const PaintPalette& palette = PaintPalette::instance();
    EXPECT_EQ(palette.GetColor("Red"), kPaintRed);
    // Names are matched with their case, so "red" is as unknown as the empty name and both give
    // the colour of "None".
    EXPECT_EQ(palette.GetColor("red"), kPaintNone);
    EXPECT_EQ(palette.GetColor(""), kPaintNone);
    UsePalette({{"Red", kPaintRed}});
    // instance() is called again here because UsePalette has dropped the palette that the
    // reference above was bound to. Without a "None" entry, unknown names give the clear colour.
    EXPECT_EQ(PaintPalette::instance().GetColor("Blue"), kPaintClear);
    EXPECT_EQ(PaintPalette::instance().NoneColor(), kPaintClear);
}

TEST_F(PaintShopTest, RandomColourWithoutBlackAndGreyNeverLoops) {
    struct Case {
        std::vector<PaintPalette::ColorsKey> colors;
        Color expected;
    };
    // The first two rows leave Red as the only colour allowed, with a repeated Grey in the second.
    // The last two leave nothing to choose, where a method that redraws until it gets a permitted
    // colour would never return. They must give clear.
    const Case cases[] = {
        {{{"Black", kPaintBlack}, {"Grey", kPaintGrey}, {"Red", kPaintRed}}, kPaintRed},
        {{{"Grey", kPaintGrey}, {"Red", kPaintRed}, {"Black", kPaintBlack}, {"Grey", kPaintGrey}}, kPaintRed},
        {{{"Black", kPaintBlack}, {"Grey", kPaintGrey}}, kPaintClear},
        {{}, kPaintClear},
    };
    for (const Case& c : cases) {
        UsePalette(c.colors);
        // The draw is random, so a single one could miss an error by luck. If black and grey were
        // let through in the first row, 40 draws would all be red with a chance of only one in 3
        // to the power of 40.
        for (int draw = 0; draw < 40; ++draw) EXPECT_EQ(PaintPalette::instance().GetRandomColorExcludeBlackGrey(), c.expected);
    }
    // The palette in force is still that of the last row, the empty one, so the plain draw is also
    // checked with nothing to choose from.
    EXPECT_EQ(PaintPalette::instance().GetRandomColor(), kPaintClear);
    UsePalette({{"Black", kPaintBlack}});
    // The plain draw leaves nothing out, so a palette of black alone gives black.
    EXPECT_EQ(PaintPalette::instance().GetRandomColor(), kPaintBlack);
}

TEST_F(PaintShopTest, PaletteAssetReadsItsColoursAndABrokenOneIsEmpty) {
    engine::Resources::RegisterAsset(PaintPalette::AssetName, [] {
        // Four entries, each a different case. "Red" has no fourth number and gets full alpha, and
        // "Half" brings its own. "Bad" keeps its place but becomes clear, because its colour is
        // not a list. The bare 7 is not an entry at all and is dropped, which leaves three.
        return std::make_shared<engine::TextAsset>(
            R"({"colors": [{"key": "Red", "color": [1, 0, 0]}, {"key": "Half", "color": [0, 0, 1, 0.5]},
                           {"key": "Bad", "color": "blue"}, 7]})");
    });
    PaintPalette::Forget();
    const auto& colors = PaintPalette::instance().colors;
    // An ASSERT, since the lines below index the first three entries.
    ASSERT_EQ(colors.size(), 3u);
    EXPECT_EQ(colors[0].color, kPaintRed);
    EXPECT_EQ(colors[1].color, Color(0, 0, 1, 0.5f));
    EXPECT_EQ(colors[2].color, kPaintClear);
    // Three ways to be broken: text that is not JSON, JSON whose root is a list instead of an
    // object, and a "colors" that is not a list. Each must give an empty palette that can still be
    // asked for a random colour.
    for (const char* text : {"not json", "[1, 2]", R"({"colors": 3})"}) {
        engine::Resources::RegisterAsset(PaintPalette::AssetName, [text] { return std::make_shared<engine::TextAsset>(text); });
        PaintPalette::Forget();
        EXPECT_TRUE(PaintPalette::instance().colors.empty()) << text;
        EXPECT_EQ(PaintPalette::instance().GetRandomColor(), kPaintClear);
    }
}

TEST_F(PaintShopTest, ShippedPaletteNamesTheColoursTheCodeReliesOn) {
    // Removes the small palette that SetUp registered, so that instance() has to fall back to the
    // one that ships with the game.
    engine::Resources::RegisterAsset(PaintPalette::AssetName, {});
    PaintPalette::Forget();
    const PaintPalette& palette = PaintPalette::instance();
    EXPECT_GE(palette.colors.size(), 8u);
    // "None" is the fallback for unknown names, and "Black" and "Grey" are the names the
    // restricted random draw leaves out. Renaming one of them in the palette would change those
    // results without an error.
    for (const char* key : {"None", "Black", "Grey"}) {
        bool found = false;
        for (const auto& entry : palette.colors) found = found || entry.key == key;
        EXPECT_TRUE(found) << key;
    }
}

TEST_F(PaintShopTest, TwoClicksOpenThenCloseBothPanelsAndTheArrowsFollow) {
    Rig();
    auto* shopGo = GameObject::Create("PaintButton");
    // Inactive until both panels are assigned, so the shop's start-up code already finds them.
    shopGo->SetActive(false);
    auto* shop = shopGo->AddComponent<PaintShop>();
    shop->primaryPaint = PaintUnder(nullptr, "PrimaryPaint");
    shop->secondaryPaint = PaintUnder(nullptr, "SecondaryPaint");
    shopGo->SetActive(true);
    EXPECT_EQ(PaintShop::Instance.get(), shop);
    // The number at the end is the size of the palette from SetUp. Adding a colour there changes
    // this text.
    EXPECT_TRUE(debugLog->Contains("PaintPalette.instance.colors.Count3"));

    shopGo->SendMessage("OnClick");
    EXPECT_TRUE(shop->paintsVisible);
    EXPECT_TRUE(shop->primaryPaint->activeSelf());
    EXPECT_TRUE(shop->secondaryPaint->activeSelf());
    // The panels are checked straight after the click, but the arrows are given a second, because
    // they follow the shop's state later and not within the click.
    RunSeconds(1.0);
    EXPECT_FALSE(next->activeSelf());
    EXPECT_FALSE(previous->activeSelf());

    shopGo->SendMessage("OnClick");
    EXPECT_FALSE(shop->paintsVisible);
    EXPECT_FALSE(shop->primaryPaint->activeSelf());
    EXPECT_FALSE(shop->secondaryPaint->activeSelf());
    RunSeconds(1.0);
    EXPECT_TRUE(next->activeSelf());
    EXPECT_TRUE(previous->activeSelf());

    // Disabling the shop closes open panels.
    shopGo->SendMessage("OnClick");
    // Closing on disable also resets paintsVisible, so the next click after the shop comes back
    // opens the panels instead of closing hidden ones.
    shopGo->SetActive(false);
    EXPECT_FALSE(shop->paintsVisible);
    EXPECT_FALSE(shop->primaryPaint->activeSelf());
}

TEST_F(PaintShopTest, ShopWorksWithoutAGarageCamera) {
    // Rig is not called here, so there is no CameraRotate to tell about the panels, and both panel
    // fields are left unset. The click must still flip the state.
    auto* shop = GameObject::Create("PaintButton")->AddComponent<PaintShop>();
    shop->OnClick();
    EXPECT_TRUE(shop->paintsVisible);
    // A null car is accepted and leaves carInfo empty.
    shop->Setup(nullptr);
    EXPECT_FALSE(shop->carInfo);
}

TEST_F(PaintShopTest, ColourButtonTintsMarksAndHoldsTheCamera) {
    CameraRotate* rig = Rig();
    auto* go = GameObject::Create("Paint Red");
    go->SetActive(false);
    auto* iconGo = PaintUnder(go, "Icon");
    // The picture and its texture are added before the button, and the whole tree is still
    // inactive, so the button can find them when it is switched on.
    iconGo->AddComponent<engine::UITexture>();
    auto* picture = iconGo->AddComponent<UITextureDynamic>();
    // The marker sits two levels down, under "Frame", so the button must search deeper than its
    // direct children.
    auto* selector = PaintUnder(PaintUnder(go, "Frame"), "selector");
    auto* button = go->AddComponent<PaintButton>();
    button->colorName = "Red";
    go->SetActive(true);
    // The test never assigns icon, so this shows that the button found the picture by itself.
    EXPECT_EQ(button->icon.get(), picture);
    EXPECT_FALSE(selector->activeSelf());
    RunFrames(1);
    EXPECT_EQ(picture->TextureColor(), kPaintRed);
    button->colorName = "Unknown";
    // The name was changed without any call to the button, so the tint must be worked out again as
    // frames run. An unknown name takes the "None" colour.
    RunFrames(1);
    EXPECT_EQ(picture->TextureColor(), kPaintNone);

    // The marker is on only when the name passed equals the button's own colorName, which is
    // "Unknown" by now. "Red" therefore switches it off, although the button started out as the
    // red one.
    button->makeSelection("Unknown");
    EXPECT_TRUE(selector->activeSelf());
    button->makeSelection("Red");
    EXPECT_FALSE(selector->activeSelf());

    struct Case {
        const char* what;
        float before, after;
    };
    // Each action raises the hold to its own minimum and never shortens a longer one: a click
    // turns 0.05 into 0.2 but leaves 0.5 alone. A drag asks for only 0.1, and a release asks for
    // nothing.
    const Case holds[] = {{"press", 0.0f, 0.2f}, {"release", 0.0f, 0.0f}, {"click", 0.05f, 0.2f},
                          {"select", 0.0f, 0.2f}, {"drag", 0.0f, 0.1f}, {"click", 0.5f, 0.5f}};
    for (const Case& c : holds) {
        // Set anew for every row, as the rig keeps the hold left by the row before. No frame runs
        // between this and the check, so the hold can't count down in the meantime.
        rig->DisableRotating = c.before;
        const std::string what = c.what;
        if (what == "press") button->OnPress(true);
        else if (what == "release") button->OnPress(false);
        else if (what == "click") button->OnClick();
        else if (what == "select") button->OnSelectItem();
        else button->OnDrag({3, 0});
        EXPECT_FLOAT_EQ(rig->DisableRotating, c.after) << c.what << " from " << c.before;
    }
}

// Adds a car model with named mesh parts to the paint fixture. Parts hang directly under the
// model, and a change finds them by name, so the names given to Part decide which changes apply to
// them.
class BodyTextureTest : public PaintShopTest {
protected:
    void SetUp() override {
        PaintShopTest::SetUp();
        model = GameObject::Create("Car");
    }
    engine::MeshRenderer* Part(const std::string& name) {
        auto* go = PaintUnder(model, name);
        auto* r = go->AddComponent<engine::MeshRenderer>();
        // Two slots, both white, so that a swapped slot stands out by its colour and the untouched
        // one can be checked beside it.
        r->sharedMaterials = {Material(Color::white()), Material(Color::white())};
        return r;
    }
    // Every call makes a new material. Slots therefore never share one by accident, and comparing
    // pointers is meaningful.
    static std::shared_ptr<engine::Material> Material(Color c) {
        auto m = std::make_shared<engine::Material>(engine::Shader::Find("Diffuse"));
        m->SetColor(c);
        return m;
    }
    GameObject* model = nullptr;
};

TEST_F(BodyTextureTest, ChangeBodyToSwapsListedSlotsOnEveryMatchingMesh) {
    auto* left = Part("body_left");
    auto* right = Part("body_right");
    auto* wheel = Part("wheel");
    auto* changed = model->AddComponent<OnBodyTextureChanged>();
    auto carbon = Material(kPaintBlack);
    // An entry gives the change's name, the mesh name to match, the slot and the new material.
    // "body" fits both body_left and body_right, while the chrome entry must stay idle when
    // "carbon" is asked for.
    changed->changes = {{"carbon", "body", 1, carbon, {}}, {"chrome", "wheel", 0, Material(kPaintGrey), {}}};
    // This copies the pointers, not the materials, so the comparison at the end proves that the
    // wheel still has the very same material objects.
    const auto wheelBefore = wheel->sharedMaterials;

    changed->ChangeBodyTo("Carbon");   // names are exact
    changed->ChangeBodyTo("stripes");
    EXPECT_EQ(left->sharedMaterials[1]->color(), Color::white());

    changed->ChangeBodyTo("carbon");
    for (auto* r : {left, right}) {
        ASSERT_EQ(r->sharedMaterials.size(), 2u);
        EXPECT_EQ(r->sharedMaterials[1]->color(), kPaintBlack);
        // If the renderers shared the listed material, tinting one mesh later would tint the other
        // and the entry itself as well. The two sides must differ from each other for the same
        // reason.
        EXPECT_NE(r->sharedMaterials[1], carbon);   // a copy per renderer
        EXPECT_EQ(r->sharedMaterials[0]->color(), Color::white());
    }
    EXPECT_NE(left->sharedMaterials[1], right->sharedMaterials[1]);
    EXPECT_EQ(wheel->sharedMaterials, wheelBefore);
    EXPECT_EQ(changed->getMeshs("body").size(), 2u);
}

TEST_F(BodyTextureTest, ASlotPastTheEndIsLoggedAndEndsOnlyThatChange) {
    auto* body = Part("body");
    auto* changed = model->AddComponent<OnBodyTextureChanged>();
    // Slot 5 doesn't exist on a mesh with two. The second entry has the same change name and a
    // valid slot, so it shows that the loop goes on after the failed one.
    changed->changes = {{"carbon", "body", 5, Material(kPaintBlack), {}}, {"carbon", "body", 0, Material(kPaintRed), {}}};
    changed->ChangeBodyTo("carbon");
    EXPECT_TRUE(debugLog->Contains("out of range"));
    EXPECT_EQ(body->sharedMaterials[0]->color(), kPaintRed);
    // The list of materials must not be grown to make room for slot 5.
    EXPECT_EQ(body->sharedMaterials.size(), 2u);
}

// One item per chooser kind, and a marker row of each kind over three markers.
class PagingTest : public PaintShopTest {
protected:
    // The type is given explicitly at each call, which lets a lambda without captures convert to
    // the plain function pointer. A lambda that captures something would not compile here.
    template <class T>
    GameObject* Item(void (*set)(T&)) {
        auto* go = GameObject::Create("item");
        set(*go->AddComponent<T>());
        return go;
    }
    std::vector<GameObject*> markers;
    std::vector<engine::UITexture*> pictures;

    // Each marker has two children, "icon" for the unlit and "icon_d" for the lit state. The dots
    // are also kept in markers, so LitMarker always reads the row made last.
    Paging* Markers(Paging::ModeType type) {
        auto* paging = GameObject::Create("paging")->AddComponent<Paging>();
        paging->type = type;
        markers.clear();
        for (int i = 0; i < 3; ++i) {
            auto* dot = GameObject::Create("dot");
            PaintUnder(dot, "icon");
            PaintUnder(dot, "icon_d");
            paging->buttons.emplace_back(dot->AddComponent<PaggingButtonClick>());
            markers.push_back(dot);
        }
        return paging;
    }
    // The two colours differ from a new texture's setting only by being assigned here, and
    // LitPicture relies on exactly these: red for the chosen picture, grey for the others.
    PagingTexture* Pictures(PagingTexture::ModeType type) {
        auto* paging = GameObject::Create("paging")->AddComponent<PagingTexture>();
        paging->type = type;
        paging->defaultColor = kPaintGrey;
        paging->selectedColor = kPaintRed;
        pictures.clear();
        for (int i = 0; i < 3; ++i) {
            auto* picture = GameObject::Create("picture")->AddComponent<engine::UITexture>();
            paging->Modes.emplace_back(picture);
            pictures.push_back(picture);
        }
        return paging;
    }
    // Gives the index of the lit marker, or -1 if none is lit. On the way it checks that each
    // marker shows exactly one of its two children and that no second one is lit.
    int LitMarker() const {
        int lit = -1;
        for (int i = 0; i < 3; ++i) {
            const bool on = markers[i]->transform()->Find("icon_d")->gameObject()->activeSelf();
            EXPECT_NE(on, markers[i]->transform()->Find("icon")->gameObject()->activeSelf());
            if (on) {
                EXPECT_EQ(lit, -1) << "two markers lit";
                lit = i;
            }
        }
        return lit;
    }
    // A picture that is neither red nor grey fails the test, so a picture that the paging forgot
    // to colour is noticed even when the right one is lit.
    int LitPicture() const {
        int lit = -1;
        for (int i = 0; i < 3; ++i) {
            if (pictures[i]->color() == kPaintRed) lit = i;
            else EXPECT_EQ(pictures[i]->color(), kPaintGrey);
        }
        return lit;
    }
};

TEST_F(PagingTest, MarkersFollowTheItemsOwnIndexByType) {
    using T = Paging::ModeType;
    struct Case {
        const char* what;
        T type;
        GameObject* item;
        int lit;
    };
    // Tracks go by guiIndex, so index 0 with guiIndex 1 lights marker 1, and the online track
    // button is read in the same way. With three markers the valid range is 0 to 2. A 3, a 7, a
    // -1, a component of another kind, a bare object and a null item all light the first marker.
    const Case cases[] = {
        {"mode", T::Mode, Item<ModeButton>([](ModeButton& b) { b.index = 2; }), 2},
        {"difficulty", T::Difficulty, Item<DifficultyButton>([](DifficultyButton& b) { b.index = 1; }), 1},
        {"offer", T::Offer, Item<OfferItem>([](OfferItem& b) { b.index = 2; }), 2},
        {"track by gui index", T::Track, Item<TrackButton>([](TrackButton& b) { b.index = 0; b.guiIndex = 1; }), 1},
        {"track past the end", T::Track, Item<TrackButton>([](TrackButton& b) { b.guiIndex = 3; }), 0},
        {"online track", T::Track, Item<PhotonTrackButton>([](PhotonTrackButton& b) { b.guiIndex = 2; }), 2},
        {"language", T::Language, Item<LanguageButton>([](LanguageButton& b) { b.index = 1; }), 1},
        {"language past the end", T::Language, Item<LanguageButton>([](LanguageButton& b) { b.index = 7; }), 0},
        {"negative", T::Mode, Item<ModeButton>([](ModeButton& b) { b.index = -1; }), 0},
        {"wrong component", T::Mode, Item<DifficultyButton>([](DifficultyButton& b) { b.index = 2; }), 0},
        {"no component", T::Offer, GameObject::Create("bare"), 0},
        {"no item", T::Language, nullptr, 0},
    };
    for (const Case& c : cases) {
        Paging* paging = Markers(c.type);
        // Sent as a message with the item wrapped in a Value, so the path by method name is tested
        // too. In the last row the wrapped pointer is null.
        paging->gameObject()->SendMessage("OnSelectItem", engine::Value(c.item));
        EXPECT_EQ(LitMarker(), c.lit) << c.what;
    }
    // Markers without the strip's children, and no markers at all, take the message quietly.
    auto* empty = GameObject::Create("empty")->AddComponent<Paging>();
    // Index 0 would be valid in any filled row, but this one has no buttons, so even the fallback
    // to the first marker has nothing to light.
    empty->OnSelectItem(Item<ModeButton>([](ModeButton& b) { b.index = 0; }));
    // The log covers the whole test, so this also shows that none of the rows above reported an
    // error.
    EXPECT_EQ(debugLog->Errors(), 0);
}

TEST_F(PagingTest, PicturesFollowThePlainIndexByType) {
    using T = PagingTexture::ModeType;
    struct Case {
        const char* what;
        T type;
        GameObject* item;
        int lit;
    };
    // Unlike the markers, pictures go by a track's plain index: index 2 with guiIndex 0 lights
    // picture 2. The online track button is not looked at here, so its guiIndex of 2 has no effect
    // and the first picture is lit.
    const Case cases[] = {
        {"mode", T::Mode, Item<ModeButton>([](ModeButton& b) { b.index = 1; }), 1},
        {"difficulty", T::Difficulty, Item<DifficultyButton>([](DifficultyButton& b) { b.index = 2; }), 2},
        {"track by plain index", T::Track, Item<TrackButton>([](TrackButton& b) { b.index = 2; b.guiIndex = 0; }), 2},
        {"track past the end", T::Track, Item<TrackButton>([](TrackButton& b) { b.index = 3; }), 0},
        {"language", T::Language, Item<LanguageButton>([](LanguageButton& b) { b.index = 2; }), 2},
        {"language past the end", T::Language, Item<LanguageButton>([](LanguageButton& b) { b.index = 3; }), 0},
        {"online track is not read", T::Track, Item<PhotonTrackButton>([](PhotonTrackButton& b) { b.guiIndex = 2; }), 0},
        {"no component", T::Mode, GameObject::Create("bare"), 0},
    };
    for (const Case& c : cases) {
        PagingTexture* paging = Pictures(c.type);
        paging->gameObject()->SendMessage("OnSelectItem", engine::Value(c.item));
        EXPECT_EQ(LitPicture(), c.lit) << c.what;
    }
    // No pictures and no item at once: the call has neither an index to read nor anything to
    // colour, and must simply return.
    GameObject::Create("empty")->AddComponent<PagingTexture>()->OnSelectItem(nullptr);
}

} // namespace
