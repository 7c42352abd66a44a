// The player's number plate: stored texts, the first-run region by country, plates on the
// anchors a car offers, the plate screen's fields and confirm, and race cars' plates.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "GarageFixture.h"
#include "core/ConfigFile.h"
#include "core/EncryptedPlayerPrefs.h"
#include "core/PlayerPrefsWrapper.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/ui/UILabel.h"
#include "garage/CarInformations.h"
#include "garage/NumberPlateClass.h"
#include "garage/NumberPlateSelect.h"
#include "garage/NumberPlateSetter.h"
#include "garage/NumbersPlatesPrefabs.h"
#include "multiplayer/NetworkRigidbody.h"
#include "session/GameSession.h"
#include "support/PlateKit.h"
#include "ui/GuiManager.h"
#include "ui/UILabelDynamic.h"

namespace {

using engine::GameObject;

// The region list is built afresh for each test. What a test does is read back through two
// channels: the stored preferences, and the plate found under a named anchor of a car. A plate's
// name joins its region and its shape, so "Berlin_Wide" tells both which region was taken and
// which form of plate was hung.
class NumberPlatesTest : public GarageFixture {
protected:
    void SetUp() override {
        GarageFixture::SetUp();
        // The order matters. ZantharDrift stands first, so it is the one an unknown region name
        // falls back to, and Paris and Berlin have the indices 1 and 2 that a country report
        // stores. Only Berlin passes the third value, and only Berlin is expected to have
        // different tall plates for front and back.
        plates = platekit::MakeRegions({{"ZantharDrift", "ZD"}, {"Paris", "FR"}, {"Berlin", "DE", true}});
    }
    // The garage's display car of a catalogue entry, with wide anchors.
    GameObject* GarageCar() {
        Model("Car");
        auto* entry = Entry("c", "Car", true);
        // The entry is selected before carInstance is read. The car that comes back already wears
        // a plate, which is why the first test can look for one without calling LinkToCar.
        entry->OnSelectItem();
        return entry->carInstance.get();
    }
    // A bare car with just the anchors a case names. It has no plate until something links one, so
    // whatever is found on it afterwards comes from the call under test.
    GameObject* Car(const std::vector<std::string>& anchors) {
        auto* car = GameObject::Create("RaceCar");
        for (const auto& a : anchors) platekit::AddAnchor(car, a);
        return car;
    }
    NumbersPlatesPrefabs* plates = nullptr;
};

TEST_F(NumberPlatesTest, AFreshProfileShowsDriftAnEmptyCodeAndTheDefaultRegion) {
    EXPECT_EQ(NumberPlateSetter::player_number_plate(), "DRIFT");
    EXPECT_EQ(NumberPlateSetter::player_code_plate(), "");
    EXPECT_EQ(NumberPlateSetter::player_Area_plate(), ConfigFile::defaultNumberPlate);
    GameObject* car = GarageCar();
    EXPECT_EQ(platekit::PlateOn(car, "NumplateBW"), "ZantharDrift_Wide");
    EXPECT_EQ(platekit::PlateText(car, "NumplateBW", "number"), "DRIFT");
    // The "?" would show through if nothing had been stored, so "ZD" proves that putting the plate
    // on the garage car also wrote the region's country code.
    EXPECT_EQ(PlayerPrefsWrapper::GetString("car_CountryCode", "?"), "ZD");
}

TEST_F(NumberPlatesTest, ACountryReportChoosesTheRegionUntilThePlayerPicksOne) {
    struct Case {
        const char* country;
        bool pickedByHand;
        const char* region;   // stored afterwards
        const char* plate;    // on the garage car afterwards
    } cases[] = {
        {"FR", false, "Paris", "Paris_Wide"},
        {"DE", false, "Berlin", "Berlin_Wide"},
        {"FR", true, "ZantharDrift", "ZantharDrift_Wide"},
        {"ZD", false, "ZantharDrift", "ZantharDrift_Wide"},            // the default flag
        {"XX", false, "ZantharDrift", "ZantharDrift_Wide"},            // no region carries it
    };
    GameObject* car = GarageCar();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.country) + (c.pickedByHand ? " after a pick" : ""));
        // The car and the preferences outlive a row, so each row goes back to ZantharDrift, index
        // -1 and a matching plate. Without this, the Paris left by the first row could pass for
        // the result of a later one.
        PlayerPrefsWrapper::SetString("car_areaplate", "ZantharDrift");
        PlayerPrefsWrapper::SetInt("car_areaplate_selected", -1);
        plates->LinkToCar(car, "ZantharDrift", "", "DRIFT");
        EncryptedPlayerPrefs::SetInt("car_areaplate_setted", c.pickedByHand ? 1 : 0);
        EncryptedPlayerPrefs::SetString("Country", c.country);
        NumbersPlatesPrefabs::SetDefaultPlate();
        EXPECT_EQ(NumberPlateSetter::player_Area_plate(), c.region);
        EXPECT_EQ(platekit::PlateOn(car, "NumplateBW"), c.plate);
        const bool moved = std::string(c.region) != "ZantharDrift";
        // The index is written only when the region really changes: FR stores 1 and DE stores 2. A
        // hand pick, the default flag and an unmatched country all leave the -1 set above.
        EXPECT_EQ(PlayerPrefsWrapper::GetInt("car_areaplate_selected", -1), moved ? (c.region == std::string("Paris") ? 1 : 2) : -1);
    }
}

TEST_F(NumberPlatesTest, PlatesGoOnTheAnchorsTheCarOffers) {
    struct Case {
        std::vector<std::string> anchors;
        const char* region;
        const char* front;   // plate on the front anchor in use ("" none)
        const char* back;
    } cases[] = {
        {{"NumplateFW", "NumplateFT", "NumplateBW"}, "Berlin", "Berlin_Wide", "Berlin_Wide"},
        {{"NumplateFT", "NumplateBT"}, "Berlin", "Berlin_Front", "Berlin_Back"},
        {{"NumplateFT", "NumplateBT"}, "Paris", "Paris_Tall", "Paris_Tall"},
        {{"NumplateFT"}, "Paris", "Paris_Tall", ""},
        {{}, "Paris", "", ""},
    };
    for (const Case& c : cases) {
        GameObject* car = Car(c.anchors);
        // The result is true even for the car with no anchors, so it can't be used to tell whether
        // a plate was hung.
        EXPECT_TRUE(plates->LinkToCar(car, c.region, "AB", "12"));
        // Where a car offers a wide anchor, the plate is looked for there, otherwise on the tall
        // one. In the row with only "NumplateFT" the back look-up goes to "NumplateBT", which the
        // car lacks, and must give an empty name.
        const bool wideFront = std::find(c.anchors.begin(), c.anchors.end(), "NumplateFW") != c.anchors.end();
        const bool wideBack = std::find(c.anchors.begin(), c.anchors.end(), "NumplateBW") != c.anchors.end();
        EXPECT_EQ(platekit::PlateOn(car, wideFront ? "NumplateFW" : "NumplateFT"), c.front) << c.region;
        EXPECT_EQ(platekit::PlateOn(car, wideBack ? "NumplateBW" : "NumplateBT"), c.back) << c.region;
        if (wideFront) {
            EXPECT_EQ(platekit::PlateOn(car, "NumplateFT"), "") << "the tall front anchor stays empty";
        }
        // The code text is read only where a front plate is expected, since the car without
        // anchors has no label to read.
        if (*c.front) {
            EXPECT_EQ(platekit::PlateText(car, wideFront ? "NumplateFW" : "NumplateFT", "code"), "AB");
        }
    }
}

TEST_F(NumberPlatesTest, UnknownRegionsTakeTheFirstAndAnEmptyListDoesNothing) {
    GameObject* car = Car({"NumplateFW"});
    plates->LinkToCar(car, "Atlantis", "Q", "1");
    EXPECT_EQ(platekit::PlateOn(car, "NumplateFW"), "ZantharDrift_Wide");
    // With the list cleared there is no first region to fall back to either. The call still
    // returns true and the anchor stays bare.
    plates->NumbersPlates.clear();
    GameObject* other = Car({"NumplateFW"});
    EXPECT_TRUE(plates->LinkToCar(other, "Paris", "Q", "1"));
    EXPECT_EQ(platekit::PlateOn(other, "NumplateFW"), "");
}

TEST_F(NumberPlatesTest, APeersCarKeepsTheStoredCountry) {
    PlayerPrefsWrapper::SetString("car_CountryCode", "FR");
    GameObject* car = Car({"NumplateFW"});
    // The plate is hung as on any other car, but with this component present Berlin's "DE" must
    // not replace the stored "FR", which belongs to the local player.
    car->AddComponent<NetworkRigidbody>();
    plates->LinkToCar(car, "Berlin", "X", "9");
    EXPECT_EQ(platekit::PlateOn(car, "NumplateFW"), "Berlin_Wide");
    EXPECT_EQ(PlayerPrefsWrapper::GetString("car_CountryCode", ""), "FR");
}

TEST_F(NumberPlatesTest, AnOfflineRaceCarWearsThePlayersPlate) {
    PlayerPrefsWrapper::SetString("car_areaplate", "Paris");
    PlayerPrefsWrapper::SetString("car_codeplate", "PL");
    PlayerPrefsWrapper::SetString("car_numberplate", "77");
    GameObject::Create("MAIN")->AddComponent<GameSession>();
    GameObject* car = Car({"NumplateBW"});
    // The component is added while the car is inactive, and the car is switched on last. No
    // LinkToCar call and no frame follows, so the plate must be in place by the time
    // SetActive(true) returns.
    car->SetActive(false);
    car->AddComponent<NetworkRigidbody>();
    car->SetActive(true);
    EXPECT_EQ(platekit::PlateOn(car, "NumplateBW"), "Paris_Wide");
    EXPECT_EQ(platekit::PlateText(car, "NumplateBW", "code"), "PL");
    EXPECT_EQ(platekit::PlateText(car, "NumplateBW", "number"), "77");
}

// The plate screen: two field labels and the plate buttons of the scene.
class PlateScreenTest : public NumberPlatesTest {
protected:
    void SetUp() override {
        NumberPlatesTest::SetUp();
        car = GarageCar();
        auto* screen = GameObject::Create("PlateScreen");
        setter = screen->AddComponent<NumberPlateSetter>();
        setter->codeLabel = GameObject::Create("code")->AddComponent<engine::UILabel>();
        setter->numberLabel = GameObject::Create("number")->AddComponent<engine::UILabel>();
        // Both labels are assigned before this first frame, so the setter never runs a frame
        // without its fields.
        RunFrames(1);
    }
    GameObject* car = nullptr;
    NumberPlateSetter* setter = nullptr;
};

TEST_F(PlateScreenTest, TypingUpdatesEveryPlateAtOnceAndConfirmStoresBoth) {
    // A second car, which is not the one on display, shows that typing reaches the plates on other
    // cars too.
    GameObject* loose = Car({"NumplateFW"});
    plates->LinkToCar(loose, "Paris", "", "");
    RunFrames(1);
    setter->codeLabel->SetText("ZX");
    setter->OnCodeInputChanged();
    EXPECT_EQ(PlayerPrefsWrapper::GetString("car_codeplate", ""), "ZX");
    EXPECT_EQ(platekit::PlateText(car, "NumplateBW", "code"), "ZX");
    EXPECT_EQ(platekit::PlateText(loose, "NumplateFW", "code"), "ZX");
    setter->numberLabel->SetText("42");
    setter->codeLabel->SetText("QQ");
    // The code label went from "ZX" to "QQ" without OnCodeInputChanged, so a stored "QQ" shows
    // that confirming reads both labels afresh instead of relying on what typing stored earlier.
    setter->UpdateNumberPlate();
    EXPECT_EQ(PlayerPrefsWrapper::GetString("car_numberplate", ""), "42");
    EXPECT_EQ(PlayerPrefsWrapper::GetString("car_codeplate", ""), "QQ");
    EXPECT_EQ(platekit::PlateText(loose, "NumplateFW", "number"), "42");
}

TEST_F(PlateScreenTest, ARegionPickPutsItsPlatesOnTheGarageCarAndEndsTheChoiceByCountry) {
    auto* item = GameObject::Create("item");
    auto* key = GameObject::Create("key");
    // The region name is taken from the textKey of a label below the item, so the key has to be
    // parented before OnSelectItem is called.
    key->transform()->SetParent(item->transform(), false);
    key->AddComponent<UILabelDynamic>()->textKey = "Berlin";
    item->AddComponent<NumberPlateSelect>()->OnSelectItem();
    EXPECT_EQ(NumberPlateSetter::player_Area_plate(), "Berlin");
    EXPECT_EQ(platekit::PlateOn(car, "NumplateBW"), "Berlin_Wide");
    EXPECT_EQ(PlayerPrefsWrapper::GetString("car_CountryCode", ""), "DE");
    EXPECT_EQ(EncryptedPlayerPrefs::GetInt("car_areaplate_setted", 0), 1);
    // Paris carries the flag FR, so this report would move the region if the pick had not set
    // car_areaplate_setted to 1.
    EncryptedPlayerPrefs::SetString("Country", "FR");
    NumbersPlatesPrefabs::SetDefaultPlate();
    EXPECT_EQ(NumberPlateSetter::player_Area_plate(), "Berlin");
}

} // namespace
