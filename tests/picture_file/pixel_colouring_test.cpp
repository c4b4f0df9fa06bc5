// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <iomanip>
#include <limits>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "mengenschau/picture_file/picture_file.h"
#include "picture_test_support.h"

namespace mengenschau {
namespace {

using test_support::FilledGrid;
using test_support::NumberedPalette;
using test_support::PixelAt;
using Bytes = std::array<std::uint8_t, 3>;

constexpr std::int32_t kInt32Max = std::numeric_limits<std::int32_t>::max();

// U = 103, as in the program's own palettes of 104 entries.
const NumberedPalette& Palette104() {
  static const NumberedPalette palette(104);
  return palette;
}

PictureBytes PlainPixels(const BandGrid& grid, const PictureColouring& colouring) {
  PictureBytes out;
  const auto failure = WritePlainPixels(out, grid, colouring);
  EXPECT_EQ(failure, std::nullopt);
  return out;
}

ColourGrids ChannelsOfSize(std::int32_t width, std::int32_t height, double blue, double green,
                           double red) {
  ColourGrids channels{Grid<double>(width, height), Grid<double>(width, height),
                       Grid<double>(width, height)};
  for (std::int32_t x = 1; x <= width; ++x) {
    for (std::int32_t y = 1; y <= height; ++y) {
      channels.blue.at(x, y) = blue;
      channels.green.at(x, y) = green;
      channels.red.at(x, y) = red;
    }
  }
  return channels;
}

TEST(PlainPixels, RowsRunFromGridRowOneUpAndArePaddedWithZeros) {
  // Width 5: 15 pixel bytes and one zero byte per row. Bands 1..97 take entry band + 1 here.
  // The height is large enough for the rows to be built in several parts.
  constexpr std::int32_t kHeight = 130;
  BandGrid grid(5, kHeight);
  for (std::int32_t x = 1; x <= 5; ++x) {
    for (std::int32_t y = 1; y <= kHeight; ++y) {
      grid.at(x, y) = (x + 5 * (y - 1)) % 97 + 1;
    }
  }
  const NumberedPalette& palette = Palette104();
  const PictureBytes out = PlainPixels(grid, palette.Colouring());

  ASSERT_EQ(out.size(), kHeight * 16u);
  // The first three bytes are the bottom-left pixel, blue first: band 2, entry 3.
  EXPECT_EQ((Bytes{out[0], out[1], out[2]}), (Bytes{3, 6, 252}));
  // The second row of the file is grid row 2: band 7, entry 8.
  EXPECT_EQ((Bytes{out[16], out[17], out[18]}), palette.Entry(8));
  for (std::int32_t y = 1; y <= kHeight; ++y) {
    EXPECT_EQ(out[16 * y - 1], 0) << "padding of row " << y;
    for (std::int32_t x = 1; x <= 5; ++x) {
      EXPECT_EQ(PixelAt(out, 5, x, y), palette.Entry(grid.at(x, y) + 1)) << "x " << x << " y " << y;
    }
  }
}

TEST(PlainPixels, AreAppendedAfterWhatTheBufferHolds) {
  PictureBytes out{9};
  ASSERT_EQ(WritePlainPixels(out, FilledGrid(2, 1, 1), Palette104().Colouring()), std::nullopt);
  EXPECT_EQ(out, (PictureBytes{9, 2, 4, 253, 2, 4, 253, 0, 0}));
}

struct BandCase {
  std::size_t entries;
  std::int32_t offset;
  std::int32_t band;
  std::size_t entry;
};

std::ostream& operator<<(std::ostream& out, const BandCase& c) {
  return out << c.entries << " entries, offset " << c.offset << ", band " << c.band;
}

class PlainBandTest : public ::testing::TestWithParam<BandCase> {};

TEST_P(PlainBandTest, PicksTheShiftedEntry) {
  const BandCase c = GetParam();
  const NumberedPalette palette(c.entries);
  const PictureBytes out = PlainPixels(FilledGrid(1, 1, c.band), palette.Colouring(c.offset));
  ASSERT_EQ(out.size(), 4u);
  EXPECT_EQ(PixelAt(out, 1, 1, 1), palette.Entry(c.entry));
}

INSTANTIATE_TEST_SUITE_P(
    Bands, PlainBandTest,
    ::testing::Values(
        // Offset 0: entry 0 is skipped, the palette repeats every 103 bands.
        BandCase{104, 0, 1, 2}, BandCase{104, 0, 102, 103}, BandCase{104, 0, 103, 1},
        BandCase{104, 0, 104, 2}, BandCase{104, 0, 8192, 56},
        // Offset 100 shifts by the whole palette.
        BandCase{104, 100, 1, 2}, BandCase{104, 100, 102, 103}, BandCase{104, 100, 103, 1},
        // 50 % of 103 is 51.5, 99 % is 101.97: the shift is rounded down.
        BandCase{104, 50, 1, 53}, BandCase{104, 50, 52, 1}, BandCase{104, 99, 1, 103},
        BandCase{104, 99, 2, 1},
        // Five entries, U = 4: 30 % gives a shift of 1.
        BandCase{5, 30, 1, 3}, BandCase{5, 0, 4, 1},
        // The largest band plus a shift must not overflow.
        BandCase{5, 100, kInt32Max, 4}, BandCase{104, 99, kInt32Max, 81},
        // One usable entry, and the longest palette at large bands.
        BandCase{2, 0, kInt32Max, 1}, BandCase{2, 50, 7, 1}, BandCase{270, 0, kInt32Max, 158},
        BandCase{270, 50, kInt32Max - 1, 22}));

TEST(PlainPixels, PaintTheSetInTheSetColourAsStored) {
  BandGrid grid(2, 2);
  grid.at(2, 2) = 1;
  PictureColouring colouring = Palette104().Colouring();
  colouring.SetColour = BgrColour{.blue = 0, .green = 0, .red = 255};
  const PictureBytes out = PlainPixels(grid, colouring);
  EXPECT_EQ(PixelAt(out, 2, 1, 1), (Bytes{0, 0, 255}));
  EXPECT_EQ(PixelAt(out, 2, 2, 1), (Bytes{0, 0, 255}));
  EXPECT_EQ(PixelAt(out, 2, 1, 2), (Bytes{0, 0, 255}));
  EXPECT_EQ(PixelAt(out, 2, 2, 2), Palette104().Entry(2));
}

TEST(PlainPixels, OffsetHundredColoursLikeOffsetZero) {
  BandGrid grid(13, 7);
  for (std::int32_t x = 1; x <= 13; ++x) {
    for (std::int32_t y = 1; y <= 7; ++y) {
      grid.at(x, y) = (x * y * 37) % 300;  // includes points of the set
    }
  }
  for (const bool pattern : {false, true}) {
    PictureColouring atZero = Palette104().Colouring(0);
    PictureColouring atHundred = Palette104().Colouring(100);
    atZero.PaintSetWithPalette = atHundred.PaintSetWithPalette = pattern;
    EXPECT_EQ(PlainPixels(grid, atZero), PlainPixels(grid, atHundred)) << "pattern " << pattern;
  }
}

struct PatternCase {
  std::size_t entries;
  std::int32_t offset;
  std::int32_t x;
  std::int32_t y;
  std::size_t entry;
};

std::ostream& operator<<(std::ostream& out, const PatternCase& c) {
  return out << c.entries << " entries, offset " << c.offset << ", (" << c.x << ", " << c.y << ")";
}

class SetPatternTest : public ::testing::TestWithParam<PatternCase> {};

// The pattern's colour depends on x + y alone; it is the same in both pixel routines.
TEST_P(SetPatternTest, PaintsTheDiagonalEntry) {
  const PatternCase c = GetParam();
  const NumberedPalette palette(c.entries);
  PictureColouring colouring = palette.Colouring(c.offset);
  colouring.PaintSetWithPalette = true;
  colouring.SetColour = BgrColour{.blue = 1, .green = 1, .red = 1};
  const BandGrid grid(25, 50);  // all points of the set

  PictureBytes plain;
  ASSERT_EQ(WritePlainPixels(plain, grid, colouring), std::nullopt);
  EXPECT_EQ(PixelAt(plain, 25, c.x, c.y), palette.Entry(c.entry));

  PictureBytes smooth;
  ASSERT_EQ(WriteSmoothPixels(smooth, grid, ChannelsOfSize(25, 50, 0, 0, 0), colouring),
            std::nullopt);
  EXPECT_EQ(PixelAt(smooth, 25, c.x, c.y), palette.Entry(c.entry));
}

INSTANTIATE_TEST_SUITE_P(
    Diagonals, SetPatternTest,
    ::testing::Values(
        // U = 103: x + y = 2 gives 4.12, rounded 4, entry 5; about 2 entries per diagonal.
        PatternCase{104, 0, 1, 1, 5}, PatternCase{104, 0, 2, 1, 7}, PatternCase{104, 0, 1, 2, 7},
        // x + y = 25 gives 51.5 and x + y = 75 gives 154.5: ties go to the even neighbour.
        PatternCase{104, 0, 10, 15, 53}, PatternCase{104, 0, 25, 50, 52},
        // Offset 50: s = 51 is added before the rounding.
        PatternCase{104, 50, 1, 1, 56},
        // U = 25: x + y = 3 gives 1.5 (to 2), x + y = 5 gives 2.5 (to 2), x + y = 50 wraps.
        PatternCase{26, 0, 1, 2, 3}, PatternCase{26, 0, 2, 3, 3}, PatternCase{26, 0, 25, 25, 1},
        PatternCase{26, 100, 1, 1, 2}));

TEST(SetPattern, IgnoresTheSetColourEvenWhenItIsNoColour) {
  PictureColouring colouring = Palette104().Colouring();
  colouring.PaintSetWithPalette = true;
  colouring.SetColour = BgrColour{.blue = 999, .green = -5, .red = 256};
  EXPECT_EQ(PixelAt(PlainPixels(BandGrid(1, 1), colouring), 1, 1, 1), Palette104().Entry(5));
}

TEST(PlainPixels, RefuseANegativeBandAndLeaveTheBufferAsItWas) {
  BandGrid grid = FilledGrid(4, 4, 3);
  grid.at(3, 4) = -1;
  PictureBytes out{1, 2, 3};
  const auto failure = WritePlainPixels(out, grid, Palette104().Colouring());
  ASSERT_TRUE(failure.has_value());
  EXPECT_NE(failure->find("-1"), std::string::npos) << *failure;
  EXPECT_EQ(out, (PictureBytes{1, 2, 3}));
}

struct ColouringFault {
  const char* name;
  std::function<void(PictureColouring&, NumberedPalette&)> spoil;
  std::string description;
};

std::ostream& operator<<(std::ostream& out, const ColouringFault& c) {
  return out << c.name;
}

class ColouringFaultTest : public ::testing::TestWithParam<ColouringFault> {};

TEST_P(ColouringFaultTest, FailsInBothRoutinesWithoutWriting) {
  NumberedPalette palette(104);
  PictureColouring colouring = palette.Colouring();
  GetParam().spoil(colouring, palette);
  const BandGrid grid = FilledGrid(3, 2, 0);
  const ColourGrids channels = ChannelsOfSize(3, 2, 0, 0, 0);

  PictureBytes out{42};
  EXPECT_EQ(WritePlainPixels(out, grid, colouring), GetParam().description);
  EXPECT_EQ(WriteSmoothPixels(out, grid, channels, colouring), GetParam().description);
  EXPECT_EQ(out, PictureBytes{42});
}

const std::string kNoColour256 = "Farbwert 256 liegt außerhalb von 0 bis 255";

INSTANTIATE_TEST_SUITE_P(
    Faults, ColouringFaultTest,
    ::testing::Values(
        ColouringFault{"EmptyPalette",
                       [](PictureColouring& c, NumberedPalette&) { c.blue = c.green = c.red = {}; },
                       "Die Farbpalette ist leer"},
        ColouringFault{"EmptyGreenTable",
                       [](PictureColouring& c, NumberedPalette&) { c.green = {}; },
                       "Die Farbpalette ist leer"},
        ColouringFault{"ShorterGreenTable",
                       [](PictureColouring& c, NumberedPalette& p) {
                         c.green = std::span(p.green).first(103);
                       },
                       "Die Farbtabellen der Palette sind unterschiedlich lang"},
        ColouringFault{
            "ShorterBlueTable",
            [](PictureColouring& c, NumberedPalette& p) { c.blue = std::span(p.blue).first(50); },
            "Die Farbtabellen der Palette sind unterschiedlich lang"},
        ColouringFault{"SingleEntry",
                       [](PictureColouring& c, NumberedPalette& p) {
                         c.blue = std::span(p.blue).first(1);
                         c.green = std::span(p.green).first(1);
                         c.red = std::span(p.red).first(1);
                       },
                       "Die Farbpalette hat nur einen Eintrag"},
        ColouringFault{"NegativeOffset",
                       [](PictureColouring& c, NumberedPalette&) { c.PaletteOffset = -1; },
                       "Die Farbverschiebung -1 liegt außerhalb von 0 bis 100"},
        ColouringFault{"OffsetAboveHundred",
                       [](PictureColouring& c, NumberedPalette&) { c.PaletteOffset = 101; },
                       "Die Farbverschiebung 101 liegt außerhalb von 0 bis 100"},
        ColouringFault{"SetBlueTooLarge",
                       [](PictureColouring& c, NumberedPalette&) { c.SetColour.blue = 256; },
                       kNoColour256},
        ColouringFault{"SetRedTooLarge",
                       [](PictureColouring& c, NumberedPalette&) { c.SetColour.red = 256; },
                       kNoColour256},
        ColouringFault{"SetGreenNegative",
                       [](PictureColouring& c, NumberedPalette&) { c.SetColour.green = -1; },
                       "Farbwert -1 liegt außerhalb von 0 bis 255"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SmoothPixels, TakeEscapedPointsFromTheChannelGridsAndTheSetFromTheSetColour) {
  BandGrid grid(2, 1);
  grid.at(2, 1) = 5;
  PictureColouring colouring = Palette104().Colouring();
  colouring.SetColour = BgrColour{.blue = 1, .green = 2, .red = 3};
  PictureBytes out;
  ASSERT_EQ(WriteSmoothPixels(out, grid, ChannelsOfSize(2, 1, 77, 88, 99), colouring),
            std::nullopt);
  EXPECT_EQ(out, (PictureBytes{1, 2, 3, 77, 88, 99, 0, 0}));
}

struct RoundingCase {
  double value;
  std::uint8_t byte;
};

std::ostream& operator<<(std::ostream& out, const RoundingCase& c) {
  return out << std::setprecision(17) << c.value;
}

class SmoothRoundingTest : public ::testing::TestWithParam<RoundingCase> {};

TEST_P(SmoothRoundingTest, RoundsToNearestWithTiesToEven) {
  const RoundingCase c = GetParam();
  PictureBytes out;
  ASSERT_EQ(WriteSmoothPixels(out, FilledGrid(1, 1, 1), ChannelsOfSize(1, 1, c.value, 100, 200),
                              Palette104().Colouring()),
            std::nullopt);
  EXPECT_EQ(out, (PictureBytes{c.byte, 100, 200, 0}));
}

INSTANTIATE_TEST_SUITE_P(Values, SmoothRoundingTest,
                         ::testing::Values(RoundingCase{0.5, 0}, RoundingCase{1.5, 2},
                                           RoundingCase{2.5, 2}, RoundingCase{254.5, 254},
                                           RoundingCase{0.49999999999999994, 0},
                                           RoundingCase{127.25, 127}, RoundingCase{3.75, 4},
                                           RoundingCase{-0.5, 0}, RoundingCase{-0.25, 0},
                                           RoundingCase{255.49999999999997, 255},
                                           RoundingCase{255.0, 255}));

struct OutOfRangeCase {
  double value;
  int channel;  // 0 blue, 1 green, 2 red
};

std::ostream& operator<<(std::ostream& out, const OutOfRangeCase& c) {
  return out << std::setprecision(17) << c.value << " in channel " << c.channel;
}

class SmoothOutOfRangeTest : public ::testing::TestWithParam<OutOfRangeCase> {};

TEST_P(SmoothOutOfRangeTest, FailsWithoutWriting) {
  const OutOfRangeCase c = GetParam();
  ColourGrids channels = ChannelsOfSize(3, 3, 10, 20, 30);
  Grid<double>* grids[] = {&channels.blue, &channels.green, &channels.red};
  grids[c.channel]->at(2, 3) = c.value;
  PictureBytes out;
  EXPECT_TRUE(
      WriteSmoothPixels(out, FilledGrid(3, 3, 1), channels, Palette104().Colouring()).has_value());
  EXPECT_TRUE(out.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Values, SmoothOutOfRangeTest,
    ::testing::Values(OutOfRangeCase{255.5, 0}, OutOfRangeCase{256.0, 1},
                      OutOfRangeCase{-0.5000000000000001, 2}, OutOfRangeCase{-1.0, 0},
                      OutOfRangeCase{std::nan(""), 1},
                      OutOfRangeCase{std::numeric_limits<double>::infinity(), 2},
                      OutOfRangeCase{-std::numeric_limits<double>::infinity(), 0},
                      OutOfRangeCase{1e300, 1}));

TEST(SmoothPixels, NameTheValueAfterRounding) {
  PictureBytes out;
  EXPECT_EQ(WriteSmoothPixels(out, FilledGrid(1, 1, 1), ChannelsOfSize(1, 1, 0, 0, 255.5),
                              Palette104().Colouring()),
            kNoColour256);
}

TEST(SmoothPixels, IgnoreTheChannelsAtPointsOfTheSet) {
  // Cells of the set are never read, so whatever they hold cannot fail.
  ColourGrids channels = ChannelsOfSize(1, 1, std::nan(""), 300, -7);
  PictureBytes out;
  EXPECT_EQ(WriteSmoothPixels(out, BandGrid(1, 1), channels, Palette104().Colouring()),
            std::nullopt);
  EXPECT_EQ(out, (PictureBytes{0, 0, 0, 0}));
}

struct MismatchCase {
  const char* name;
  std::array<std::int32_t, 6> sizes;  // blue, green, red: width and height each
};

std::ostream& operator<<(std::ostream& out, const MismatchCase& c) {
  return out << c.name;
}

class MismatchedChannelsTest : public ::testing::TestWithParam<MismatchCase> {};

TEST_P(MismatchedChannelsTest, FailWithoutWriting) {
  const auto& s = GetParam().sizes;
  const ColourGrids channels{Grid<double>(s[0], s[1]), Grid<double>(s[2], s[3]),
                             Grid<double>(s[4], s[5])};
  PictureBytes out;
  EXPECT_EQ(WriteSmoothPixels(out, FilledGrid(4, 3, 1), channels, Palette104().Colouring()),
            "Die Farbraster passen nicht zum Bild");
  EXPECT_TRUE(out.empty());
}

INSTANTIATE_TEST_SUITE_P(Sizes, MismatchedChannelsTest,
                         ::testing::Values(MismatchCase{"AllEmpty", {0, 0, 0, 0, 0, 0}},
                                           MismatchCase{"AllLarger", {5, 4, 5, 4, 5, 4}},
                                           MismatchCase{"Transposed", {3, 4, 3, 4, 3, 4}},
                                           MismatchCase{"BlueNarrower", {3, 3, 4, 3, 4, 3}},
                                           MismatchCase{"GreenLower", {4, 3, 4, 2, 4, 3}},
                                           MismatchCase{"RedWider", {4, 3, 4, 3, 5, 3}}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace mengenschau
