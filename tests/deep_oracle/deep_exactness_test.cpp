// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "constructed_views.h"
#include "deep_oracle/deep_oracle.h"
#include "mengenschau/engine/deep_render.h"
#include "mengenschau/engine/render_pass.h"
#include "published_locations.h"

namespace mengenschau::test_support {
namespace {

using Pixel = std::pair<std::int32_t, std::int32_t>;

struct ExactnessCase {
  std::string name;
  std::int32_t formula;
  std::vector<Pixel> pixels;
};

void PrintTo(const ExactnessCase& c, std::ostream* os) {
  *os << c.name;
}

// The published 10⁻⁵⁰ location at 300 × 300 pixels with its 263 010 iterations. Its orbits follow
// the reference for about 170 000 iterations, past a minibrot's nucleus three times, and then
// part from it; their last few hundred iterations magnify what the perturbation lost before by
// about 10⁹. These pixels are ones that double perturbation alone gets wrong, by 1 to 81
// iterations (found by rendering the picture with and without the checks).
DeepParameters E50View(std::int32_t formula) {
  const DeepLocation& location = kDeepLocations[2];
  DeepParameters view;
  view.ImageWidth = 300;
  view.ImageHeight = 300;
  view.IterationLimit = location.iterations;
  view.FormulaNumber = formula;
  view.Region = RegionAround({location.centreReal, location.centreImag}, location.width, 300, 300);
  return view;
}

std::int64_t IterationOf(float value) {
  return static_cast<std::int64_t>(std::floor(value));
}

class DeepExactnessTest : public testing::TestWithParam<ExactnessCase> {};

TEST_P(DeepExactnessTest, PixelsDoubleGetsWrongEqualTheBruteForce) {
  const ExactnessCase& c = GetParam();
  ASSERT_EQ(std::string(kDeepLocations[2].name), "e50");
  const DeepParameters view = E50View(c.formula);
  DeepOptions checked;
  checked.pixels = c.pixels;
  DeepOptions unchecked = checked;
  unchecked.checked = false;
  // Straight from the first pass to double-double, without the retries in double.
  DeepOptions straight = checked;
  straight.retryShares = {0.0, 0.0};
  const DeepEscapes exact = RenderDeepEscapes(view, RenderControl{}, checked);
  const DeepEscapes direct = RenderDeepEscapes(view, RenderControl{}, straight);
  const DeepEscapes plain = RenderDeepEscapes(view, RenderControl{}, unchecked);
  ASSERT_FALSE(exact.failure.has_value());
  ASSERT_FALSE(direct.failure.has_value());
  ASSERT_FALSE(plain.failure.has_value());
  EXPECT_GT(exact.retriedPixels, 0);
  EXPECT_GT(exact.doubleDoublePixels, 0);
  EXPECT_EQ(direct.retriedPixels, 0);
  const long bits = OraclePrecisionFor(view);
  int plainWrong = 0;
  for (const auto& [x, y] : c.pixels) {
    const float oracle = OracleEscape(view, x, y, bits);
    ASSERT_EQ(oracle, OracleEscape(view, x, y, 2 * bits)) << "pixel " << x << ", " << y;
    // The whole value, the fraction of "Spezial" included.
    EXPECT_EQ(exact.values.at(x, y), oracle) << "pixel " << x << ", " << y;
    EXPECT_EQ(direct.values.at(x, y), oracle) << "pixel " << x << ", " << y;
    plainWrong += IterationOf(plain.values.at(x, y)) != IterationOf(oracle);
  }
  // The pixels still show what the checks are for.
  EXPECT_GT(plainWrong, 0);
}

// Below the spacing of kDoubleDoubleSpacingBits a double-double's low part may be subnormal, which
// its bound does not cover: the pixels the first pass leaves undecided go to MPFR instead. The
// centre of the 4·10³¹⁸ location 10⁻²⁸⁵ wide leaves 26 of its 48 × 48 pixels to the later
// passes.
TEST(DeepPassesTest, BelowTheSpacingOfNormalDoubleDoublesTheDoubtfulPixelsGoToMpfr) {
  const DeepLocation& location = kDeepLocations[3];
  ASSERT_EQ(std::string(location.name), "e319-at-e300");
  DeepParameters view;
  view.ImageWidth = 48;
  view.ImageHeight = 48;
  view.IterationLimit = location.iterations;
  view.FormulaNumber = 1;
  view.Region = RegionAround({location.centreReal, location.centreImag}, "1e-285", 48, 48);
  DeepOptions straight;
  straight.retryShares = {0.0, 0.0};
  const DeepEscapes render = RenderDeepEscapes(view, RenderControl{}, straight);
  ASSERT_FALSE(render.failure.has_value());
  EXPECT_EQ(render.doubleDoublePixels, 0);
  EXPECT_GT(render.recomputedPixels, 0);
}

INSTANTIATE_TEST_SUITE_P(
    E50, DeepExactnessTest,
    testing::Values(ExactnessCase{"Formula1", 1, {{2, 264}, {7, 257}, {2, 51}, {1, 89}}},
                    ExactnessCase{"Formula5", 5, {{2, 264}, {2, 51}, {3, 26}, {1, 289}}}),
    [](const testing::TestParamInfo<ExactnessCase>& info) { return info.param.name; });

}  // namespace
}  // namespace mengenschau::test_support
