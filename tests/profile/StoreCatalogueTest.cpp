// The store's product catalogue.
#include <gtest/gtest.h>

#include <algorithm>

#include "profile/InAppProducts.h"

namespace {

TEST(StoreCatalogue, TheListsHoldTheirIdsInOrder) {
    const auto& cars = InAppProducts::_nonConsumablesIdentifiers();
    const auto& items = InAppProducts::_nonConsumablesDecalCategoriesIdentifiers();
    const auto& consumables = InAppProducts::_consumablesIdentifiers();
    EXPECT_EQ(cars.size(), 41u);
    EXPECT_EQ(items.size(), 43u);
    EXPECT_EQ(consumables.size(), 47u);
    EXPECT_TRUE(InAppProducts::_nonConsumablesHelmetsIdentifiers().empty());
    EXPECT_EQ(cars.front(), "jqs_lunchbox");
    EXPECT_EQ(cars[23], "jqs_combo_1");
    EXPECT_EQ(cars.back(), "jqs_vision");
    EXPECT_EQ(items[7], "jqs_decal_special");
    EXPECT_EQ(items[8], "jqs_wheel_5");
    EXPECT_EQ(items[31], "jqs_wheel_28");
    EXPECT_EQ(items.back(), "jqs_props_cap_5");
    EXPECT_EQ(std::vector<std::string>(consumables.begin(), consumables.begin() + 5),
              (std::vector<std::string>{"jqs_nos_25", "jqs_nos_75", "jqs_nos_150", "jqs_nos_500", "jqs_upgrade_1"}));
    EXPECT_EQ(consumables[19], "jqs_giftitem_bruteforcestyle1");
    EXPECT_EQ(consumables.back(), "jqs_giftitem_aero3s");

    const auto all = InAppProducts::ProductIdentifiers();
    ASSERT_EQ(all.size(), 41u + 43u + 47u);
    EXPECT_TRUE(std::equal(cars.begin(), cars.end(), all.begin()));
    EXPECT_TRUE(std::equal(items.begin(), items.end(), all.begin() + 41));
    EXPECT_TRUE(std::equal(consumables.begin(), consumables.end(), all.begin() + 84));
}

TEST(StoreCatalogue, IsInAppComparesExactlyAndSeesGrowthOfTheLists) {
    EXPECT_TRUE(InAppProducts::isInApp("jqs_lunchbox"));
    EXPECT_FALSE(InAppProducts::isInApp("JQS_LUNCHBOX"));
    EXPECT_TRUE(InAppProducts::isInApp("jqs_wheel_5"));
    EXPECT_TRUE(InAppProducts::isInApp("jqs_giftitem_aero3s"));
    EXPECT_FALSE(InAppProducts::isInApp(""));
    // Cars enter in lower case; a later addition shows in the next call.
    InAppProducts::_nonConsumablesIdentifiers().push_back("JQS_NewCar");
    EXPECT_TRUE(InAppProducts::isInApp("jqs_newcar"));
    EXPECT_FALSE(InAppProducts::isInApp("JQS_NewCar"));
    InAppProducts::_nonConsumablesIdentifiers().pop_back();
    EXPECT_FALSE(InAppProducts::isInApp("jqs_newcar"));
}

} // namespace
