// The plate shop: the stored-key hash, unique codes, prices, validation, purchases and the
// stored list of bought plates; and the plate models a car shows from it.
#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>

#include "GarageFixture.h"
#include "core/PlayerPrefsWrapper.h"
#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "engine/Transform.h"
#include "engine/ui/UILabel.h"
#include "garage/AttachPlate.h"
#include "garage/NumberPlateSystem.h"
#include "garage/PlateData.h"
#include "garage/PlateInformations.h"
#include "garage/PlateListData.h"
#include "ui/UIGridSelected.h"
#include "ui/UIInputDynamic.h"
#include "ui/UILabelDynamic.h"

namespace {

using engine::GameObject;

// The catalogue "platesList" of two models, each a template with the two plate labels.
class PlateCatalogueFixture : public GarageFixture {
protected:
    // Entry 0 is PlateA (Short, y = 1) and entry 1 is PlateB (Long, y = 2). The two heights differ
    // so that a test can tell from a model's position which entry was applied.
    void SetUp() override {
        GarageFixture::SetUp();
        catalogue = std::make_shared<PlateListData>();
        for (const char* model : {"PlateA", "PlateB"}) {
            PlateData entry;
            entry.name = std::string(model) + " name";
            entry.model = model;
            entry.type = std::string(model) == "PlateB" ? PlateData::PlateType::Long : PlateData::PlateType::Short;
            entry.pos = {0.0f, std::string(model) == "PlateB" ? 2.0f : 1.0f, 0.0f};
            catalogue->plates.push_back(entry);
            // The model pointer is captured by copy, because the factory is called after the loop
            // variable is gone. It points at a string literal, which lives for the whole run.
            engine::Resources::RegisterTemplate(model, [model] {
                auto* plate = GameObject::Create(model);
                for (const char* label : {"label(code)", "label(number)"}) {
                    auto* go = GameObject::Create(label);
                    go->transform()->SetParent(plate->transform(), false);
                    go->AddComponent<UILabelDynamic>();
                }
                return plate;
            });
        }
        // Each request gets the same shared object, not a copy, so what one holder writes into an
        // entry is seen by the others that use the same index.
        engine::Resources::RegisterAsset("platesList", [this] { return catalogue; });
    }
    // The asset factory captures this fixture, so it is replaced by an empty one before the
    // fixture dies. Left in place, it would hold a dangling pointer during the next test.
    void TearDown() override {
        for (const char* model : {"PlateA", "PlateB"}) engine::Resources::RegisterTemplate(model, {});
        engine::Resources::RegisterAsset("platesList", {});
        GarageFixture::TearDown();
    }
    static std::string ModelText(PlateModelHolder* holder, const char* label) {
        GameObject* model = holder->ModelChild();
        engine::Transform* t = model ? model->transform()->Find(label) : nullptr;
        auto* text = t ? t->gameObject()->GetComponent<UILabelDynamic>() : nullptr;
        return text ? text->TextKey() : "<none>";
    }
    std::shared_ptr<PlateListData> catalogue;
};

// Pins exact results, because plates are stored under keys made from this hash. Another result for
// the same text would leave plates saved earlier out of reach.
TEST(PlateHash, TheStoredKeysHashIsFixed) {
    EXPECT_EQ(PlateHash(""), 371857150);
    EXPECT_EQ(PlateHash("abc"), 1099313834);
    // The lowest 32-bit integer has no positive counterpart in 32 bits, so its text keeps the
    // minus sign, while -5 gives plain "5".
    EXPECT_EQ(PlateData::AbsDecimal(INT32_MIN), "-2147483648");
    EXPECT_EQ(PlateData::AbsDecimal(-5), "5");
}

// "Ab 12" on PlateA and "aB 12" on PlateB count as the same plate, while changing the number to 13
// makes another one. The shop relies on this to refuse a second purchase.
TEST(PlateHash, UniqueCodesIgnoreLetterCaseAndModel) {
    PlateData a, b;
    a.code = "Ab";
    a.number = "12";
    a.model = "PlateA";
    b.code = "aB";
    b.number = "12";
    b.model = "PlateB";
    EXPECT_EQ(a.getUniqueCode(), b.getUniqueCode());
    b.number = "13";
    EXPECT_NE(a.getUniqueCode(), b.getUniqueCode());
    // The type's text has no form for Special, which reads "Short". Setting is case-sensitive and
    // falls back to Short: "long" turns a Long plate into a Short one instead of leaving it as it
    // was.
    a.type = PlateData::PlateType::Special;
    EXPECT_EQ(a.getPlateType(), "Short");
    a.setPlateType("Long");
    EXPECT_EQ(a.type, PlateData::PlateType::Long);
    a.setPlateType("long");
    EXPECT_EQ(a.type, PlateData::PlateType::Short);
}

// A plate's price is the sum of four parts, two from the number and two from the code. In the
// six-digit case the number's parts are 0, so the 500 comes from the code "AB" alone. The last
// case has two letters that take four bytes in UTF-8 but count as two characters, and as they are
// equal they also earn the mirror price.
TEST(PlatePrices, LengthsAndMirrorSymmetrySetThePrice) {
    struct Case {
        const char* code;
        const char* number;
        int price;
    } cases[] = {
        {"A", "12321", 2200},   // 100 + 100 + 1000 + 1000
        {"AB", "1234", 1000},   // 500 + 500
        {"AB", "123456", 500},  // six digits add nothing
        {"", "", 0},
        {"ABA", "7", 500 + 10000 * 2},
        {"ab", "ةة", 500 + 5000 * 2},   // UTF-16 units
    };
    for (const Case& c : cases) {
        const int price = NumberPlateSystem::calculateNumberPrice1(c.number) + NumberPlateSystem::calculateNumberPrice2(c.number) +
                          NumberPlateSystem::calculateCodePrice1(c.code) + NumberPlateSystem::calculateCodePrice2(c.code);
        EXPECT_EQ(price, c.price) << c.code << " " << c.number;
    }
    // Matches do not overlap: after the first "aa" the search goes on behind it, which gives 2 and
    // not 3.
    EXPECT_EQ(NumberPlateSystem::CountStringOccurrences("aaaa", "aa"), 2);
}

// Blanks around the number and one leading sign are accepted, but a blank inside, a lone sign or a
// trailing letter is not. The range is exact at both ends: 2147483648 is refused although
// -2147483648 passes.
TEST(PlatePrices, NumbersParseAs32BitIntegers) {
    struct Case {
        const char* text;
        bool ok;
    } cases[] = {{"12", true}, {" -7 ", true}, {"+2147483647", true}, {"-2147483648", true}, {"2147483648", false},
                 {"1a", false}, {"", false}, {"-", false}, {"1 2", false}};
    for (const Case& c : cases) EXPECT_EQ(NumberPlateSystem::ParsesAsInt32(c.text), c.ok) << "'" << c.text << "'";
}

// The shop screen with two items, inputs and labels.
class PlateShopTest : public PlateCatalogueFixture {
protected:
    // The screen stays inactive until its fields and grid are assigned, so that it does not start
    // with null pointers. The frames before the selection let the components start first, and the
    // frame after it lets the selection take effect.
    void SetUp() override {
        PlateCatalogueFixture::SetUp();
        auto* screen = GameObject::Create("PlateShop");
        screen->SetActive(false);
        shop = screen->AddComponent<NumberPlateSystem>();
        // These limits, three characters for the code and five for the number, are the ones to
        // which longer typed texts are cut.
        shop->plateCode = Field("code", 3);
        shop->plateNumber = Field("number", 5);
        shop->platePrice = Label("price");
        shop->message = Label("message");
        shop->buyButton = GameObject::Create("buy");
        auto* row = GameObject::Create("row");
        for (int i = 0; i < 2; ++i) {
            auto* item = GameObject::Create("item" + std::to_string(i));
            item->transform()->SetParent(row->transform(), false);
            item->transform()->SetLocalPosition({static_cast<float>(i) * 100.0f, 0, 0});
            GameObject::Create("Label")->transform()->SetParent(item->transform(), false);
            item->transform()->Find("Label")->gameObject()->AddComponent<engine::UILabel>();
            item->AddComponent<PlateInformations>()->plateindex = i;
        }
        shop->grid = row->AddComponent<UIGridSelected>();
        shop->grid->forwardOnSelect.emplace_back(screen);
        screen->SetActive(true);
        RunFrames(2);
        shop->grid->ForceSelected(row->transform()->GetChild(0)->gameObject());
        RunFrames(1);
    }
    // The text label is parented before the input component is added, so the input finds it below
    // itself from the beginning.
    UIInputDynamic* Field(const std::string& name, int maxChars) {
        auto* go = GameObject::Create(name);
        auto* label = GameObject::Create("text");
        label->transform()->SetParent(go->transform(), false);
        label->AddComponent<engine::UILabel>();
        auto* field = go->AddComponent<UIInputDynamic>();
        field->maxChars = maxChars;
        return field;
    }
    UILabelDynamic* Label(const std::string& name) { return GameObject::Create(name)->AddComponent<UILabelDynamic>(); }
    // Both texts are set before the single notification, so the shop judges the new pair and not a
    // new code with an old number. The "x" passed along matches neither text: the shop reads its
    // fields instead.
    void TypePlate(const std::string& code, const std::string& number) {
        shop->plateCode->SetText(code);
        shop->plateNumber->SetText(number);
        shop->OnInputChanged("x");
    }
    // A hidden message counts as empty, because its label may still hold the text shown last.
    std::string Message() const { return shop->message->gameObject()->activeSelf() ? shop->message->TextKey() : ""; }
    NumberPlateSystem* shop = nullptr;
};

// Follows one plate from too little money, through a purchase with exactly enough, to the refusal
// of a second purchase.
TEST_F(PlateShopTest, APriceIsShownAndBuyingNeedsTheMoney) {
    ASSERT_TRUE(shop->grid->Selected());
    TypePlate("A", "12321");
    EXPECT_EQ(shop->platePrice->TextKey(), "2200");
    EXPECT_EQ(Message(), "Not Enough Money");
    EXPECT_EQ(shop->message->color(), engine::Color(1, 0, 0, 1));
    EXPECT_EQ(shop->message->GetComponent<engine::UILabel>()->color(), engine::Color(1, 0, 0, 1))
        << "the colour shows on a label without fonts";
    EXPECT_FALSE(shop->buyButton->activeSelf());
    // The model shows the typed code even when the player cannot afford the plate.
    EXPECT_EQ(ModelText(shop->grid->Selected()->GetComponent<PlateInformations>(), "label(code)"), "A");

    // Having exactly the price is enough: 2200 - 2200 leaves 0. The plate is typed again so that
    // the shop compares its price with the new amount.
    PlayerPrefsWrapper::SetInt("Money", 2200);
    TypePlate("A", "12321");
    EXPECT_TRUE(shop->buyButton->activeSelf());
    shop->Purchase();
    // The default of -1 keeps a missing key from passing for a balance of zero.
    EXPECT_EQ(PlayerPrefsWrapper::GetInt("Money", -1), 0);
    EXPECT_EQ(PlayerPrefsWrapper::GetInt("S5", 0), 2200);
    EXPECT_EQ(PlayerPrefsWrapper::GetInt("A41", 0), 1);
    EXPECT_EQ(Message(), "Purchased");
    EXPECT_EQ(shop->message->GetComponent<engine::UILabel>()->color(), engine::Color(0, 1, 0, 1));

    // With plenty of money the refusal can only come from the plate being owned. The lower-case
    // "a" still matches the bought "A", since unique codes ignore letter case.
    PlayerPrefsWrapper::SetInt("Money", 99999);
    TypePlate("a", "12321");
    EXPECT_EQ(Message(), "Already purchased");
    shop->grid->ForceSelected(GameObject::Find("item1"));
    RunFrames(1);
    TypePlate("a", "12321");
    EXPECT_EQ(Message(), "Already purchased") << "on another model too";
}

// With validation on, an incomplete pair and a number with a letter are handled differently: the
// first keeps the old price and hides the buy button, the second clears the price and shows a
// white message.
TEST_F(PlateShopTest, ValidationAsksForBothTextsAndDigits) {
    shop->validate = true;
    TypePlate("AB", "1234");
    EXPECT_EQ(shop->platePrice->TextKey(), "1000");
    TypePlate("AB", "");
    EXPECT_EQ(shop->platePrice->TextKey(), "1000") << "the price shown before stays";
    EXPECT_FALSE(shop->buyButton->activeSelf());
    TypePlate("AB", "12b");
    EXPECT_EQ(Message(), "Enter digits only");
    EXPECT_EQ(shop->platePrice->TextKey(), "");
    EXPECT_EQ(shop->message->color(), engine::Color(1, 1, 1, 1));
    // Without validation the same text is priced by its length: 500 for the code "AB" and 2500 for
    // the three characters "12b".
    shop->validate = false;
    TypePlate("AB", "12b");
    EXPECT_EQ(shop->platePrice->TextKey(), "3000");
}

// The cut texts are used throughout: "1234567" becomes "12345" both in the shop's own reading and
// on the plate model.
TEST_F(PlateShopTest, TypedTextsAreCutToTheirFields) {
    TypePlate("ABCDE", "1234567");
    EXPECT_EQ(shop->CodeText(), "ABC");
    EXPECT_EQ(shop->NumberText(), "12345");
    EXPECT_EQ(ModelText(shop->grid->Selected()->GetComponent<PlateInformations>(), "label(number)"), "12345");
}

// The list itself is one text of unique codes separated by single spaces, and each plate's details
// are stored under keys of their own. Rewriting that text therefore changes which plates are
// listed without touching their details.
TEST_F(PlateShopTest, TheStoredListKeepsSevenKeysPerPlate) {
    std::vector<PlateData> list(3);
    for (int i = 0; i < 3; ++i) {
        list[static_cast<std::size_t>(i)].code = "C" + std::to_string(i);
        list[static_cast<std::size_t>(i)].number = std::to_string(i);
        list[static_cast<std::size_t>(i)].model = "PlateB";
        list[static_cast<std::size_t>(i)].price = 10 * i;
    }
    list[1].type = PlateData::PlateType::Special;
    list[2].type = PlateData::PlateType::Long;
    const std::string text = NumberPlateSystem::setPurchasedPlates("Bought", list);
    EXPECT_EQ(text, list[0].getUniqueCode() + " " + list[1].getUniqueCode() + " " + list[2].getUniqueCode());
    // Leaves out the second plate, adds surplus blanks and ends with a code that was never stored.
    // Blanks yield no entries, but the unknown code still yields one, so three plates come back.
    PlayerPrefsWrapper::SetString("Bought", "  " + list[0].getUniqueCode() + "  " + list[2].getUniqueCode() + " 999");
    const auto back = NumberPlateSystem::getPurchasedPlates("Bought");
    ASSERT_EQ(back.size(), 3u);
    EXPECT_EQ(back[0].code, "C0");
    EXPECT_EQ(back[1].code, "C2");
    EXPECT_EQ(back[1].type, PlateData::PlateType::Long);
    EXPECT_EQ(back[1].price, 20);
    EXPECT_EQ(back[2].code, "") << "a code without its keys reads empty";
    EXPECT_EQ(back[2].price, 0);
    EXPECT_EQ(NumberPlateSystem::getPurchasedPlates("Bought")[0].model, "PlateB");
    // Storing again replaces the whole list, so index 0 is now the former second plate. Its type
    // is saved as text, where Special and Short are the same.
    NumberPlateSystem::setPurchasedPlates("Bought", {list[1]});
    EXPECT_EQ(NumberPlateSystem::getPurchasedPlates("Bought")[0].type, PlateData::PlateType::Short) << "Special reads Short";
}

// The catalogue has two entries, so 2 is the first index past the end and -1 lies just below the
// start. Both are logged and leave the holder without a model.
TEST_F(PlateShopTest, ABadCatalogueIndexLoadsNothing) {
    for (int index : {2, -1}) {
        auto* item = GameObject::Create("bad")->AddComponent<PlateInformations>();
        item->plateindex = index;
        item->checkifLoadingIsRequired();
        EXPECT_EQ(item->ModelChild(), nullptr);
        EXPECT_TRUE(debugLog->Has("plates index is worng "));
    }
}

// ---- plate models on cars

class PlatesOnCarsTest : public PlateCatalogueFixture {
protected:
    AttachPlate* Holder() {
        auto* go = GameObject::Create("PlateHolder");
        GameObject::Create("Label")->transform()->SetParent(go->transform(), false);
        return go->AddComponent<AttachPlate>();
    }
};

// The seed makes the draws repeatable. With 10000 draws a share's standard deviation is at most
// about 0.005, so the tolerance of 0.02 leaves ample room.
TEST_F(PlatesOnCarsTest, RandomPlatesAreOneLetterAndOneToFourDigitsWithoutNine) {
    engine::Random::InitState(83);
    int lengths[5] = {};
    constexpr int kDraws = 10000;
    for (int i = 0; i < kDraws; ++i) {
        const std::string number = AttachPlate::RandomNumber();
        ASSERT_GE(number.size(), 1u);
        // This must hold before the count below, since the array ends at index 4.
        ASSERT_LE(number.size(), 4u);
        ASSERT_EQ(number.find('9'), std::string::npos);
        ++lengths[number.size()];
        const std::string letter = AttachPlate::GetLetter();
        ASSERT_EQ(letter.size(), 1u);
        ASSERT_TRUE(letter[0] >= 'a' && letter[0] <= 'z');
    }
    // The shares match chances of 1/4, 1/2 and 3/4 to stop after the first, second and third
    // digit. Three digits, for example, come to 3/4 * 1/2 * 3/4 = 9/32. Index 0 is unused.
    const double expected[5] = {0, 1.0 / 4, 3.0 / 8, 9.0 / 32, 3.0 / 32};
    for (int n = 1; n <= 4; ++n) EXPECT_NEAR(lengths[n] / static_cast<double>(kDraws), expected[n], 0.02) << n;
}

// The random texts go into the catalogue entry itself, so a separate item with the same index
// shows them too, without being given the plate.
TEST_F(PlatesOnCarsTest, ARandomPlateWritesTheSharedCatalogueEntry) {
    engine::Random::InitState(7);
    AttachPlate* car = Holder();
    const PlateData shown = car->SetRandomPlate();
    ASSERT_GE(car->plateindex, 0);
    auto* item = GameObject::Create("item")->AddComponent<PlateInformations>();
    item->plateindex = car->plateindex;
    // The model has to be loaded before its labels can be filled from the entry.
    item->checkifLoadingIsRequired();
    item->UpdatePlate();
    EXPECT_EQ(ModelText(item, "label(code)"), shown.code);
    EXPECT_EQ(ModelText(item, "label(number)"), shown.number);
    EXPECT_EQ(ModelText(car, "label(code)"), shown.code);
}

// The model name selects the catalogue entry and with it the position: PlateB sits at y = 2.
// Without a space the whole text becomes the code and the number stays empty.
TEST_F(PlatesOnCarsTest, SetPlateSplitsAtTheSpaceAndTakesATextWithoutOneAsCode) {
    AttachPlate* car = Holder();
    PlateData plate = car->SetPlate("AB 123", "PlateB");
    EXPECT_EQ(plate.code, "AB");
    EXPECT_EQ(plate.number, "123");
    EXPECT_EQ(car->ModelChild()->transform()->localPosition().y, 2.0f) << "the catalogue pose";
    AttachPlate* other = Holder();
    plate = other->SetPlate("NOSPACE", "PlateA");
    EXPECT_EQ(plate.code, "NOSPACE");
    EXPECT_EQ(plate.number, "");
    EXPECT_EQ(ModelText(other, "label(code)"), "NOSPACE");
}

// A model appears only when both conditions hold: the plate is in the stored list and its code is
// marked in the preferences. The steps add them one at a time, and the holder stays empty until
// the last.
TEST_F(PlatesOnCarsTest, LoadPlateNowShowsTheMarkedPlateOnly) {
    AttachPlate* car = Holder();
    car->LoadPlateNow();
    EXPECT_EQ(car->ModelChild(), nullptr) << "no bought plates";
    PlateData bought;
    bought.code = "ZZ";
    bought.number = "5";
    bought.model = "PlateB";
    NumberPlateSystem::setPurchasedPlates("PurchasedPlates", {bought});
    car->LoadPlateNow();
    EXPECT_EQ(car->ModelChild(), nullptr) << "none marked";
    auto* item = GameObject::Create("item")->AddComponent<PlateInformations>();
    item->setPlateData(bought);
    // Marks the plate by writing its code, "ZZ", under "PlateCode"; the next load looks for it
    // among the bought plates.
    item->SetPlateCodeInPrefs();
    EXPECT_EQ(PlayerPrefsWrapper::GetString("PlateCode", ""), "ZZ");
    car->LoadPlateNow();
    ASSERT_NE(car->ModelChild(), nullptr);
    EXPECT_EQ(car->ModelChild()->name(), "PlateB(Clone)");
    EXPECT_EQ(ModelText(car, "label(number)"), "5");
}

} // namespace
