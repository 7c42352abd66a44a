/*
 * Checks how the track, mode, difficulty, texture and car catalogues answer lookups by name and by
 * index, what they log on a miss, and how a random track is picked. The catalogues are read
 * through static calls that share one instance, so a test either puts a hand-made list there or
 * clears it so that the next lookup loads the asset. Random picks are made repeatable by scripting
 * the next draw. Tests that register their own asset or folder undo that at the end, because the
 * registry is reached statically as well.
 */
#include <map>
#include <string>

#include <nlohmann/json.hpp>

#include "MenusFixture.h"
#include "content/Content.h"
#include "engine/Resources.h"
#include "engine/SceneManager.h"
#include "menus/ModeListData.h"
#include "menus/TexturesReplacerListData.h"
#include "menus/TrackListData.h"
#include "menus/UnreadCatalogues.h"

namespace {

// Gives the track tests a catalogue of known size and room type, so that expected indices and
// counts can be worked out by hand.
class TrackCatalogueTest : public MenusFixture {
protected:
    // The built-in four tracks, or that many more.
    void UseTracks(int count, const std::string& roomType = "") {
        // A new list starts with the four built-in tracks. A count of 6 adds Extra4 and Extra5
        // behind them, while a count of 3 or less cuts the list from the end. Putting the list in
        // instance makes the static lookups use it instead of the asset.
        auto list = std::make_shared<TrackListData>();
        for (int i = 4; i < count; ++i) list->tracks.push_back({"Extra" + std::to_string(i), "", "", 6, "", ""});
        if (count < 4) list->tracks.resize(static_cast<std::size_t>(count));
        for (auto& t : list->tracks) t.RoomType = roomType;
        TrackListData::instance = list;
    }
};

TEST_F(TrackCatalogueTest, LookupsByNameAndIndex) {
    UseTracks(4);
    // GetDataOf ignores case and returns the entry with its stored spelling, whereas
    // getTrackReadableName compares exactly and gives an empty string on a miss.
    auto parking = TrackListData::GetDataOf("parkingdrift");
    ASSERT_TRUE(parking);
    EXPECT_EQ(parking->name, "ParkingDrift");
    EXPECT_EQ(parking->readableName, "Palm Beach");
    EXPECT_EQ(TrackListData::Instance()->getTrackReadableName("parkingdrift"), "");
    EXPECT_EQ(TrackListData::Instance()->getTrackReadableName("ParkingDrift"), "Palm Beach");
    EXPECT_EQ(TrackListData::GetDataAt(3)->name, "SkiZantharDrift");

    EXPECT_FALSE(TrackListData::GetDataAt(-1));
    EXPECT_TRUE(debugLog.Has("TrackData index less than 0"));
    // With four tracks the last valid index is 3, so 4 is the nearest one out of range, and the
    // message carries both numbers.
    EXPECT_FALSE(TrackListData::GetDataAt(4));
    EXPECT_TRUE(debugLog.Has("TrackData index is out of range index is 4 range is 4"));
}

TEST_F(TrackCatalogueTest, AnEmptyNameIsNoneWithoutLoading) {
    int loads = 0;
    // The factory counts how often the catalogue is loaded. An empty name has to be answered
    // before the load, and the first real name then triggers exactly one.
    engine::Resources::RegisterAsset(TrackListData::filename, [&] {
        ++loads;
        return std::make_shared<TrackListData>();
    });
    EXPECT_FALSE(TrackListData::GetDataOf(""));
    EXPECT_EQ(loads, 0);
    EXPECT_TRUE(TrackListData::GetDataOf("Solvance"));
    EXPECT_EQ(loads, 1);
    // The factory holds a reference to the local loads, so it must be unregistered before this
    // test returns.
    engine::Resources::RegisterAsset(TrackListData::filename, {});
}

// Draws 0 to 99 over 6 tracks are 16 full rounds, 96 draws, plus 4 left over. The remainders 0 to
// 3 therefore come up 17 times and 4 and 5 only 16 times.
TEST_F(TrackCatalogueTest, RandomTrackFollowsTheDrawModuloTheCount) {
    UseTracks(6);
    std::map<std::string, int> counts;
    for (std::uint32_t r = 0; r < 100; ++r) {
        random.next = {r};
        ++counts[TrackListData::GetRandom()];
    }
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(counts[TrackListData::GetDataAt(i)->name], i < 4 ? 17 : 16) << "track " << i;
    EXPECT_TRUE(debugLog.Has("Random arena is ParkingDrift"));
}

TEST_F(TrackCatalogueTest, ARandomRoomTrackIsNeverTheCaptureArena) {
    TrackListData::instance = nullptr;   // the shipped catalogue
    // Makes sure the capture arena is in the catalogue at all; without it the loop below would
    // pass for the wrong reason.
    ASSERT_TRUE(TrackListData::GetDataOf("SoccerDrift_CTF"));
    for (std::uint32_t r = 0; r < 100; ++r) {
        random.next = {r};
        EXPECT_NE(TrackListData::GetRandom(), "SoccerDrift_CTF") << "draw " << r;
    }
}

// The room type must match "Free" exactly. If the free tracks come down to the soccer one alone,
// the draw is made over the whole catalogue instead.
TEST_F(TrackCatalogueTest, FreeTracksOrAllWhenOnlySoccerIsFree) {
    UseTracks(4, "Free");
    TrackListData::instance->tracks[0].RoomType = "";
    TrackListData::instance->tracks[1].RoomType = "free";   // not exactly "Free"
    random.next = {1};
    EXPECT_EQ(TrackListData::GetRandomFreeTracks(), "SkiZantharDrift");   // index 1 of {Airport, Ski}

    UseTracks(3);
    TrackListData::instance->tracks.push_back({"SoccerDrift", "", "", 4, "", "Free"});
    // Over all four tracks draw 3 is SoccerDrift, which shows that the fallback keeps the soccer
    // track in. Draw 0 below gives ParkingDrift, which a list holding just the free track could
    // not return.
    random.next = {3};
    EXPECT_EQ(TrackListData::GetRandomFreeTracks(), "SoccerDrift");
    random.next = {0};
    EXPECT_EQ(TrackListData::GetRandomFreeTracks(), "ParkingDrift");
}

// A count of zero has to be caught before the modulo, which would otherwise divide by zero. Each
// of the two calls logs one error, hence the total of 2.
TEST_F(TrackCatalogueTest, AnEmptyCatalogueGivesNoTrackAndAnError) {
    UseTracks(0);
    EXPECT_EQ(TrackListData::GetRandom(), "");
    EXPECT_EQ(TrackListData::GetRandomFreeTracks(), "");
    EXPECT_EQ(debugLog.Errors(), 2);
}

// The asset here is JSON text cut off inside its array. The parse failure must end as a null
// instance with a log entry, and the lookup by name has to cope with that null.
TEST_F(TrackCatalogueTest, AMalformedAssetReadsAsMissing) {
    engine::Resources::RegisterAsset(TrackListData::filename,
                                     [] { return std::make_shared<engine::TextAsset>("{\"tracks\": ["); });
    EXPECT_EQ(TrackListData::Instance(), nullptr);
    EXPECT_TRUE(debugLog.Has("catalogue trackslist is malformed"));
    EXPECT_FALSE(TrackListData::GetDataOf("ParkingDrift"));
    engine::Resources::RegisterAsset(TrackListData::filename, {});
}

class CatalogueTest : public MenusFixture {};

// Names are found in any case and come back in their stored spelling, so "singleai" gives
// "singleAI". The table serves both catalogues, with mode telling which one a row asks.
TEST_F(CatalogueTest, ModeAndDifficultyLookups) {
    struct Case {
        std::string key;
        bool mode;
        std::string found;   // "" for none
    };
    const Case cases[] = {
        {"free", true, "free"},        {"FREE", true, "free"},   {"singleai", true, "singleAI"},
        {"captureTheField", true, "captureTheField"},            {"drag", true, ""},
        {"Race", true, "race"},
        {"hard", false, "Hard"},       {"Medium", false, "Medium"}, {"Insane", false, ""},
    };
    for (const auto& c : cases) {
        std::string found;
        if (c.mode) {
            if (auto m = ModeListData::GetDataOf(c.key)) found = m->name;
        } else if (auto d = DifficultyListData::GetDataOf(c.key)) {
            found = d->name;
        }
        EXPECT_EQ(found, c.found) << c.key;
    }
    EXPECT_EQ(ModeListData::GetDataAt(1)->name, "time");
    EXPECT_EQ(DifficultyListData::GetDataAt(0)->name, "Easy");
    // Six modes make 6 the first index out of range in the table below.
    EXPECT_EQ(ModeListData::Get()->modes.size(), 6u);
    // The readable name is looked up by exact spelling, unlike GetDataOf, so "FREE" finds nothing
    // here.
    EXPECT_EQ(ModeListData::Get()->getModeReadableName("FREE"), "");
    EXPECT_FALSE(ModeListData::Get()->getModeReadableName("free").empty());

    const std::pair<int, const char*> errors[] = {
        {-1, "ModeData index less than 0"}, {6, "ModeData index is out of range"}};
    for (const auto& [index, text] : errors) {
        EXPECT_FALSE(ModeListData::GetDataAt(index));
        EXPECT_TRUE(debugLog.Has(text)) << text;
    }
    // Easy, Medium and Hard take the indices 0 to 2, so 3 is just past the end.
    EXPECT_FALSE(DifficultyListData::GetDataAt(3));
    EXPECT_TRUE(debugLog.Has("DifficultyData index is out of range"));
    EXPECT_FALSE(DifficultyListData::GetDataAt(-2));
    EXPECT_TRUE(debugLog.Has("DifficultyData index less than 0"));
}

// The texture name is matched without regard to case. A name with no entry comes back unchanged,
// so callers can use the result directly, and an empty name stays empty but is logged.
TEST_F(CatalogueTest, TextureReplacement) {
    auto list = std::make_shared<TexturesReplacerListData>();
    list->textures = {{"Driver_Body", "driver_body_alt"}, {"flag_de", "flag_de_2"}};
    TexturesReplacerListData::instance = list;
    EXPECT_EQ(TexturesReplacerListData::GetAlternativeTextureName("driver_BODY"), "driver_body_alt");
    EXPECT_EQ(TexturesReplacerListData::GetAlternativeTextureName("flag_fr"), "flag_fr");
    EXPECT_EQ(TexturesReplacerListData::GetAlternativeTextureName(""), "");
    EXPECT_TRUE(debugLog.Has("textureName is null"));

    // A missing asset is an empty list.
    TexturesReplacerListData::instance = nullptr;
    // Points the loader at the test's own data folder and drops what was loaded before; otherwise
    // an already loaded list could still answer.
    engine::Resources::SetFolder(data->path());
    engine::Resources::ResetLoaded();
    EXPECT_EQ(TexturesReplacerListData::GetAlternativeTextureName("Driver_Body"), "Driver_Body");
    engine::Resources::SetFolder("");
}

// A track's name doubles as the name of its scene, so an entry without a registered scene could
// not be loaded. The readable name must be filled in as well.
TEST_F(CatalogueTest, EveryShippedTrackIsARegisteredScene) {
    content::RegisterAll();
    auto* list = TrackListData::Instance();
    ASSERT_NE(list, nullptr);
    EXPECT_GE(list->tracks.size(), 4u);
    for (const auto& t : list->tracks) {
        EXPECT_TRUE(engine::SceneRegistry::Has(t.name)) << t.name;
        EXPECT_FALSE(t.readableName.empty()) << t.name;
    }
}

TEST_F(CatalogueTest, UnreadCataloguesReadTheirFormats) {
    // An entry that carries just an ID is not found by that ID.
    const auto cars = CarListData::FromJson(nlohmann::json::parse(R"({"cars": [{"ID": "Rx7"}]})"));
    EXPECT_FALSE(cars->getCar("Rx7"));
    const auto ai = AICarListData::FromJson(nlohmann::json::parse(R"({"cars": [{"name": "a", "model": "M3"}]})"));
    // AI cars are looked up by model, not by name, and the case must match: "M3" finds the car
    // named "a", "m3" finds none.
    EXPECT_EQ(ai->getCar("M3")->name, "a");
    EXPECT_FALSE(ai->getCar("m3"));
    EXPECT_FALSE(AICarListData::GetDataAt(-1));
    EXPECT_TRUE(debugLog.Has("AICarData index less than 0"));
}

} // namespace
