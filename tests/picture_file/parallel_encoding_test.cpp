// SPDX-License-Identifier: GPL-3.0-or-later
// Pictures large enough that the encoder spreads their rows over several threads: every byte
// must be the one the pixel rule gives, and a failure must be the first one in row order.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "mengenschau/picture_file/picture_file.h"
#include "picture_test_support.h"

namespace mengenschau {
namespace {

using test_support::NumberedPalette;
using test_support::PixelAt;
using test_support::TestRowBytes;

// 701 × 450: more than 300 000 pixels, eight blocks of rows, one padding byte a row.
constexpr std::int32_t kWidth = 701;
constexpr std::int32_t kHeight = 450;

BandGrid VariedBands() {
  BandGrid grid(kWidth, kHeight);
  for (std::int32_t x = 1; x <= kWidth; ++x) {
    for (std::int32_t y = 1; y <= kHeight; ++y) {
      grid.at(x, y) = (x * 7 + y * 13) % 300;  // every 300th pixel a point of the set
    }
  }
  return grid;
}

testing::AssertionResult PaddingIsZero(const PictureBytes& out) {
  for (std::int32_t y = 1; y <= kHeight; ++y) {
    if (out[y * TestRowBytes(kWidth) - 1] != 0) {
      return testing::AssertionFailure() << "padding of row " << y;
    }
  }
  return testing::AssertionSuccess();
}

TEST(ParallelEncoding, PlainPixelsFollowThePixelRuleEverywhere) {
  const NumberedPalette palette(104);
  PictureColouring colouring = palette.Colouring(25);  // shift ⌊25 · 103 / 100⌋ = 25
  colouring.SetColour = {1, 2, 3};
  // The buffer's memory is left as it was: old bytes show where anything is not written.
  PictureBytes out(TestRowBytes(kWidth) * kHeight, 0xEE);
  out.clear();
  ASSERT_EQ(WritePlainPixels(out, VariedBands(), colouring), std::nullopt);
  ASSERT_EQ(out.size(), TestRowBytes(kWidth) * kHeight);
  const BandGrid grid = VariedBands();
  for (std::int32_t y = 1; y <= kHeight; ++y) {
    for (std::int32_t x = 1; x <= kWidth; ++x) {
      const std::int32_t band = grid.at(x, y);
      const std::array<std::uint8_t, 3> expected =
          band == 0 ? std::array<std::uint8_t, 3>{1, 2, 3} : palette.Entry((band + 25) % 103 + 1);
      ASSERT_EQ(PixelAt(out, kWidth, x, y), expected) << "pixel (" << x << ", " << y << ")";
    }
  }
  EXPECT_TRUE(PaddingIsZero(out));
}

TEST(ParallelEncoding, SmoothPixelsRoundEveryChannelAsNearbyint) {
  // Halves everywhere, so that ties to even are met in every block.
  ColourGrids channels{Grid<double>(kWidth, kHeight), Grid<double>(kWidth, kHeight),
                       Grid<double>(kWidth, kHeight)};
  auto value = [](std::int32_t x, std::int32_t y, std::int32_t channel) {
    return static_cast<double>((x * 3 + y + channel * 101) % 511) / 2.0;
  };
  for (std::int32_t x = 1; x <= kWidth; ++x) {
    for (std::int32_t y = 1; y <= kHeight; ++y) {
      channels.blue.at(x, y) = value(x, y, 0);
      channels.green.at(x, y) = value(x, y, 1);
      channels.red.at(x, y) = value(x, y, 2);
    }
  }
  const NumberedPalette palette(104);
  PictureBytes out(TestRowBytes(kWidth) * kHeight, 0xEE);
  out.clear();
  const BandGrid grid = VariedBands();
  ASSERT_EQ(WriteSmoothPixels(out, grid, channels, palette.Colouring()), std::nullopt);
  for (std::int32_t y = 1; y <= kHeight; ++y) {
    for (std::int32_t x = 1; x <= kWidth; ++x) {
      if (grid.at(x, y) == 0) {
        continue;
      }
      const std::array<std::uint8_t, 3> expected{
          static_cast<std::uint8_t>(std::nearbyint(value(x, y, 0))),
          static_cast<std::uint8_t>(std::nearbyint(value(x, y, 1))),
          static_cast<std::uint8_t>(std::nearbyint(value(x, y, 2)))};
      ASSERT_EQ(PixelAt(out, kWidth, x, y), expected) << "pixel (" << x << ", " << y << ")";
    }
  }
  EXPECT_TRUE(PaddingIsZero(out));
}

TEST(ParallelEncoding, ReportsTheFirstFailureInRowOrderAndWritesNothing) {
  // Rows are built in blocks of 64, column by column within a block: (2, 60) comes before
  // (600, 5), and both before the block of row 300.
  BandGrid grid = VariedBands();
  grid.at(1, 300) = -3;
  grid.at(600, 5) = -2;
  grid.at(2, 60) = -1;
  const NumberedPalette palette(104);
  PictureBytes out{7, 8, 9};
  for (int repeat = 0; repeat < 5; ++repeat) {
    const std::optional<std::string> failure = WritePlainPixels(out, grid, palette.Colouring());
    ASSERT_TRUE(failure);
    EXPECT_EQ(*failure, "Der Rasterwert -1 bei (2, 60) ist negativ");
    EXPECT_EQ(out, (PictureBytes{7, 8, 9}));
  }
}

}  // namespace
}  // namespace mengenschau
