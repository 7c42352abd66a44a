/*
 * Checks the lookups of the economy singleton, which reads its table from a resource asset; the
 * fixture resets both around the tests so that no table carries over.
 */
#include <gtest/gtest.h>

#include "engine/Resources.h"
#include "rankings/EconomyManager.h"

namespace {

class EconomyManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Resources::ResetLoaded();
        EconomyManager::ResetForTests();
    }
    void TearDown() override { EconomyManager::ResetForTests(); }
};

TEST_F(EconomyManagerTest, ShippedTableGivesEntriesAndNilForUnknownKeys) {
    auto rate = EconomyManager::Instance().GetDataForKey("RateUs");
    EXPECT_EQ(rate->key, "RateUs");
    EXPECT_EQ(rate->star, 3);
    EXPECT_EQ(rate->money, 100);
    EXPECT_EQ(rate->xp, 200);

    auto a = EconomyManager::Instance().GetDataForKey("NoSuchKey");
    auto b = EconomyManager::Instance().GetDataForKey("NoSuchKey");
    // An unknown key yields an entry with key "nil" and zero amounts, not a null pointer.
    EXPECT_EQ(a->key, "nil");
    EXPECT_EQ(a->star + a->money + a->xp, 0);
    EXPECT_NE(a.get(), b.get());   // a new entry each time
}

TEST_F(EconomyManagerTest, MissingOrBrokenAssetLeavesTableEmpty) {
    // Registered before the first Instance() call of this test, so the table is read from the
    // broken text.
    engine::Resources::RegisterAsset("EconomyDataBase", [] { return std::make_shared<engine::TextAsset>("{not json"); });
    EXPECT_EQ(EconomyManager::Instance().Count(), 0u);
    EXPECT_EQ(EconomyManager::Instance().GetDataForKey("RateUs")->key, "nil");
    // Withdraws the broken asset, which would otherwise stay registered for later tests.
    engine::Resources::RegisterAsset("EconomyDataBase", nullptr);
}

} // namespace
