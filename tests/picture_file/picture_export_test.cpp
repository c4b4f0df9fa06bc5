// SPDX-License-Identifier: GPL-3.0-or-later
#include "mengenschau/picture_file/picture_export.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <ostream>
#include <set>
#include <stop_token>
#include <string>
#include <vector>

#include "directory_tree.h"
#include "failing_disk.h"
#include "finished_pixels_watch.h"
#include "mengenschau/engine/deep_threshold.h"
#include "mengenschau/engine/render_picture.h"
#include "mengenschau/picture_file/linear_light.h"
#include "mengenschau/picture_file/picture_file.h"
#include "picture_bytes.h"
#include "picture_test_support.h"
#include "png_decoding.h"
#include "render_views.h"
#include "resource_limit.h"
#include "scratch_directory.h"

namespace mengenschau {
namespace {

namespace fs = std::filesystem;
using test_support::AsVector;
using test_support::NumberedPalette;
using test_support::View;

// Bounds in the order left, right, bottom, top: the real part runs from -2 to 1 and the imaginary
// part from -1.5 to 1.5, a square of side 3.
constexpr ViewRegion kStart{-2, 1, -1.5, 1.5};
constexpr ViewRegion kJuliaRegion{-1.6, 1.6, -1.2, 1.2};

// A picture that needs no deep path, exported once as BMP and once as PNG. The defaults stand for
// one sample a pixel in stripes of the exporter's usual size, so a case names only what it
// changes.
struct ExportCase {
  std::string name;
  RenderParameters view;
  std::int32_t supersampling = 1;
  // Counted in sub-pixels, not rows: an output row of W pixels holds s · s · W of them.
  // TwoByTwoPlain, for example, passes 4 · 21 · 3 = 252, three output rows of 21 pixels with 2 × 2
  // samples each.
  std::int64_t stripeSubPixels = kStripeSubPixels;
  bool paintSetWithPalette = false;
};

// GoogleTest prints a parameter through this operator; without it a failing case would be shown as
// raw bytes of the struct.
std::ostream& operator<<(std::ostream& out, const ExportCase& c) {
  return out << c.name;
}

// The expected file comes from the simpler way to the same picture: LargerPicture renders all
// sub-pixels at once and ExpectedBitmap averages them, while the exporter works in stripes. Each
// test gets a fresh fixture and with it its own directory, so ExpectOnly can judge the whole
// content of that directory.
class PictureExportTest : public testing::Test {
 protected:
  // Builds a request with the settings the tests share. Tests change single fields afterwards;
  // what they leave alone, such as the stripe size, keeps the default of ExportRequest.
  ExportRequest Request(const RenderParameters& view, std::int32_t s, ExportFormat format,
                        const fs::path& path) const {
    ExportRequest request;
    request.view = view;
    request.colouring = palette_.Colouring(30);
    // In the order blue, green, red, the order in which PixelAt returns a pixel: a strong red for
    // points of the set.
    request.colouring.SetColour = {10, 20, 200};
    // The blend takes the same palette channels and the same 30 as the colouring above. palette_
    // is a member of the fixture and so outlives each request that a test builds from it.
    request.blend = {palette_.blue, palette_.green, palette_.red, 30};
    request.supersampling = s;
    request.format = format;
    request.path = path;
    return request;
  }

  // The file of the (s·W) × (s·H) picture, as the picture file writer makes it.
  // With the view at full precision, the picture at any depth of that larger size.
  std::vector<std::uint8_t> LargerPicture(const ExportRequest& request) const {
    // Only the pixel counts grow, the region stays: a view of 21 × 17 with s = 2 becomes 42 × 34
    // pixels over the same part of the plane. Format, path, stripes and the adaptive flag of the
    // request have no part in this picture.
    RenderParameters larger = request.view;
    larger.ImageWidth *= request.supersampling;
    larger.ImageHeight *= request.supersampling;
    RenderedPicture render;
    if (request.deep) {
      // The deep view carries its own image size, so it has to be enlarged as well. Whether the
      // deep path is needed is then decided for the larger size, which matters for a view that is
      // deep only at its sub-pixels.
      DeepParameters deep = *request.deep;
      deep.ImageWidth = larger.ImageWidth;
      deep.ImageHeight = larger.ImageHeight;
      render = RenderPictureAtAnyDepth(deep, request.blend);
    } else {
      render = RenderPicture(larger, request.blend);
    }
    // An EXPECT because GoogleTest's fatal assertions return without a value and so cannot stand
    // in a function that returns one.
    EXPECT_EQ(render.failure, std::nullopt);
    // A picture without blended channels passes a null pointer and is coloured from its grid
    // alone. The pointer leads into render, which therefore has to live until the encoding is
    // done.
    const EncodedPicture encoded = EncodePicture(
        render.grid, render.channels ? &*render.channels : nullptr, request.colouring);
    EXPECT_EQ(encoded.failure, std::nullopt);
    return AsVector(encoded.bytes);
  }

  // The BMP the export must write: each pixel the mean in linear light of its s × s pixels of
  // the larger picture.
  std::vector<std::uint8_t> ExpectedBitmap(const ExportRequest& request) const {
    // The reference is always a BMP, also when the request asks for PNG; the PNG tests compare
    // decoded pixels with it.
    const std::vector<std::uint8_t> larger = LargerPicture(request);
    const std::int32_t s = request.supersampling;
    // With one sample a pixel the larger picture is the picture itself, so the export must match
    // the picture file writer's bytes with no averaging in between.
    if (s == 1) {
      return larger;
    }
    const std::int32_t width = request.view.ImageWidth;
    const std::int32_t height = request.view.ImageHeight;
    std::vector<std::uint8_t> expected;
    WriteBitmapHeader(expected, width, height);
    // Resizing keeps the 54 header bytes and sets the rest to zero, which also settles the padding
    // at the end of each row: 21 pixels take 63 bytes and one zero byte, 64 in all. The loop below
    // writes colour bytes only.
    expected.resize(54 + test_support::TestRowBytes(width) * height, 0);
    const std::span<const std::uint8_t> pixels(larger.data() + 54, larger.size() - 54);
    for (std::int32_t y = 1; y <= height; ++y) {
      for (std::int32_t x = 1; x <= width; ++x) {
        // Sums of linear light, one for each channel. Even 8 × 8 samples of full light add up to
        // 64 · 65535 = 4194240, far below the limit of 32 bits.
        std::uint32_t light[3] = {0, 0, 0};
        for (std::int32_t i = 1; i <= s; ++i) {
          for (std::int32_t j = 1; j <= s; ++j) {
            // Pixel x owns the sub-pixel columns s · (x - 1) + 1 to s · x, and y its rows
            // likewise: with s = 3, pixel 2 owns 4, 5 and 6. Coordinates count from 1.
            const auto bgr =
                test_support::PixelAt(pixels, s * width, s * (x - 1) + i, s * (y - 1) + j);
            for (int channel = 0; channel < 3; ++channel) {
              light[channel] += LinearLight(bgr[channel]);
            }
          }
        }
        // Row 1 is stored first, straight after the header. In a picture 21 pixels wide, pixel (2,
        // 3) starts at 54 + 2 · 64 + 3 = 185.
        const std::size_t at = 54 + (y - 1) * test_support::TestRowBytes(width) + 3 * (x - 1);
        for (int channel = 0; channel < 3; ++channel) {
          // The mean is rounded in linear light and only then turned back into a stored byte.
          // Averaging the stored bytes themselves would give other, darker values at edges.
          expected[at + channel] =
              StoredValue(RoundedMean(light[channel], static_cast<std::uint32_t>(s * s)));
        }
      }
    }
    return expected;
  }

  // Compares names and contents of the whole directory at once, so a temporary file left behind
  // fails a test just as a changed old file does. An empty map demands an empty directory.
  void ExpectOnly(const std::map<std::string, std::string>& tree) const {
    EXPECT_EQ(DirectoryTree(directory_), tree);
  }

  // By the shift rule ⌊p · (entries - 1) / 100⌋, 101 entries make the percentage and the shift the
  // same number: 30 gives ⌊30 · 100 / 100⌋ = 30.
  NumberedPalette palette_{101};
  ScratchDirectory scratch_{"picture_export_test"};
  // Must stay below scratch_: members are initialised in the order of their declaration, and this
  // reference is bound to what scratch_ returns.
  const fs::path& directory_ = scratch_.path();
};

class ExportEqualsTheLargerPicture : public PictureExportTest,
                                     public testing::WithParamInterface<ExportCase> {};

// The BMP is checked first against the reference; the PNG, made from the same request, is then
// checked against that same reference, so the larger picture is rendered only once a case.
TEST_P(ExportEqualsTheLargerPicture, BmpByteForByteAndPngPixelForPixel) {
  const ExportCase& c = GetParam();
  RenderControl control;
  control.threads = 3;
  ExportRequest bmp = Request(c.view, c.supersampling, ExportFormat::Bmp, directory_ / "a.bmp");
  bmp.stripeSubPixels = c.stripeSubPixels;
  bmp.colouring.PaintSetWithPalette = c.paintSetWithPalette;
  ASSERT_EQ(ExportPicture(bmp, control), std::nullopt);
  const std::vector<std::uint8_t> expected = ExpectedBitmap(bmp);
  const std::vector<std::uint8_t> written = ReadBytes(bmp.path);
  // The sizes must agree before the loop, which indexes the written bytes by the length of the
  // expected ones. The loop, unlike a comparison of whole vectors, names the first byte that
  // differs.
  ASSERT_EQ(written.size(), expected.size());
  for (std::size_t at = 0; at < expected.size(); ++at) {
    ASSERT_EQ(written[at], expected[at]) << "first difference at byte " << at;
  }

  ExportRequest png = bmp;
  png.format = ExportFormat::Png;
  png.path = directory_ / "a.png";
  ASSERT_EQ(ExportPicture(png, control), std::nullopt);
  const test_support::DecodedPng decoded = test_support::Decode(png.path);
  ASSERT_EQ(decoded.failure, "");
  const std::int32_t width = c.view.ImageWidth;
  const std::int32_t height = c.view.ImageHeight;
  // Checked before any pixel is read, since the index into decoded.rgb below is computed from the
  // requested size.
  ASSERT_EQ(decoded.width, static_cast<std::uint32_t>(width));
  ASSERT_EQ(decoded.height, static_cast<std::uint32_t>(height));
  const std::span<const std::uint8_t> pixels(expected.data() + 54, expected.size() - 54);
  for (std::int32_t y = 1; y <= height; ++y) {
    for (std::int32_t x = 1; x <= width; ++x) {
      const auto bgr = test_support::PixelAt(pixels, width, x, y);
      // PNG rows run from the top down while y counts from the bottom up. In a picture of 37 × 23,
      // pixel (1, 23) starts at 0 and pixel (1, 1) at 22 · 37 · 3 = 2442.
      const std::size_t at = (static_cast<std::size_t>(height - y) * width + (x - 1)) * 3;
      // The decoded bytes are red, green, blue; they are turned round to the blue, green, red of
      // the bitmap.
      ASSERT_EQ(
          (std::array<std::uint8_t, 3>{decoded.rgb[at + 2], decoded.rgb[at + 1], decoded.rgb[at]}),
          bgr)
          << "pixel (" << x << ", " << y << ")";
    }
  }
  EXPECT_EQ(DirectoryTree(directory_).size(), 2u) << "no temporary file stays";
}

// Small stripes put the seams between stripes inside the picture: heights that are not a
// multiple of the stripe, a last stripe of one row, and pictures one pixel wide or high.
INSTANTIATE_TEST_SUITE_P(
    Cases, ExportEqualsTheLargerPicture,
    testing::Values(
        ExportCase{"PlainMandelbrot", View(37, 23, kStart, 200), 1},
        ExportCase{"PlainMandelbrotInStripes", View(37, 23, kStart, 200), 1, 37 * 4, true},
        ExportCase{"PlainJuliaCube", View(29, 31, kJuliaRegion, 150, 2, true, {0.3, 0.5}), 1,
                   29 * 5},
        ExportCase{"SmoothMandelbrot", View(33, 27, kStart, 300, kSmoothFormula), 1},
        ExportCase{"SmoothMandelbrotInStripes", View(33, 27, kStart, 300, kSmoothFormula), 1,
                   33 * 4, true},
        ExportCase{"SmoothJulia",
                   View(27, 22, kJuliaRegion, 200, kSmoothFormula, true, {-0.8, 0.156}), 1, 27 * 3},
        ExportCase{"OnePixel", View(1, 1, kStart, 100), 1},
        ExportCase{"TwoByTwoPlain", View(21, 17, kStart, 200), 2, 4 * 21 * 3, true},
        ExportCase{"TwoByTwoSmooth", View(19, 15, kStart, 250, kSmoothFormula), 2, 4 * 19 * 4},
        ExportCase{"ThreeByThreeJulia", View(14, 13, kJuliaRegion, 120, 1, true, {-0.4, 0.6}), 3,
                   9 * 14 * 2},
        ExportCase{"ThreeByThreeSmoothJulia",
                   View(13, 11, kJuliaRegion, 200, kSmoothFormula, true, {-0.8, 0.156}), 3,
                   9 * 13 * 4, true},
        ExportCase{"FourByFourSmooth", View(9, 7, kStart, 200, kSmoothFormula), 4, 16 * 9 * 2},
        ExportCase{"OneColumn", View(1, 19, kStart, 200), 2, 4 * 3},
        ExportCase{"OneRow", View(23, 1, kStart, 200, kSmoothFormula), 3, 1}),
    [](const testing::TestParamInfo<ExportCase>& info) { return info.param.name; });

// Holds its view as decimal strings and no rounded twin: the test derives the rounded one, so the
// two cannot drift apart.
struct DeepExportCase {
  std::string name;
  DeepParameters view;
  std::int32_t supersampling = 1;
  std::int64_t stripeSubPixels = kStripeSubPixels;
  // What IsDeepView must say at the output size. It is false for the case that only becomes deep
  // through its sub-pixels.
  bool deepAtItsOwnSize = true;
};

std::ostream& operator<<(std::ostream& out, const DeepExportCase& c) {
  return out << c.name;
}

// Coordinates are passed as strings because doubles near 1 lie about 2 · 10⁻¹⁶ apart: the bounds
// of a view 10⁻³⁰ wide about i would fall together.
DeepParameters DeepView(std::int32_t width, std::int32_t height, DeepRegion region, std::int32_t n,
                        std::int32_t formula = 1, bool juliaMode = false, std::string cReal = "0",
                        std::string cImag = "0") {
  DeepParameters view;
  view.ImageWidth = width;
  view.ImageHeight = height;
  view.Region = std::move(region);
  view.IterationLimit = n;
  view.FormulaNumber = formula;
  // The formula number and the smooth flag are separate fields; setting one from the other keeps a
  // case from asking for the smooth formula without its blending.
  view.SmoothColouring = formula == kSmoothFormula;
  view.JuliaMode = juliaMode;
  view.cReal = std::move(cReal);
  view.cImag = std::move(cImag);
  return view;
}

// 10⁻³⁰ wide about i, a point of the boundary where the dendrites meet, at 24 × 18 pixels.
const DeepRegion kAboutI{"-5e-31", "5e-31", "0.999999999999999999999999999999625",
                         "1.000000000000000000000000000000375"};
// 1.2 · 10⁻¹² wide about i: not deep at 20 × 16 pixels, deep at twice as many.
const DeepRegion kNearTheThreshold{"-6e-13", "6e-13", "0.99999999999952", "1.00000000000048"};
// 10⁻²⁵ wide about i, which lies on the Julia set of c = i.
const DeepRegion kDeepJulia{"-5e-26", "5e-26", "0.999999999999999999999999965",
                            "1.000000000000000000000000035"};

// 10⁻¹² wide in the seahorse valley: neighbours at 48 × 36 pixels some 7 iterations apart at
// the median, so that "automatisch" picks a density of its own.
const DeepRegion kSeahorse{"-0.7436438870371510", "-0.7436438870361510", "0.1318259042053300",
                           "0.1318259042060800"};

class DeepExportEqualsTheLargerDeepPicture : public PictureExportTest,
                                             public testing::WithParamInterface<DeepExportCase> {};

// Exports through the deep view and compares with one deep render of the larger size. Only BMP is
// written here, since the PNG path is compared in the other suites.
TEST_P(DeepExportEqualsTheLargerDeepPicture, ByteForByte) {
  const DeepExportCase& c = GetParam();
  // Guards the case itself. For DeepOnlyAtItsSubPixels a pixel is 1.2 · 10⁻¹² / 20 = 6 · 10⁻¹⁴
  // wide and a sub-pixel 3 · 10⁻¹⁴; if the output size were deep already, the case would no longer
  // test the switch between the two.
  EXPECT_EQ(IsDeepView(c.view), c.deepAtItsOwnSize);
  // The rounded view supplies the image size and the ordinary parameters of the request. For
  // kAboutI its upper and lower bound both round to 1, so only request.deep still holds the
  // region.
  const ShallowReading rounded = ToRenderParameters(c.view);
  ASSERT_EQ(rounded.failure, std::nullopt);
  ExportRequest request =
      Request(rounded.parameters, c.supersampling, ExportFormat::Bmp, directory_ / "a.bmp");
  request.deep = c.view;
  request.stripeSubPixels = c.stripeSubPixels;
  RenderControl control;
  control.threads = 3;
  ASSERT_EQ(ExportPicture(request, control), std::nullopt);
  const std::vector<std::uint8_t> expected = ExpectedBitmap(request);
  const std::vector<std::uint8_t> written = ReadBytes(request.path);
  ASSERT_EQ(written.size(), expected.size());
  for (std::size_t at = 0; at < expected.size(); ++at) {
    ASSERT_EQ(written[at], expected[at]) << "first difference at byte " << at;
  }
  // A picture of one colour would prove little.
  std::set<std::array<std::uint8_t, 3>> colours;
  // Counted in the expected bytes, which the loop above has shown to equal the written ones. The
  // padding is left out, as PixelAt reads pixels only.
  for (std::int32_t y = 1; y <= c.view.ImageHeight; ++y) {
    for (std::int32_t x = 1; x <= c.view.ImageWidth; ++x) {
      colours.insert(test_support::PixelAt({expected.data() + 54, expected.size() - 54},
                                           c.view.ImageWidth, x, y));
    }
  }
  EXPECT_GT(colours.size(), 3u);
}

// Stripes end unevenly on purpose: 24 · 4 cuts 18 rows into four stripes of four and one of two, 9
// · 16 · 5 cuts 12 rows into 5, 5 and 2, and 4 · 20 · 4 cuts 14 rows into 4, 4, 4 and 2.
INSTANTIATE_TEST_SUITE_P(
    Cases, DeepExportEqualsTheLargerDeepPicture,
    testing::Values(
        DeepExportCase{"OneByOne", DeepView(24, 18, kAboutI, 3000), 1},
        DeepExportCase{"OneByOneInStripes", DeepView(24, 18, kAboutI, 3000), 1, 24 * 4},
        DeepExportCase{"TwoByTwoInStripes", DeepView(24, 18, kAboutI, 3000), 2, 4 * 24 * 3},
        DeepExportCase{"ThreeByThreeSmooth", DeepView(16, 12, kAboutI, 3000, kSmoothFormula), 3,
                       9 * 16 * 5},
        DeepExportCase{"TwoByTwoJulia", DeepView(20, 14, kDeepJulia, 2000, 1, true, "0", "1"), 2,
                       4 * 20 * 4},
        DeepExportCase{"DeepOnlyAtItsSubPixels", DeepView(20, 16, kNearTheThreshold, 2000), 2,
                       kStripeSubPixels, false}),
    [](const testing::TestParamInfo<DeepExportCase>& info) { return info.param.name; });

// A colour scale colours each sub-pixel as the render of the larger picture does: the
// continuous value, the distance and the relief per sub-pixel, then the mean in linear light.
struct ScaledExportCase {
  std::string name;
  RenderParameters view;
  // When set, view must be the rounded reading of this same deep view: the test takes the image
  // size from view and the region from here.
  std::optional<DeepParameters> deep;
  ColourScale scale;
  std::int32_t supersampling;
  // 0: stripes of one output row.
  std::int64_t stripeSubPixels = 0;
};

std::ostream& operator<<(std::ostream& out, const ScaledExportCase& c) {
  return out << c.name;
}

class ScaledExportEqualsTheLargerPicture : public PictureExportTest,
                                           public testing::WithParamInterface<ScaledExportCase> {};

// Checks one request in four ways: its counts, its bytes against the larger picture, that the
// scale has an effect at all, and the PNG against the BMP.
TEST_P(ScaledExportEqualsTheLargerPicture, ByteForByte) {
  const ScaledExportCase& c = GetParam();
  ExportRequest request = Request(c.view, c.supersampling, ExportFormat::Bmp, directory_ / "a.bmp");
  request.deep = c.deep;
  request.blend.scale = c.scale;
  // An output row holds s · s · W sub-pixels, so 4 · W is exactly one output row at s = 2, four
  // rows at s = 1 and less than a row at s = 3.
  request.stripeSubPixels =
      c.stripeSubPixels > 0 ? c.stripeSubPixels : std::int64_t{4} * c.view.ImageWidth;
  std::atomic<std::int64_t> finished{0};
  // Starts at a value no export can report, so a count that was never written is not taken for a
  // result.
  std::int64_t refined = -1;
  request.refinedPixels = &refined;
  RenderControl control;
  control.threads = 3;
  control.finishedPixels = &finished;
  ASSERT_EQ(ExportPicture(request, control), std::nullopt);
  // Read before the exports further down, which use the same control and so the same counter.
  EXPECT_EQ(finished.load(), ExportPixelCount(request));
  // Without the adaptive mode each pixel counts as refined, also at one sample a pixel: 33 · 25 =
  // 825 for the first case.
  EXPECT_EQ(refined, std::int64_t{c.view.ImageWidth} * c.view.ImageHeight);
  const std::vector<std::uint8_t> expected = ExpectedBitmap(request);
  ASSERT_EQ(ReadBytes(request.path), expected);
  // The same export without the scale. If the exporter and the reference both ignored the scale,
  // the comparison above would still hold; only a difference here shows that it took effect.
  ExportRequest own = request;
  own.blend.scale = {};
  own.path = directory_ / "own.bmp";
  own.refinedPixels = nullptr;
  ASSERT_EQ(ExportPicture(own, control), std::nullopt);
  EXPECT_NE(ReadBytes(own.path), expected) << "the scale must show in the picture";
  std::set<std::array<std::uint8_t, 3>> colours;
  for (std::int32_t y = 1; y <= c.view.ImageHeight; ++y) {
    for (std::int32_t x = 1; x <= c.view.ImageWidth; ++x) {
      colours.insert(test_support::PixelAt({expected.data() + 54, expected.size() - 54},
                                           c.view.ImageWidth, x, y));
    }
  }
  EXPECT_GT(colours.size(), 10u) << "a picture of few colours would prove little";

  ExportRequest png = request;
  png.format = ExportFormat::Png;
  png.path = directory_ / "a.png";
  ASSERT_EQ(ExportPicture(png, control), std::nullopt);
  const test_support::DecodedPng decoded = test_support::Decode(png.path);
  ASSERT_EQ(decoded.failure, "");
  const std::int32_t width = c.view.ImageWidth;
  const std::int32_t height = c.view.ImageHeight;
  const std::span<const std::uint8_t> pixels(expected.data() + 54, expected.size() - 54);
  for (std::int32_t y = 1; y <= height; ++y) {
    for (std::int32_t x = 1; x <= width; ++x) {
      const auto bgr = test_support::PixelAt(pixels, width, x, y);
      const std::size_t at = (static_cast<std::size_t>(height - y) * width + (x - 1)) * 3;
      ASSERT_EQ(
          (std::array<std::uint8_t, 3>{decoded.rgb[at + 2], decoded.rgb[at + 1], decoded.rgb[at]}),
          bgr)
          << "pixel (" << x << ", " << y << ")";
    }
  }
}

// Fills ColourScale by position, so the order of its members matters. The last two are both bool:
// swapping them would still compile and would quietly turn a boundary line into an automatic
// density.
ColourScale Scale(double density, ColourTransfer transfer, bool smooth, Shading shading = {},
                  bool boundaryLine = false, bool automatic = false) {
  return {density, transfer, smooth, shading, boundaryLine, automatic};
}

// Where a stripe size is given, it counts sub-rows: 19 · 75 is nineteen sub-rows of 3 · 25, 15 ·
// 48 is fifteen of 2 · 24, and a plain 48 is a single one. The deep cases build view and deep from
// the same arguments, which must be changed together.
INSTANTIATE_TEST_SUITE_P(
    Cases, ScaledExportEqualsTheLargerPicture,
    testing::Values(
        ScaledExportCase{"DensityTransferSmoothOneByOne", View(33, 25, kStart, 300), std::nullopt,
                         Scale(3, ColourTransfer::SquareRoot, true), 1},
        ScaledExportCase{"DensityTransferSmoothTwoByTwo", View(33, 25, kStart, 300), std::nullopt,
                         Scale(20, ColourTransfer::Logarithm, true), 2},
        ScaledExportCase{"DistanceThreeByThreeJulia",
                         View(21, 17, kJuliaRegion, 200, 1, true, {-0.4, 0.6}), std::nullopt,
                         Scale(1, ColourTransfer::Linear, false, Shading::Distance), 3},
        ScaledExportCase{"ReliefAndLineSpezialTwoByTwo", View(25, 19, kStart, 250, kSmoothFormula),
                         std::nullopt,
                         Scale(10, ColourTransfer::CubeRoot, true, Shading::Relief, true), 2},
        ScaledExportCase{
            "DeepSmoothOneByOne", ToRenderParameters(DeepView(24, 18, kAboutI, 3000)).parameters,
            DeepView(24, 18, kAboutI, 3000), Scale(50, ColourTransfer::Logarithm, true), 1},
        ScaledExportCase{
            "DeepSmoothTwoByTwo", ToRenderParameters(DeepView(24, 18, kAboutI, 3000)).parameters,
            DeepView(24, 18, kAboutI, 3000), Scale(50, ColourTransfer::Logarithm, true), 2},
        ScaledExportCase{"DeepDistanceThreeByThree",
                         ToRenderParameters(DeepView(16, 12, kAboutI, 3000)).parameters,
                         DeepView(16, 12, kAboutI, 3000),
                         Scale(1, ColourTransfer::Linear, true, Shading::Distance), 3},
        ScaledExportCase{
            "DeepAutomaticReliefTwoByTwo",
            ToRenderParameters(DeepView(20, 14, kDeepJulia, 2000, 1, true, "0", "1")).parameters,
            DeepView(20, 14, kDeepJulia, 2000, 1, true, "0", "1"),
            Scale(1, ColourTransfer::Linear, true, Shading::Relief, false, true), 2},
        // Stripes of three output rows and their rows of relief.
        ScaledExportCase{"ReliefThreeByThreeInStripesOfSeveralRows", View(25, 19, kStart, 250),
                         std::nullopt,
                         Scale(4, ColourTransfer::Linear, true, Shading::Relief, true), 3, 19 * 75},
        ScaledExportCase{"DeepAutomaticDistanceInStripesOfSeveralRows",
                         ToRenderParameters(DeepView(24, 18, kAboutI, 3000)).parameters,
                         DeepView(24, 18, kAboutI, 3000),
                         Scale(1, ColourTransfer::Linear, false, Shading::Distance, false, true), 2,
                         15 * 48},
        // "automatisch" gathers its steps from stripes of one sub-row: every pair lies across
        // two stripes.
        ScaledExportCase{"DeepAutomaticFromStripesOfOneSubRow",
                         ToRenderParameters(DeepView(24, 18, kSeahorse, 5000)).parameters,
                         DeepView(24, 18, kSeahorse, 5000),
                         Scale(1, ColourTransfer::Linear, true, Shading::None, false, true), 2,
                         48}),
    [](const testing::TestParamInfo<ScaledExportCase>& info) { return info.param.name; });

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
// GCC announces its sanitizers through these macros.
constexpr bool kUnderSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
// Clang is asked through __has_feature. The question needs an #if of its own, because a
// preprocessor without __has_feature could not parse it as part of the line that tests whether it
// exists.
constexpr bool kUnderSanitizer = true;
#else
constexpr bool kUnderSanitizer = false;
#endif
#else
constexpr bool kUnderSanitizer = false;
#endif

// A colour scale is rendered a stripe at a time too: an export whose whole picture of
// sub-pixels would take about twice the memory there is (some 700 MB) is written, the same
// file as in stripes of another size.
TEST_F(PictureExportTest, AScaledExportFarBeyondTheMemoryOfItsWholePictureIsWrittenInStripes) {
  if (kUnderSanitizer) {
    GTEST_SKIP() << "the sanitizers reserve address space of their own";
  }
  // 3600 × 3600 sub-pixels, 12960000 in all. Relief and boundary line are both on, so the export
  // also has to carry what it needs from neighbouring rows over the seams.
  ExportRequest request =
      Request(View(1800, 1800, kStart, 100), 2, ExportFormat::Png, directory_ / "a.png");
  request.blend.scale = {2, ColourTransfer::SquareRoot, true, Shading::Relief, true, false};
  // 1048576 sub-pixels, about a twelfth of the picture. With 7200 sub-pixels an output row this is
  // room for 145 whole rows.
  request.stripeSubPixels = std::int64_t{1} << 20;
  RenderControl control;
  control.threads = 2;
  std::uint64_t pages = 0;
  // The first number in statm is the size of the process's address space in pages, the same
  // quantity that RLIMIT_AS bounds.
  std::ifstream("/proc/self/statm") >> pages;
  std::optional<ExportFailure> failure;
  {
    // The limit is what the process uses now plus 384 MiB, so it does not depend on how much the
    // test program had mapped before. The enclosing block confines it to the export; decoding and
    // the second export run outside it.
    const ResourceLimit limit(RLIMIT_AS, pages * static_cast<std::uint64_t>(sysconf(_SC_PAGESIZE)) +
                                             (std::uint64_t{384} << 20));
    failure = ExportPicture(request, control);
  }
  // The message is read only if the assertion fails, and then failure holds a value.
  ASSERT_EQ(failure, std::nullopt) << failure->message;
  const test_support::DecodedPng decoded = test_support::Decode(request.path);
  ASSERT_EQ(decoded.failure, "");
  EXPECT_EQ(decoded.width, 1800u);
  EXPECT_EQ(decoded.height, 1800u);
  ExportRequest other = request;
  other.path = directory_ / "b.png";
  // Three times as large, so the seams fall on other rows. The files are compared as PNG bytes,
  // which means that the compressed stream, too, must not depend on the stripes.
  other.stripeSubPixels = std::int64_t{3} << 20;
  ASSERT_EQ(ExportPicture(other), std::nullopt);
  EXPECT_EQ(ReadBytes(request.path), ReadBytes(other.path));
}

// Used by two suites. AdaptiveSmoothExport leaves scale unread, so setting it in one of that
// suite's cases would have no effect.
struct AdaptiveCase {
  std::string name;
  RenderParameters view;
  std::optional<DeepParameters> deep;
  std::int32_t supersampling;
  std::int64_t stripeSubPixels = kStripeSubPixels;
  ColourScale scale = {};
};

std::ostream& operator<<(std::ostream& out, const AdaptiveCase& c) {
  return out << c.name;
}

class AdaptiveExport : public PictureExportTest,
                       public testing::WithParamInterface<AdaptiveCase> {};

// Each pixel is the colour of its one sample, or, where that sample differs from a neighbour's
// by more than the threshold, the pixel of the full export.
TEST_P(AdaptiveExport, RefinesExactlyThePixelsThatDifferFromANeighbour) {
  // Three pictures meet here: the full export gives the refined pixels, the larger picture gives
  // the single samples, and the adaptive export must be put together from the two. The rule for
  // refining is worked out anew from the samples.
  const AdaptiveCase& c = GetParam();
  RenderControl control;
  control.threads = 3;
  std::atomic<std::int64_t> finished{0};
  control.finishedPixels = &finished;
  ExportRequest full = Request(c.view, c.supersampling, ExportFormat::Bmp, directory_ / "f.bmp");
  full.deep = c.deep;
  full.stripeSubPixels = c.stripeSubPixels;
  full.blend.scale = c.scale;
  // Exported without the control, so that finished counts the adaptive export alone.
  ASSERT_EQ(ExportPicture(full), std::nullopt);
  ExportRequest adaptive = full;
  adaptive.path = directory_ / "a.bmp";
  adaptive.adaptive = true;
  std::int64_t refined = -1;
  adaptive.refinedPixels = &refined;
  ASSERT_EQ(ExportPicture(adaptive, control), std::nullopt);
  EXPECT_EQ(finished.load(), ExportPixelCount(adaptive));
  const std::vector<std::uint8_t> larger = LargerPicture(full);
  const std::vector<std::uint8_t> fullBytes = ReadBytes(full.path);
  const std::vector<std::uint8_t> written = ReadBytes(adaptive.path);
  ASSERT_EQ(written.size(), fullBytes.size());
  const std::int32_t width = c.view.ImageWidth;
  const std::int32_t height = c.view.ImageHeight;
  const auto pixel = [&](const std::vector<std::uint8_t>& file, std::int32_t x, std::int32_t y) {
    return test_support::PixelAt({file.data() + 54, file.size() - 54}, width, x, y);
  };
  // A pixel's one sample: its sub-pixel at (or, for even s, next to) its centre.
  const std::int32_t s = c.supersampling;
  // The offset (s + 1) / 2 is 1 for s = 2, and 2 for both s = 3 and s = 4. With s = 3, pixel 5
  // owns the sub-pixels 13 to 15 and takes 12 + 2 = 14, the middle one.
  const auto sample = [&](std::int32_t x, std::int32_t y) {
    return test_support::PixelAt({larger.data() + 54, larger.size() - 54}, s * width,
                                 s * (x - 1) + (s + 1) / 2, s * (y - 1) + (s + 1) / 2);
  };
  std::int64_t expectedRefined = 0;
  for (std::int32_t y = 1; y <= height; ++y) {
    for (std::int32_t x = 1; x <= width; ++x) {
      bool differs = false;
      // Visits the eight neighbours, diagonal ones included, and the pixel itself, whose
      // difference of zero never counts.
      for (std::int32_t dx = -1; dx <= 1; ++dx) {
        for (std::int32_t dy = -1; dy <= 1; ++dy) {
          // Neighbours outside the picture do not exist; a corner pixel is compared with three
          // others only.
          if (x + dx < 1 || x + dx > width || y + dy < 1 || y + dy > height) {
            continue;
          }
          const auto own = sample(x, y);
          const auto other = sample(x + dx, y + dy);
          for (int channel = 0; channel < 3; ++channel) {
            // One channel is enough, and a difference equal to the threshold does not refine. The
            // bytes are widened to int before the subtraction, so a negative difference does not
            // wrap round.
            differs = differs || std::abs(own[channel] - other[channel]) > kAdaptiveThreshold;
          }
        }
      }
      expectedRefined += differs;
      // An unrefined pixel must carry its sample's bytes unchanged; a refined one must be the full
      // mean, not a mix of the mean and the first sample.
      ASSERT_EQ(pixel(written, x, y), differs ? pixel(fullBytes, x, y) : sample(x, y))
          << "pixel (" << x << ", " << y << ")" << (differs ? ", refined" : "");
    }
  }
  EXPECT_EQ(refined, expectedRefined);
  // Some pixels of each kind, or the case proves little.
  EXPECT_GT(refined, 0);
  // If no pixel stayed unrefined, the export could ignore the samples and still pass.
  EXPECT_LT(refined, std::int64_t{width} * height);
}

// No case uses kSmoothFormula or an automatic density: the samples are read from the fully sampled
// picture, which only holds while a sub-pixel's colour does not depend on the range of values in
// the whole picture.
INSTANTIATE_TEST_SUITE_P(
    Cases, AdaptiveExport,
    testing::Values(
        AdaptiveCase{"StartViewTwoByTwo", View(40, 30, kStart, 100), std::nullopt, 2},
        AdaptiveCase{"StartViewFourByFourInStripes", View(40, 30, kStart, 100), std::nullopt, 4,
                     16 * 40 * 4},
        AdaptiveCase{"JuliaThreeByThree", View(31, 23, kJuliaRegion, 150, 1, true, {-0.4, 0.6}),
                     std::nullopt, 3, 9 * 31 * 5},
        AdaptiveCase{"DeepTwoByTwo", ToRenderParameters(DeepView(24, 18, kAboutI, 3000)).parameters,
                     DeepView(24, 18, kAboutI, 3000), 2, 4 * 24 * 5},
        AdaptiveCase{
            "SmoothDistanceTwoByTwo", View(40, 30, kStart, 100), std::nullopt, 2, kStripeSubPixels,
            ColourScale{0.5, ColourTransfer::SquareRoot, true, Shading::Distance, false, false}},
        AdaptiveCase{
            "DeepDistanceThreeByThree",
            ToRenderParameters(DeepView(24, 18, kAboutI, 3000)).parameters,
            DeepView(24, 18, kAboutI, 3000), 3, 9 * 24 * 5,
            ColourScale{1, ColourTransfer::Linear, false, Shading::Distance, false, false}}),
    [](const testing::TestParamInfo<AdaptiveCase>& info) { return info.param.name; });

// "Spezial" blends an adaptive export with the band ranges of its one samples, which the
// refined sub-pixels may leave: the picture must still come out whole, the same in any stripes
// and on any number of threads, since the ranges are those of the whole picture's samples.
class AdaptiveSmoothExport : public PictureExportTest,
                             public testing::WithParamInterface<AdaptiveCase> {};

// There is no reference picture here; two adaptive exports are compared with each other. They
// differ in stripe size and in thread count at once, so one comparison covers both.
TEST_P(AdaptiveSmoothExport, ColoursEverySubPixelTheSameInAnyStripes) {
  const AdaptiveCase& c = GetParam();
  ExportRequest whole = Request(c.view, c.supersampling, ExportFormat::Bmp, directory_ / "w.bmp");
  whole.deep = c.deep;
  whole.adaptive = true;
  std::int64_t refined = -1;
  whole.refinedPixels = &refined;
  RenderControl three;
  three.threads = 3;
  ASSERT_EQ(ExportPicture(whole, three), std::nullopt);
  EXPECT_GT(refined, 0);
  EXPECT_LT(refined, std::int64_t{c.view.ImageWidth} * c.view.ImageHeight);

  // Copied after the checks on refined, because the copy points to the same counter and its export
  // may write it again.
  ExportRequest striped = whole;
  striped.path = directory_ / "s.bmp";
  striped.stripeSubPixels = c.stripeSubPixels;
  RenderControl one;
  one.threads = 1;
  ASSERT_EQ(ExportPicture(striped, one), std::nullopt);
  EXPECT_EQ(ReadBytes(striped.path), ReadBytes(whole.path));
}

// The stripes hold three, two and four output rows: 4 · 40 · 3, 16 · 30 · 2 and 9 · 60 · 4
// sub-pixels.
INSTANTIATE_TEST_SUITE_P(
    Cases, AdaptiveSmoothExport,
    testing::Values(
        AdaptiveCase{"StartViewTwoByTwo", View(40, 30, kStart, 300, kSmoothFormula), std::nullopt,
                     2, 4 * 40 * 3},
        AdaptiveCase{"JuliaFourByFour",
                     View(30, 22, kJuliaRegion, 200, kSmoothFormula, true, {-0.8, 0.156}),
                     std::nullopt, 4, 16 * 30 * 2},
        AdaptiveCase{"DeepThreeByThree",
                     ToRenderParameters(DeepView(60, 45, kAboutI, 3000, kSmoothFormula)).parameters,
                     DeepView(60, 45, kAboutI, 3000, kSmoothFormula), 3, 9 * 60 * 4}),
    [](const testing::TestParamInfo<AdaptiveCase>& info) { return info.param.name; });

// The picture has 1200 × 900 sub-pixels in 450 stripes, so that plenty of work is left when the
// stop arrives. An export that finished first would return no failure and the test would fail.
TEST_F(PictureExportTest, AStopDuringADeepExportLeavesTheOldFileAndNoTemporary) {
  const fs::path path = directory_ / "a.png";
  // Stands for an earlier export under the same name; its three bytes must survive.
  WriteBytes(path, {1, 2, 3});
  std::atomic<std::int64_t> finished{0};
  std::stop_source source;
  RenderControl control;
  control.finishedPixels = &finished;
  control.stop = source.get_token();
  control.threads = 2;
  const DeepParameters deep = DeepView(600, 450, kAboutI, 3000);
  ExportRequest request = Request(ToRenderParameters(deep).parameters, 2, ExportFormat::Png, path);
  request.deep = deep;
  request.stripeSubPixels = 4 * 600;  // a stripe a row
  // The export runs while the second function is shown the progress. Waiting for a count above
  // zero makes sure that the stop meets a running export; asking again later changes nothing,
  // since a stop source keeps its first request.
  const auto watched = test_support::RunWatched(
      finished, [&] { return ExportPicture(request, control); },
      [&](std::int64_t now) {
        if (now > 0) {
          source.request_stop();
        }
      });
  ASSERT_TRUE(watched.result.has_value());
  EXPECT_TRUE(watched.result->cancelled);
  ExpectOnly({{"a.png", std::string("\1\2\3", 3)}});
}

// "Abbrechen" in either pass of a colour scale's export ("automatisch" on a deep view: the first
// over the escape values, the second over the colours) leaves the old file and no temporary,
// and the progress never counts beyond the two passes.
class AStopInEitherPassOfAScaledExport : public PictureExportTest,
                                         public testing::WithParamInterface<int> {};

TEST_P(AStopInEitherPassOfAScaledExport, LeavesTheOldFile) {
  const fs::path path = directory_ / "a.png";
  WriteBytes(path, {1, 2, 3});
  std::atomic<std::int64_t> finished{0};
  std::stop_source source;
  RenderControl control;
  control.finishedPixels = &finished;
  control.stop = source.get_token();
  control.threads = 2;
  const DeepParameters deep = DeepView(200, 150, kSeahorse, 5000);
  ExportRequest request = Request(ToRenderParameters(deep).parameters, 2, ExportFormat::Png, path);
  request.deep = deep;
  request.blend.scale = {1, ColourTransfer::Linear, true, Shading::Relief, false, true};
  request.stripeSubPixels = 4 * 200;  // a stripe an output row
  // One pass over the sub-pixels: 4 · 200 · 150 = 120000. Both passes together make 240000.
  const std::int64_t pass = std::int64_t{4} * 200 * 150;
  // The stopping points below are computed from the pass length, so the test ends here if the
  // export does not count two passes.
  ASSERT_EQ(ExportPixelCount(request), 2 * pass);
  // For the first pass any progress is enough; for the second the count must exceed 120000, which
  // only work of the second pass can bring about.
  const std::int64_t stopAfter = GetParam() == 1 ? 0 : pass;
  const auto watched = test_support::RunWatched(
      finished, [&] { return ExportPicture(request, control); },
      [&](std::int64_t now) {
        if (now > stopAfter) {
          source.request_stop();
        }
      });
  ASSERT_TRUE(watched.result.has_value());
  EXPECT_TRUE(watched.result->cancelled);
  // The last value seen is the furthest the export came. It may run past the stopping point, since
  // threads finish what they hold, but not past both passes.
  EXPECT_LE(watched.seen.back(), 2 * pass);
  EXPECT_GT(watched.seen.back(), stopAfter);
  // Only the first case can ask for this: a count below 120000 shows that the export ended without
  // completing the pass over the escape values.
  if (GetParam() == 1) {
    EXPECT_LT(watched.seen.back(), pass) << "stopped in the first pass";
  }
  ExpectOnly({{"a.png", std::string("\1\2\3", 3)}});
}

// The parameter is the number of the pass in which the stop is requested.
INSTANTIATE_TEST_SUITE_P(Passes, AStopInEitherPassOfAScaledExport, testing::Values(1, 2));

// Formula 4 has no deep path. The failure must be reported as an error and not as a cancellation,
// and before anything appears in the directory.
TEST_F(PictureExportTest, ADeepViewOfTheFormulaWithoutADeepPathFailsAndTouchesNothing) {
  DeepParameters deep = DeepView(24, 18, kAboutI, 100, 4);
  ExportRequest request =
      Request(ToRenderParameters(deep).parameters, 2, ExportFormat::Bmp, directory_ / "a.bmp");
  request.deep = deep;
  const std::optional<ExportFailure> failure = ExportPicture(request);
  ASSERT_TRUE(failure.has_value());
  EXPECT_FALSE(failure->cancelled);
  // The export must pass on the renderer's own description. The check of the opening words below
  // pins the text itself, which this comparison would let change on both sides.
  EXPECT_EQ(failure->message,
            DescribeRenderFailure(RenderFailure{RenderFailureKind::NoDeepPower, {}, {}}));
  EXPECT_TRUE(failure->message.starts_with("Die Formel z^p lässt sich nicht so tief vergrößern."))
      << failure->message;
  ExpectOnly({});
}

TEST(LinearLight, EveryByteComesBackAsItself) {
  EXPECT_EQ(LinearLight(0), 0u);
  EXPECT_EQ(LinearLight(255), kFullLight);
  // The counter is an int, as a byte would wrap from 255 to 0 and the loop would never end.
  // Strictly rising light and an exact way back together mean that no two bytes share a value.
  for (int b = 0; b < 256; ++b) {
    const auto byte = static_cast<std::uint8_t>(b);
    if (b > 0) {
      EXPECT_GT(LinearLight(byte), LinearLight(static_cast<std::uint8_t>(b - 1)));
    }
    EXPECT_EQ(StoredValue(LinearLight(byte)), byte);
  }
}

// Compares the integer functions with the curve in floating point, in both directions. Light is
// scaled to 65535, bytes to 255.
TEST(LinearLight, FollowsTheSrgbCurve) {
  auto decode = [](double v) {
    return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
  };
  auto encode = [](double l) {
    return l <= 0.0031308 ? 12.92 * l : 1.055 * std::pow(l, 1 / 2.4) - 0.055;
  };
  // Runs through all 65536 amounts of light, not a sample, because each of them can come out of a
  // mean.
  for (std::uint32_t light = 0; light <= kFullLight; ++light) {
    const double value = 255 * encode(light / 65535.0);
    // Away from the midpoints between bytes the rounding is plain.
    if (std::abs(value - std::floor(value) - 0.5) > 1e-6) {
      ASSERT_EQ(StoredValue(light), static_cast<std::uint8_t>(std::lround(value))) << light;
    }
  }
  for (int b = 0; b < 256; ++b) {
    // A tolerance of one half means that LinearLight must be the curve's value rounded to the
    // nearest whole number.
    EXPECT_NEAR(LinearLight(static_cast<std::uint8_t>(b)), 65535 * decode(b / 255.0), 0.5);
  }
}

// A tie needs a remainder of half the count, so it can only occur with an even count: 10 = 2 · 4 +
// 2 stays at the even 2, while 14 = 3 · 4 + 2 goes up from the odd 3 to 4. With nine samples there
// is no tie.
TEST(LinearLight, TheMeanRoundsHalvesToEven) {
  EXPECT_EQ(RoundedMean(10, 4), 2u);  // 2.5
  EXPECT_EQ(RoundedMean(14, 4), 4u);  // 3.5
  EXPECT_EQ(RoundedMean(11, 4), 3u);  // 2.75
  EXPECT_EQ(RoundedMean(9, 4), 2u);   // 2.25
  EXPECT_EQ(RoundedMean(13, 9), 1u);  // 1.44
  EXPECT_EQ(RoundedMean(14, 9), 2u);  // 1.56
  // The largest sum of 4 × 4 samples, 16 · 65535 = 1048560, must give full light again, or a white
  // area would come out darker.
  EXPECT_EQ(RoundedMean(16 * kFullLight, 16), kFullLight);
}

TEST_F(PictureExportTest, AStopRequestLeavesTheOldFileAndNoTemporary) {
  const fs::path path = directory_ / "a.png";
  WriteBytes(path, {1, 2, 3});
  std::atomic<std::int64_t> finished{0};
  std::stop_source source;
  RenderControl control;
  control.finishedPixels = &finished;
  control.stop = source.get_token();
  control.threads = 2;
  // Each row of this view is slow and its own stripe; the stop comes after the first.
  ExportRequest request =
      Request(View(500, 6, test_support::kSlowRegion, test_support::kSlowIterations), 1,
              ExportFormat::Png, path);
  // With one sample a pixel, 500 sub-pixels are one row, which makes six stripes.
  request.stripeSubPixels = 500;
  const auto watched = test_support::RunWatched(
      finished, [&] { return ExportPicture(request, control); },
      [&](std::int64_t now) {
        if (now > 0) {
          source.request_stop();
        }
      });
  ASSERT_TRUE(watched.result.has_value());
  EXPECT_TRUE(watched.result->cancelled);
  // A cancelled export carries no text: callers tell it apart by the flag, not by a message.
  EXPECT_EQ(watched.result->message, "");
  ExpectOnly({{"a.png", std::string("\1\2\3", 3)}});
}

// The directory starts empty and must stay so: a stop that is already requested has to be noticed
// before a file is created, temporary or not.
TEST_F(PictureExportTest, AStopBeforeTheStartTouchesNothing) {
  std::stop_source source;
  source.request_stop();
  RenderControl control;
  control.stop = source.get_token();
  const auto failure = ExportPicture(
      Request(View(20, 20, kStart, 100), 2, ExportFormat::Bmp, directory_ / "a.bmp"), control);
  ASSERT_TRUE(failure.has_value());
  EXPECT_TRUE(failure->cancelled);
  ExpectOnly({});
}

// One point at which writing breaks off, given as the bytes that still go through.
struct DiskCase {
  std::string name;
  ExportFormat format;
  std::size_t bytesBeforeFailure;
};

std::ostream& operator<<(std::ostream& out, const DiskCase& c) {
  return out << c.name;
}

class ExportOnAFailingDisk : public PictureExportTest,
                             public testing::WithParamInterface<DiskCase> {};

TEST_P(ExportOnAFailingDisk, LeavesTheOldFileAndNoTemporary) {
  const DiskCase& c = GetParam();
  const fs::path path = directory_ / "old";
  WriteBytes(path, {7, 7, 7});
  ExportRequest request = Request(View(200, 100, kStart, 100), 2, c.format, path);
  // An output row holds 4 · 200 = 800 sub-pixels, so each stripe has ten of the 100 rows. A
  // failure can thus come after some stripes are already written.
  request.stripeSubPixels = 4 * 200 * 10;  // ten stripes
  std::optional<ExportFailure> failure;
  {
    // The block ends the failing disk before the directory is examined, so the check itself does
    // not run into it. The failure is declared outside to outlive the block.
    const FailingDisk disk(c.bytesBeforeFailure);
    failure = ExportPicture(request);
  }
  ASSERT_TRUE(failure.has_value());
  EXPECT_FALSE(failure->cancelled);
  // Searched for as a part of the message, which leaves open what else it says, such as the path.
  EXPECT_NE(failure->message.find("Kein Speicherplatz mehr auf dem Gerät"), std::string::npos)
      << failure->message;
  ExpectOnly({{"old", std::string("\7\7\7", 3)}});
}

// The BMP has 54 + 100 · 600 = 60054 bytes, so 30000 lies about halfway through it and 0 refuses
// the very first byte.
INSTANTIATE_TEST_SUITE_P(Cases, ExportOnAFailingDisk,
                         testing::Values(DiskCase{"BmpHalfway", ExportFormat::Bmp, 30000},
                                         DiskCase{"BmpAtOnce", ExportFormat::Bmp, 0},
                                         DiskCase{"PngAtTheEnd", ExportFormat::Png, 10}),
                         [](const testing::TestParamInfo<DiskCase>& info) {
                           return info.param.name;
                         });

struct ProgressCase {
  std::string name;
  RenderParameters view;
  std::int32_t supersampling;
};

std::ostream& operator<<(std::ostream& out, const ProgressCase& c) {
  return out << c.name;
}

class ExportProgress : public PictureExportTest,
                       public testing::WithParamInterface<ProgressCase> {};

// Small stripes make the count pass through many values: 1000 sub-pixels hold six whole rows of 4
// · 40 = 160 or three of 9 · 30 = 270.
TEST_P(ExportProgress, RisesToThePixelCount) {
  const ProgressCase& c = GetParam();
  std::atomic<std::int64_t> finished{0};
  RenderControl control;
  control.finishedPixels = &finished;
  control.threads = 3;
  ExportRequest request = Request(c.view, c.supersampling, ExportFormat::Bmp, directory_ / "a");
  request.stripeSubPixels = 1000;
  const std::int64_t total = ExportPixelCount(request);
  const auto watched =
      test_support::RunWatched(finished, [&] { return ExportPicture(request, control); });
  ASSERT_EQ(watched.result, std::nullopt);
  // A strict rise rules out a count that falls back when a new stripe or a second pass begins.
  for (std::size_t k = 1; k < watched.seen.size(); ++k) {
    EXPECT_LT(watched.seen[k - 1], watched.seen[k]);
  }
  // The end must be met exactly: 4 · 40 · 30 = 4800 for the plain picture. A progress display
  // would otherwise stop short of full or run beyond it.
  EXPECT_EQ(watched.seen.back(), total);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ExportProgress,
    testing::Values(ProgressCase{"Plain", View(40, 30, kStart, 100), 2},
                    ProgressCase{"Smooth", View(30, 40, kStart, 100, kSmoothFormula), 3}),
    [](const testing::TestParamInfo<ProgressCase>& info) { return info.param.name; });

TEST(ExportPixelCount, CountsSubPixelsAndBothSmoothPasses) {
  ExportRequest request;
  request.view = View(30, 20, kStart, 100);
  request.supersampling = 3;
  EXPECT_EQ(ExportPixelCount(request), 9 * 600);
  // Only the flag changes, not the formula number, so the flag alone doubles the count from 5400
  // to 10800.
  request.view.SmoothColouring = true;
  EXPECT_EQ(ExportPixelCount(request), 2 * 9 * 600);
}

// A request with one fault each, and the exact text it must be refused with.
struct BadRequest {
  std::string name;
  std::int32_t width;
  std::int32_t height;
  std::int32_t supersampling;
  bool emptyPalette;
  std::string message;
};

std::ostream& operator<<(std::ostream& out, const BadRequest& c) {
  return out << c.name;
}

class ExportRefuses : public PictureExportTest, public testing::WithParamInterface<BadRequest> {};

TEST_P(ExportRefuses, WithTheReasonAndTouchesNothing) {
  const BadRequest& c = GetParam();
  ExportRequest request = Request(View(c.width, c.height, kStart, 100), c.supersampling,
                                  ExportFormat::Png, directory_ / "a.png");
  // Emptying one channel is enough to make the palette count as empty; green and red keep their
  // entries.
  if (c.emptyPalette) {
    request.colouring.blue = {};
  }
  const auto failure = ExportPicture(request);
  ASSERT_TRUE(failure.has_value());
  EXPECT_FALSE(failure->cancelled);
  // The whole text is compared, with the offending number in it, since it is what the user gets to
  // read.
  EXPECT_EQ(failure->message, c.message);
  ExpectOnly({});
}

// The numbers lie just outside their ranges: 0 and 65537 against 1 to 65536 for the size, 0 and 9
// against 1 to 8 for the supersampling.
INSTANTIATE_TEST_SUITE_P(
    Cases, ExportRefuses,
    testing::Values(BadRequest{"NoWidth", 0, 10, 1, false,
                               "Die Bildgröße 0 × 10 liegt außerhalb von 1 bis 65536"},
                    BadRequest{"TooHigh", 10, 65537, 1, false,
                               "Die Bildgröße 10 × 65537 liegt außerhalb von 1 bis 65536"},
                    BadRequest{"NoSupersampling", 10, 10, 0, false,
                               "Die Kantenglättung 0 liegt außerhalb von 1 bis 8"},
                    BadRequest{"NineByNine", 10, 10, 9, false,
                               "Die Kantenglättung 9 liegt außerhalb von 1 bis 8"},
                    BadRequest{"EmptyPalette", 10, 10, 2, true, "Die Farbpalette ist leer"}),
    [](const testing::TestParamInfo<BadRequest>& info) { return info.param.name; });

}  // namespace
}  // namespace mengenschau
