// SPDX-License-Identifier: GPL-3.0-or-later
// The quick check the per-pixel loop makes before it searches the table of merged steps: it may
// say yes where no step is found, never no where one is.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "mengenschau/engine/bilinear_approximation.h"

namespace mengenschau {
namespace {

std::vector<Complex> OrbitOf(Complex c, std::int32_t length) {
  std::vector<Complex> orbit{{0.0, 0.0}};
  Complex z{0.0, 0.0};
  for (std::int32_t k = 1; k < length; ++k) {
    z = {z.x * z.x - z.y * z.y + c.x, 2.0 * z.x * z.y + c.y};
    orbit.push_back(z);
  }
  return orbit;
}

TEST(ApproximationTableTest, TheQuickCheckLetsThroughEveryStepTheSearchFinds) {
  // A point of the main cardioid, whose orbit stays small: steps of every length.
  for (const std::int32_t length : {1, 2, 3, 1000, 1001}) {
    const std::vector<Complex> orbit = OrbitOf({-0.1, 0.65}, length);
    const ApproximationTable<double> table(orbit, 2, false, 1e-12, 4.0f);
    const auto last = static_cast<std::int32_t>(orbit.size()) - 1;
    std::int32_t found = 0;
    std::int32_t refused = 0;
    for (std::int32_t m = 0; m <= last; ++m) {
      for (const double deltaNorm : {0.0, 1e-40, 1e-30, 1e-24, 1e-20, 1e-16, 1e-8, 1.0}) {
        std::int32_t steps = 0;
        const bool quick = table.MayStepFrom(m, deltaNorm);
        if (table.Find(m, deltaNorm, last - m, steps) != nullptr) {
          EXPECT_TRUE(quick) << "m " << m << ", |δ|² " << deltaNorm;
          ++found;
        }
        if (m % 2 == 1) {
          EXPECT_FALSE(quick) << "m " << m;
        }
        refused += quick ? 0 : 1;
      }
    }
    if (length >= 1000) {
      EXPECT_GT(found, 100) << length;
    }
    EXPECT_GT(refused, 0) << length;
  }
}

}  // namespace
}  // namespace mengenschau
