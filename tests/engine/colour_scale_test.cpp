// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "mengenschau/engine/colour_scale.h"
#include "mengenschau/engine/iterate_point.h"
#include "mengenschau/engine/neighbour_steps.h"
#include "mengenschau/engine/render_pass.h"
#include "mengenschau/engine/render_picture.h"
#include "mengenschau/engine/scaled_colouring.h"

namespace mengenschau {
namespace {

constexpr ColourTransfer kTransfers[] = {ColourTransfer::Linear, ColourTransfer::SquareRoot,
                                         ColourTransfer::CubeRoot, ColourTransfer::Logarithm};

TEST(PalettePositionTest, LinearAtDensityOneIsTheBand) {
  const ColourScale scale;
  for (const std::int32_t i : {1, 2, 63, 128}) {
    EXPECT_EQ(PalettePosition(scale, 128, i), 129 - i);
  }
  EXPECT_DOUBLE_EQ(PalettePosition(ColourScale{0.01, ColourTransfer::Linear, false}, 999, 499),
                   5.01);
}

class TransferTest : public ::testing::TestWithParam<ColourTransfer> {};

TEST_P(TransferTest, ThePositionFallsAsTheEscapeComesLaterAndIsZeroAtTheLimit) {
  const ColourScale scale{0.5, GetParam(), true};
  EXPECT_EQ(PalettePosition(scale, 1000, 1001.0), 0.0);
  double previous = PalettePosition(scale, 1000, 0.0);
  for (double nu = 0.25; nu <= 1001.0; nu += 0.25) {
    const double position = PalettePosition(scale, 1000, nu);
    EXPECT_LT(position, previous) << nu;
    previous = position;
  }
}

TEST_P(TransferTest, ItsNameReadsBack) {
  EXPECT_EQ(TransferNamed(TransferName(GetParam())), GetParam());
}

INSTANTIATE_TEST_SUITE_P(Transfers, TransferTest, ::testing::ValuesIn(kTransfers),
                         [](const auto& info) { return std::string(TransferName(info.param)); });

TEST(TransferNamedTest, UnknownNamesAreNone) {
  EXPECT_FALSE(TransferNamed("Linear"));
  EXPECT_FALSE(TransferNamed(""));
  EXPECT_FALSE(TransferNamed("exp"));
}

TEST(ColourDensityTest, TheRangeIsOneHundredthToOneHundred) {
  EXPECT_TRUE(IsColourDensity(0.01));
  EXPECT_TRUE(IsColourDensity(100.0));
  EXPECT_FALSE(IsColourDensity(0.0099));
  EXPECT_FALSE(IsColourDensity(100.5));
  EXPECT_FALSE(IsColourDensity(std::nan("")));
}

// ν of every pixel of a row through the region, from the reference kernel and its orbit.
struct RowEscape {
  float value;
  double nu;
};

struct NoBandsCase {
  const char* name;
  std::int32_t formula;
  double p;
  bool julia;
};

constexpr std::int32_t kIterations = 2000;
constexpr Complex kJuliaC{-0.12, 0.75};

// The escape value and ν of the pixel at `point`, from the reference kernel and its orbit; ν is
// −1 for a point that did not escape.
RowEscape EscapeAt(const NoBandsCase& test, Complex point) {
  const Complex z0 = test.julia ? point : Complex{};
  const Complex c = test.julia ? kJuliaC : point;
  const float value = IteratePoint(z0, c, kIterations, test.formula, test.p);
  if (value > static_cast<float>(kIterations)) {
    return {value, -1.0};
  }
  const auto i = static_cast<std::int32_t>(std::floor(value));
  return {value, ContinuousEscape(value, OrbitValue(z0, c, i - 1, test.formula, test.p), c,
                                  test.formula, test.p)};
}

// 2000 pixels across the plane at height `imag`.
std::vector<RowEscape> RowOf(const NoBandsCase& test, double imag) {
  std::vector<RowEscape> row;
  for (std::int32_t x = 0; x < 2000; ++x) {
    row.push_back(EscapeAt(test, {-2.0 + 3.0 * x / 2000.0, imag}));
  }
  return row;
}

double Iteration(const RowEscape& escape) {
  return std::floor(escape.value);
}

class ContinuousEscapeTest : public ::testing::TestWithParam<NoBandsCase> {};

// The value has no step where the iteration has: two points on either side of a band's edge,
// found by bisection to 10⁻¹² apart, have nearly the same ν. (z^p with a p that is no whole
// number jumps on the negative real axis, where its angle does, so it is left out.)
TEST_P(ContinuousEscapeTest, AtTheEdgeOfABandTheValueDoesNotJump) {
  const NoBandsCase& test = GetParam();
  if (test.formula == 4) {
    GTEST_SKIP();
  }
  std::int32_t edges = 0;
  for (const double imag : {0.3, 0.7, 1.1}) {
    const std::vector<RowEscape> row = RowOf(test, imag);
    for (std::size_t x = 1; x < row.size() && edges < 300; ++x) {
      if (row[x].nu < 0.0 || row[x - 1].nu < 0.0 ||
          std::fabs(Iteration(row[x]) - Iteration(row[x - 1])) != 1.0) {
        continue;
      }
      double left = -2.0 + 3.0 * static_cast<double>(x - 1) / 2000.0;
      double right = -2.0 + 3.0 * static_cast<double>(x) / 2000.0;
      RowEscape a = row[x - 1];
      RowEscape b = row[x];
      while (right - left > 1e-12) {
        const double middle = (left + right) / 2.0;
        const RowEscape m = EscapeAt(test, {middle, imag});
        if (m.nu < 0.0) {
          break;
        }
        if (Iteration(m) == Iteration(a)) {
          left = middle;
          a = m;
        } else if (Iteration(m) == Iteration(b)) {
          right = middle;
          b = m;
        } else {
          break;
        }
      }
      if (right - left <= 1e-12) {
        ++edges;
        EXPECT_LT(std::fabs(a.nu - b.nu), 1e-3)
            << "at " << left << ", iterations " << a.value << " and " << b.value;
      }
    }
  }
  EXPECT_GT(edges, 20);
}

TEST_P(ContinuousEscapeTest, TheValueLiesNearTheEscapeIteration) {
  for (const RowEscape& escape : RowOf(GetParam(), 0.31)) {
    if (escape.nu >= 0.0) {
      EXPECT_NEAR(escape.nu, std::floor(escape.value) - 0.5, 1.5) << escape.value;
    }
  }
}

// Where two neighbours' escape iterations differ by one, their continuous values differ by less
// than one, wherever the pixels resolve the value: here above the set of z² + c, whose
// iterations change by one from pixel to pixel at most. Nearer the set ν may change by more
// than one from one pixel to the next, as the iterations then do.
TEST(ContinuousEscapeNeighboursTest, NeighboursOneIterationApartDifferByLessThanOne) {
  for (const NoBandsCase& test :
       {NoBandsCase{"Square", 1, 2.0, false}, NoBandsCase{"Special", 5, 2.0, false}}) {
    std::int32_t pairs = 0;
    for (double imag = 1.3; imag <= 2.0; imag += 0.05) {
      const std::vector<RowEscape> row = RowOf(test, imag);
      for (std::size_t x = 1; x < row.size(); ++x) {
        if (row[x].nu >= 0.0 && row[x - 1].nu >= 0.0 &&
            std::fabs(Iteration(row[x]) - Iteration(row[x - 1])) == 1.0) {
          ++pairs;
          EXPECT_LT(std::fabs(row[x].nu - row[x - 1].nu), 1.0)
              << test.name << " x " << x << ", iterations " << row[x - 1].value << " and "
              << row[x].value;
        }
      }
    }
    EXPECT_GE(pairs, 10) << test.name;
  }
}

INSTANTIATE_TEST_SUITE_P(Formulas, ContinuousEscapeTest,
                         ::testing::Values(NoBandsCase{"Square", 1, 2.0, false},
                                           NoBandsCase{"Cube", 2, 2.0, false},
                                           NoBandsCase{"Fourth", 3, 2.0, false},
                                           NoBandsCase{"PowerTwoAndAHalf", 4, 2.5, false},
                                           NoBandsCase{"Special", 5, 2.0, false},
                                           NoBandsCase{"SquareJulia", 1, 2.0, true},
                                           NoBandsCase{"SpecialJulia", 5, 2.0, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ContinuousEscapeTest, WithoutADegreeItIsTheEscapeIteration) {
  EXPECT_EQ(ContinuousEscape(7.0f, {5.0, 0.0}, {}, 4, 1.0), 7.0);
  EXPECT_EQ(ContinuousEscape(7.0f, {5.0, 0.0}, {}, 4, -2.0), 7.0);
}

TEST(OrbitValueTest, IsTheValueTheEscapeTestLookedAt) {
  // c = 3: z₁ = 3, z₂ = 12, the escape in iteration 3 looks at z₂.
  const Complex z = OrbitValue({}, {3.0, 0.0}, 2, 1, 2.0);
  EXPECT_EQ(z.x, 12.0);
  EXPECT_EQ(z.y, 0.0);
  EXPECT_EQ(IteratePoint({}, {3.0, 0.0}, 100, 1, 2.0), 3.0f);
}

const std::uint8_t kBlue[] = {9, 0, 255, 30, 40};
const std::uint8_t kGreen[] = {9, 10, 255, 50, 60};
const std::uint8_t kRed[] = {9, 20, 0, 70, 255};

TEST(ScaledColouringTest, AWholePositionGivesItsEntryAsThePlainColouringDoes) {
  for (const std::int32_t offset : {0, 50, 100}) {
    const ScaledColouring colouring(SmoothPalette{kBlue, kGreen, kRed, offset}, {}, 100, 1, 2.0);
    const std::int32_t shift = offset * 4 / 100;
    for (std::int32_t band = 1; band < 20; ++band) {
      const std::size_t entry = static_cast<std::size_t>((band + shift) % 4) + 1;
      const SampleColour colour = colouring.ColourAt(band);
      EXPECT_EQ(colour.blue, kBlue[entry]);
      EXPECT_EQ(colour.green, kGreen[entry]);
      EXPECT_EQ(colour.red, kRed[entry]);
    }
  }
}

TEST(ScaledColouringTest, BetweenTwoEntriesItBlendsInLinearLight) {
  const ScaledColouring colouring(SmoothPalette{kBlue, kGreen, kRed, 0}, {}, 100, 1, 2.0);
  // Entries 2 and 3 (positions 1 and 2): blue 255 to 30, green 255 to 50, red 0 to 70.
  const SampleColour half = colouring.ColourAt(1.5);
  // Half the light of white is not half its byte: 255 · (1.055 · 0.5^(1/2.4) − 0.055).
  const auto light = [](double byte) {
    const double v = byte / 255.0;
    return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
  };
  const auto stored = [](double l) {
    return 255.0 * (l <= 0.0031308 ? 12.92 * l : 1.055 * std::pow(l, 1.0 / 2.4) - 0.055);
  };
  EXPECT_NEAR(half.red, stored(light(70) / 2.0), 1e-9);
  EXPECT_NEAR(half.blue, stored((light(255) + light(30)) / 2.0), 1e-9);
  // The last entry blends towards entry 1 again: position 3.5 lies between entries 4 and 1.
  const SampleColour wrap = colouring.ColourAt(3.5);
  EXPECT_NEAR(wrap.red, stored((light(255) + light(20)) / 2.0), 1e-9);
}

TEST(ScaledColouringTest, APaletteOfOneEntryColoursBlack) {
  const std::uint8_t one[] = {7};
  const ScaledColouring colouring(SmoothPalette{one, one, one, 0}, {}, 100, 1, 2.0);
  EXPECT_FALSE(colouring.usable());
  EXPECT_EQ(colouring.ColourAt(3.0).blue, 0.0);
}

RenderParameters Shallow(std::int32_t formula) {
  RenderParameters p;
  p.ImageWidth = 61;
  p.ImageHeight = 47;
  p.IterationLimit = 200;
  p.FormulaNumber = formula;
  p.SmoothColouring = formula == kSmoothFormula;
  p.Region = ViewRegion{-0.9, -0.6, 0.0, 0.3};
  return p;
}

// The bands stay the program's own, so the set and the escaped points are where they were.
TEST(RenderScaledTest, KeepsTheBandsOfTheProgramsOwnColouring) {
  for (const std::int32_t formula : {1, 2, 3, 4, 5}) {
    const RenderParameters p = Shallow(formula);
    const SmoothPalette palette{kBlue, kGreen, kRed, 10,
                                ColourScale{0.1, ColourTransfer::Logarithm, true}};
    const RenderedPicture scaled = RenderPicture(p, palette);
    ASSERT_FALSE(scaled.failure);
    ASSERT_TRUE(scaled.channels);
    const RenderedPicture own = RenderPicture(p, SmoothPalette{kBlue, kGreen, kRed, 10});
    EXPECT_EQ(scaled.grid, own.grid) << "formula " << formula;
  }
}

TEST(RenderScaledTest, IsTheSameAtEveryThreadCount) {
  const RenderParameters p = Shallow(1);
  const SmoothPalette palette{kBlue, kGreen, kRed, 0,
                              ColourScale{0.3, ColourTransfer::SquareRoot, true}};
  RenderControl one;
  one.threads = 1;
  RenderControl many;
  many.threads = 7;
  const RenderedPicture a = RenderPicture(p, palette, one);
  const RenderedPicture b = RenderPicture(p, palette, many);
  ASSERT_TRUE(a.channels && b.channels);
  EXPECT_EQ(a.grid, b.grid);
  EXPECT_EQ(a.channels->blue, b.channels->blue);
  EXPECT_EQ(a.channels->red, b.channels->red);
}

TEST(RenderScaledTest, ThePlainScaleTakesTheProgramsOwnPath) {
  const RenderedPicture plain = RenderPicture(Shallow(1), SmoothPalette{kBlue, kGreen, kRed, 0});
  EXPECT_FALSE(plain.channels);
}

TEST(RenderScaledTest, AStopRequestCancels) {
  std::stop_source stop;
  stop.request_stop();
  RenderControl control;
  control.stop = stop.get_token();
  const RenderedPicture picture = RenderPicture(
      Shallow(1),
      SmoothPalette{kBlue, kGreen, kRed, 0, ColourScale{0.5, ColourTransfer::Linear, false}},
      control);
  ASSERT_TRUE(picture.failure);
  EXPECT_EQ(picture.failure->kind, RenderFailureKind::Cancelled);
}

struct AutomaticCase {
  const char* name;
  std::vector<float> values;  // columns of 4
  double density;
};

class AutomaticScaleTest : public testing::TestWithParam<AutomaticCase> {};

// Neighbours in a column differ by kAutomaticNeighbourStep palette steps at the median; pairs
// across two columns, and those with a point of the set (beyond n = 1000), count for nothing.
TEST_P(AutomaticScaleTest, NeighboursDifferByTheStepAtTheMedian) {
  const ColourScale chosen = AutomaticScale(GetParam().values, 4, 1000,
                                            ColourScale{0.5, ColourTransfer::SquareRoot, true});
  EXPECT_EQ(chosen.transfer, ColourTransfer::Linear);
  EXPECT_TRUE(chosen.smooth);
  EXPECT_NEAR(chosen.density, GetParam().density, 1e-12);
}

constexpr float kSet = 1001.0f;

INSTANTIATE_TEST_SUITE_P(
    Neighbours, AutomaticScaleTest,
    testing::Values(
        // Steps 10, 20, 40 | 10, 10, 10 (the 500 between the columns is no pair): median 10.
        AutomaticCase{"Median", {100, 110, 130, 170, 670, 680, 690, 700}, 0.05},
        // Only the pairs of escaped pixels: 20 and 20.
        AutomaticCase{"TheSetIsLeftOut", {kSet, 100, 120, 140, 100.5f, kSet, kSet, kSet}, 0.025},
        // Calm: neighbours a fraction of an iteration apart keep the program's own density.
        AutomaticCase{"CalmKeepsTheOwn", {100, 100, 101, 101, 102, 102, 103, 103}, 1.0},
        AutomaticCase{"OnlyTheSet", std::vector<float>(8, kSet), 1.0},
        // Thousands of iterations apart: the smallest density.
        AutomaticCase{"WideIsCapped", {0, 900, 100, 999, 5, 950, 20, 990}, kSmallestColourDensity}),
    [](const auto& info) { return std::string(info.param.name); });

struct StripedStepsCase {
  const char* name;
  std::int32_t n;
  float spread;  // neighbours differ by up to this many iterations
};

class StripedNeighbourSteps : public testing::TestWithParam<StripedStepsCase> {};

// Gathered a stripe of rows at a time, the stripes in any order and the pairs across two of
// them added on their own, the steps give the median of them all sorted: the density of the
// whole picture's AutomaticScale, whether the median step is small or beyond the table.
TEST_P(StripedNeighbourSteps, GiveTheMedianOfTheWholePicture) {
  const StripedStepsCase& c = GetParam();
  constexpr std::int32_t kWidth = 7;
  constexpr std::int32_t kHeight = 60;
  std::mt19937 random(12345);
  std::uniform_real_distribution<float> step(0.0f, c.spread);
  std::vector<float> values;  // column after column
  for (std::int32_t x = 0; x < kWidth; ++x) {
    float value = 1.0f;
    for (std::int32_t y = 0; y < kHeight; ++y) {
      value = std::fmod(value + step(random), static_cast<float>(c.n) + 1.0f);
      // Every eleventh pixel a point of the set.
      values.push_back((x * kHeight + y) % 11 == 0 ? static_cast<float>(c.n) + 1.0f : value);
    }
  }
  std::vector<double> all;
  for (std::int32_t x = 0; x < kWidth; ++x) {
    for (std::int32_t y = 0; y + 1 < kHeight; ++y) {
      const float a = values[x * kHeight + y];
      const float b = values[x * kHeight + y + 1];
      if (a <= static_cast<float>(c.n) && b <= static_cast<float>(c.n)) {
        all.push_back(std::fabs(std::floor(double{a}) - std::floor(double{b})));
      }
    }
  }
  ASSERT_GT(all.size(), 100u);
  std::sort(all.begin(), all.end());
  const double median = all[all.size() / 2];
  ASSERT_GT(median, 0.0);
  const double expected = std::clamp(0.5 / median, kSmallestColourDensity, 1.0);

  const ColourScale scale{3.0, ColourTransfer::CubeRoot, true};
  const ColourScale whole = AutomaticScale(values, kHeight, c.n, scale);
  EXPECT_EQ(whole.density, expected);
  // Stripes of rows 1..13, 14..39, 40..60, the top one first.
  NeighbourSteps steps(c.n);
  const std::int32_t bounds[] = {40, 14, 1};
  std::int32_t top = kHeight;
  for (const std::int32_t first : bounds) {
    const std::int32_t count = top - first + 1;
    std::vector<float> stripe;
    for (std::int32_t x = 0; x < kWidth; ++x) {
      for (std::int32_t y = first; y <= top; ++y) {
        stripe.push_back(values[x * kHeight + y - 1]);
      }
      if (top < kHeight) {
        steps.AddPair(values[x * kHeight + top - 1], values[x * kHeight + top]);
      }
    }
    steps.AddColumns(stripe, count);
    top = first - 1;
  }
  const ColourScale striped = steps.Chosen(scale);
  EXPECT_EQ(striped.density, expected);
  EXPECT_EQ(striped, whole);
}

INSTANTIATE_TEST_SUITE_P(Spreads, StripedNeighbourSteps,
                         testing::Values(StripedStepsCase{"SmallSteps", 1000, 12.0f},
                                         StripedStepsCase{"StepsBeyondTheTable", 200000, 20000.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace mengenschau
