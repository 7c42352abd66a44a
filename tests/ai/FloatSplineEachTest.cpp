// Interpolating several float curves at one fraction gives, bit for bit, what interpolating
// each on its own gives: curves of one length share their segment, others do not.
#include <cstring>
#include <limits>
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "ai/FloatSpline.h"

namespace {

TEST(FloatSplineEachTest, SameBitsAsOneCurveAtATime) {
    std::mt19937 random(591);
    std::uniform_real_distribution<float> value(-40.0f, 40.0f);
    const auto curve = [&](std::size_t n) {
        std::vector<float> c(n);
        for (float& v : c) v = value(random);
        return c;
    };
    // Two of twelve points, one of nine between them, one of twelve again, one too short.
    const std::vector<std::vector<float>> curves = {curve(12), curve(12), curve(9), curve(12), curve(3), curve(0)};
    std::vector<const std::vector<float>*> each;
    for (const auto& c : curves) each.push_back(&c);
    const FloatSpline& spline = *FloatSpline::instance();
    std::uniform_real_distribution<float> fraction(-0.5f, 1.5f);
    std::vector<float> ts = {0.0f, 1.0f, 0.5f, -1e-7f, 1.0f + 1e-7f, std::numeric_limits<float>::infinity(),
                             std::numeric_limits<float>::quiet_NaN()};
    for (int i = 0; i < 300; ++i) ts.push_back(fraction(random));
    for (bool closed : {true, false}) {
        for (float t : ts) {
            float out[6];
            spline.InterpolateEach(each.data(), static_cast<int>(each.size()), closed, t, out);
            for (std::size_t k = 0; k < curves.size(); ++k) {
                const float alone = spline.Interpolate(curves[k], closed, t);
                EXPECT_EQ(std::memcmp(&alone, &out[k], sizeof(float)), 0) << "curve " << k << " t " << t << " closed " << closed;
            }
        }
    }
}

} // namespace
