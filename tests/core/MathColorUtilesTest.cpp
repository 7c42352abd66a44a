/*
 * Checks mirroring of points and directions, clamping of vectors and plain numbers, and the text
 * forms of colours, comparing exactly with values worked out by hand.
 */
#include <gtest/gtest.h>

#include "core/ColorUtiles.h"
#include "core/MathUtiles.h"

using QVStandardExt::COLORUTILES;
using QVStandardExt::MATHUTILES;
using engine::Vector3;

TEST(MathUtilesTest, MirrorsAndClamps) {
    EXPECT_EQ(MATHUTILES::MirrorPos({1, 2, 3}, {0, 1, 0}), Vector3(1, -2, 3));
    EXPECT_EQ(MATHUTILES::MirrorVector({1, -1, 0}, {1, 0, 0}), Vector3(-1, -1, 0));
    // The bounds are crossed on purpose: 4 is below the lower bound 5 and becomes 5, while 6 and 9
    // pass that test, exceed 3 and become 3. The lower bound is therefore tested first and its
    // result is not clamped again.
    EXPECT_EQ(MATHUTILES::Clamp(Vector3(4, 6, 9), Vector3(5, 5, 5), Vector3(3, 3, 3)), Vector3(5, 3, 3));
    EXPECT_EQ(MATHUTILES::Clamp(Vector3(-1, 0.5f, 2), Vector3(0, 0, 0), Vector3(1, 1, 1)), Vector3(0, 0.5f, 1));
    EXPECT_EQ(MATHUTILES::Clamp(2.5, 1.0, 2.0), 2.0);
    EXPECT_EQ(MATHUTILES::Clamp(0.5, 1.0, 2.0), 1.0);
    EXPECT_EQ(MATHUTILES::Clamp(1.5, 1.0, 2.0), 1.5);
}

TEST(ColorUtilesTest, HexAndTags) {
    EXPECT_EQ(COLORUTILES::ToGUIHex(engine::Color32(255, 128, 0, 255)), "#FF8000FF");
    EXPECT_EQ(COLORUTILES::Coloring("", engine::Color::green()), "");
    EXPECT_EQ(COLORUTILES::Coloring("go", engine::Color::green()), "<color=#00FF00FF>go</color>");
}
