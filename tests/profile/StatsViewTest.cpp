// The statistics list: values by type and their colour, times as hours, minutes or seconds,
// unknown fields, texts that are no number, the empty list's dialog and the scroller.
#include <gtest/gtest.h>

#include <string>

#include "engine/ui/UILabel.h"
#include "profile/StatsView.h"
#include "rankings/RankingsFixture.h"
#include "support/LogCapture.h"
#include "ui/CreditScrollUp.h"
#include "ui/UILabelDynamic.h"

namespace {

using Type = PlayerPrefsWrapper::DataType;

class StatsViewTest : public RankingsFixture {
protected:
    // A row with a name label and a value label without fonts.
    StatsView::Stat Row(engine::GameObject* list, const std::string& key, Type type, bool round = false,
                        engine::Color col = engine::Color::white()) {
        auto* row = engine::GameObject::Create("Row " + key);
        row->transform()->SetParent(list->transform(), false);
        auto* name = engine::GameObject::Create("nameLabel");
        name->transform()->SetParent(row->transform(), false);
        name->AddComponent<engine::UILabel>();
        auto* value = engine::GameObject::Create("valueLabel");
        value->transform()->SetParent(row->transform(), false);
        value->AddComponent<engine::UILabel>();
        value->AddComponent<UILabelDynamic>();
        auto* flag = engine::GameObject::Create("flag");
        flag->transform()->SetParent(row->transform(), false);
        StatsView::Stat stat;
        stat.key = key;
        stat.name = key + " name";
        stat.type = type;
        stat.roundToDecimal = round;
        stat.col = col;
        stat.statObject = row;
        return stat;
    }
    static engine::UILabel* Value(const StatsView::Stat& s) {
        return s.statObject->transform()->Find("valueLabel")->gameObject()->GetComponent<engine::UILabel>();
    }
};

TEST_F(StatsViewTest, ValuesAsTextByTypeAndTime) {
    struct Case {
        StatsView::Value value;
        Type type;
        const char* text;
    };
    const Case cases[] = {
        {std::monostate{}, Type::IntType, ""},    {std::string("abc"), Type::StringType, "abc"},
        {7, Type::IntType, "7"},                  {1.5f, Type::FloatType, "1.50"},
        {2.25, Type::FloatType, "2.25"},          {7, Type::TextureType, ""},
        {7, Type::StringType, ""},                {std::string("x"), Type::IntType, ""},
    };
    DebugLogCapture log;
    for (const Case& c : cases) EXPECT_EQ(StatsView::parseStringFromValue(c.value, c.type), c.text) << c.text;
    EXPECT_EQ(log.CountContaining("does not fit the type"), 2) << "the two values of the wrong type";
    EXPECT_EQ(StatsView::formatTime(5400.0f), "1.50h");
    EXPECT_EQ(StatsView::formatTime(90.0f), "1.50m");
    EXPECT_EQ(StatsView::formatTime(45.0f), "45.00s");
    EXPECT_EQ(StatsView::formatTime(0.0f), "0.00s");
    // A rounded row: a number with two decimals, the wall time as a time, other text unchanged.
    StatsView::Stat stat;
    stat.roundToDecimal = true;
    stat.type = Type::FloatType;
    stat.value = 3.14159f;
    EXPECT_EQ(StatsView::RowText(stat), "3.14");
    stat.key = "WallWalkPeriod";
    stat.value = 90.0f;
    EXPECT_EQ(StatsView::RowText(stat), "1.50m");
    stat.type = Type::StringType;
    stat.value = std::string("n/a");
    EXPECT_EQ(StatsView::RowText(stat), "n/a") << "a text that is no number shows as it is";
    // Preferences by type; another type is logged.
    PlayerPrefsWrapper::SetInt("k", 3);
    EXPECT_EQ(std::get<int>(StatsView::getValue("k", Type::IntType)), 3);
    EXPECT_EQ(std::get<std::string>(StatsView::getValue("k", Type::TextureType)), "");
    EXPECT_TRUE(log.Contains("Unknow key type k TextureType"));
}

TEST_F(StatsViewTest, TheRowsFillWithTheirColourThenTheListScrolls) {
    GameData::Current()->FootballWinCount = 4;
    GameData::Current()->WallWalkPeriod = 5400.0f;
    auto* list = engine::GameObject::Create("List");
    list->SetActive(false);
    auto* view = list->AddComponent<StatsView>();
    const engine::Color orange(1.0f, 0.5f, 0.0f, 1.0f);
    view->allStats = {Row(list, "FootballWinCount", Type::IntType, false, orange),
                      Row(list, "WallWalkPeriod", Type::FloatType, true), Row(list, "NoSuchField", Type::IntType)};
    auto* scroll = list->AddComponent<CreditScrollUp>();
    scroll->SetEnabled(false);
    view->_CreditScrollUp = scroll;
    DebugLogCapture log;
    list->SetActive(true);
    Frame(0.1);
    EXPECT_EQ(Value(view->allStats[0])->text(), "4");
    EXPECT_EQ(Value(view->allStats[0])->color(), orange) << "the row's colour reaches a label without fonts";
    EXPECT_EQ(Value(view->allStats[1])->text(), "1.50h");
    EXPECT_EQ(Value(view->allStats[2])->text(), "0") << "an unknown field shows 0";
    EXPECT_TRUE(log.Contains("NoSuchField"));
    EXPECT_EQ(view->allStats[0].statObject->transform()->Find("nameLabel")->gameObject()->GetComponent<engine::UILabel>()->text(),
              "FootballWinCount name");
    EXPECT_FALSE(view->allStats[0].statObject->transform()->Find("flag")->gameObject()->activeSelf());
    for (int i = 0; i < 23; ++i) Frame(0.1);
    EXPECT_FALSE(scroll->enabled()) << "not before 2.5 s";
    for (int i = 0; i < 3; ++i) Frame(0.1);
    EXPECT_TRUE(scroll->enabled());
}

TEST_F(StatsViewTest, AListWithoutRowsSaysSo) {
    auto* view = engine::GameObject::Create("Empty")->AddComponent<StatsView>();
    Frame(0.1);
    EXPECT_TRUE(view);
    EXPECT_TRUE(GuiManager::lastProgress || GuiManager::lastMsg) << "the no-statistics dialog";
}

} // namespace
