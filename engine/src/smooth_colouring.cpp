// SPDX-License-Identifier: GPL-3.0-or-later
#include "mengenschau/engine/smooth_colouring.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <mutex>
#include <vector>

#include "column_pool.h"
#include "column_run_failure.h"
#include "column_work.h"
#include "mengenschau/engine/escape_values.h"
#include "mengenschau/engine/iterate_point.h"
#include "smooth_render_start.h"

namespace mengenschau {
namespace {

// Bands 0..n + 1, one range each.
using BandRanges = std::vector<BandRange>;

// One thread's share of the first pass. Each thread keeps ranges of its own, merged after the
// pass: a minimum and a maximum do not depend on the order the pixels came in.
class FractionColumns {
 public:
  FractionColumns(const RenderParameters& parameters, PixelSteps steps,
                  const std::vector<std::int32_t>& mirrored, SmoothRender& render,
                  Grid<float>& fractions, BandRanges& ranges, ProgressReport& progress)
      : parameters_(parameters),
        escapes_(parameters, steps, kSmoothFormula, mirrored),
        render_(render),
        fractions_(fractions),
        ranges_(ranges),
        progress_(progress),
        values_(static_cast<std::size_t>(parameters.ImageHeight)) {}

  std::optional<RenderFailureKind> operator()(std::int32_t x) {
    const RenderParameters& p = parameters_;
    escapes_.Compute(x, values_);
    // A failed orbit leaves a value no band can hold, so the flags are read before any band
    // is used as an index.
    if (const auto failure = TakeFloatingPointFailure()) {
      return failure;
    }
    auto bands = render_.grid.column(x);
    auto fractions = fractions_.column(x);
    for (std::size_t row = 0; row < values_.size(); ++row) {
      const BandFraction split = SplitEscapeValue(p.IterationLimit, values_[row]);
      bands[row] = split.band;
      fractions[row] = split.fraction;
      ranges_[static_cast<std::size_t>(split.band)].Add(split.fraction);
    }
    progress_.ColumnFinished(p.ImageHeight);
    return std::nullopt;
  }

 private:
  const RenderParameters& parameters_;
  ColumnEscapes escapes_;
  SmoothRender& render_;
  Grid<float>& fractions_;
  BandRanges& ranges_;
  ProgressReport& progress_;
  std::vector<float> values_;
};

// The second pass for one column: the blend of entries k and k + 1, channel by channel.
class BlendColumns {
 public:
  BlendColumns(const RenderParameters& parameters, const SmoothPalette& palette,
               std::int32_t paletteLength, const Grid<float>& fractions, const BandRanges& ranges,
               SmoothRender& render, ProgressReport& progress)
      : parameters_(parameters),
        palette_(palette),
        paletteLength_(paletteLength),
        fractions_(fractions),
        ranges_(ranges),
        render_(render),
        progress_(progress) {}

  std::optional<RenderFailureKind> operator()(std::int32_t x) {
    const auto bands = render_.grid.column(x);
    const auto fractions = fractions_.column(x);
    auto blue = render_.channels.blue.column(x);
    auto green = render_.channels.green.column(x);
    auto red = render_.channels.red.column(x);
    for (std::size_t row = 0; row < bands.size(); ++row) {
      const std::int32_t band = bands[row];
      if (band == 0 || paletteLength_ < 1) {
        blue[row] = green[row] = red[row] = 0.0;
        continue;
      }
      const float w = BlendWeight(fractions[row], ranges_[static_cast<std::size_t>(band)]);
      const auto k = static_cast<std::size_t>(
          SmoothPaletteIndex(band, paletteLength_, parameters_.JuliaMode, palette_.PaletteOffset));
      blue[row] = BlendEntries(palette_.blue, k, w);
      green[row] = BlendEntries(palette_.green, k, w);
      red[row] = BlendEntries(palette_.red, k, w);
    }
    progress_.ColumnFinished(parameters_.ImageHeight);
    return std::nullopt;
  }

 private:
  const RenderParameters& parameters_;
  const SmoothPalette& palette_;
  std::int32_t paletteLength_;
  const Grid<float>& fractions_;
  const BandRanges& ranges_;
  SmoothRender& render_;
  ProgressReport& progress_;
};

// U from the blue table. Tables of unequal length would let the blend index past the shorter
// ones, so they count as no palette.
std::int32_t UsablePaletteLength(const SmoothPalette& palette) {
  if (palette.green.size() != palette.blue.size() || palette.red.size() != palette.blue.size()) {
    return 0;
  }
  return static_cast<std::int32_t>(palette.blue.size()) - 1;
}

// The second pass, into fresh channel grids.
void BlendPass(const RenderParameters& parameters, const SmoothPalette& palette,
               const Grid<float>& fractions, const BandRanges& ranges, SmoothRender& result,
               ProgressReport& progress, const RenderControl& control) {
  const std::int32_t width = parameters.ImageWidth;
  const std::int32_t height = parameters.ImageHeight;
  const std::int32_t paletteLength = UsablePaletteLength(palette);
  result.channels =
      ColourGrids{Grid<double>(width, height, kUnfilled), Grid<double>(width, height, kUnfilled),
                  Grid<double>(width, height, kUnfilled)};
  const ColumnRun second =
      RunColumns(width, ThreadsFor(parameters, control.threads), control.stop, [&] {
        return BlendColumns(parameters, palette, paletteLength, fractions, ranges, result,
                            progress);
      });
  if ((result.failure = FailureOf(second))) {
    ClearUnfinishedColumns(result.channels.blue, second);
    ClearUnfinishedColumns(result.channels.green, second);
    ClearUnfinishedColumns(result.channels.red, second);
  }
}

}  // namespace

BandFraction SplitEscapeValue(std::int32_t n, float escapeValue) {
  const auto u =
      static_cast<float>(static_cast<double>(n) + 1.0 - static_cast<double>(escapeValue));
  const float band = std::floor(u);
  // u − band is exact in single precision: it is the fraction bits of u.
  return {static_cast<std::int32_t>(band), (u - band) * 10.0f};
}

float BlendWeight(float fraction, const BandRange& range) {
  if (range.minimum == range.maximum) {
    return 0.0f;
  }
  return 1.0f - (fraction - range.minimum) / (range.maximum - range.minimum);
}

std::int32_t SmoothPaletteIndex(std::int32_t band, std::int32_t paletteLength, bool juliaMode,
                                std::int32_t paletteOffset) {
  if (juliaMode) {
    return band % paletteLength;
  }
  const auto shift = static_cast<std::int32_t>(
      std::floor(static_cast<double>(paletteOffset * paletteLength) / 100.0));
  return (shift + band) % paletteLength;
}

SmoothRender RenderSmooth(const RenderParameters& parameters, const SmoothPalette& palette,
                          const RenderControl& control) {
  const std::int32_t width = parameters.ImageWidth;
  const std::int32_t height = parameters.ImageHeight;
  SmoothRender result{BandGrid(width, height), {}, std::nullopt};
  const std::optional<PixelSteps> started = StartSmoothRender(parameters, control, result);
  if (!started) {
    return result;
  }
  const PixelSteps steps = *started;
  // From here on every column of every grid is written by the pass that owns it.
  result.grid = BandGrid(width, height, kUnfilled);
  const auto bandCount = static_cast<std::size_t>(parameters.IterationLimit) + 2;
  Grid<float> fractions(width, height, kUnfilled);
  ProgressReport progress(control);

  const std::vector<std::int32_t> mirrored = MirroredRows(parameters, steps, kSmoothFormula);
  std::mutex mutex;  // guards threadRanges while the threads start
  std::vector<std::unique_ptr<BandRanges>> threadRanges;
  const std::int32_t threads = ThreadsFor(parameters, control.threads);
  const ColumnRun first = RunColumns(width, threads, control.stop, [&] {
    auto ranges = std::make_unique<BandRanges>(bandCount);
    BandRanges& mine = *ranges;
    {
      const std::lock_guard lock(mutex);
      threadRanges.push_back(std::move(ranges));
    }
    return FractionColumns(parameters, steps, mirrored, result, fractions, mine, progress);
  });
  if ((result.failure = FailureOf(first))) {
    ClearUnfinishedColumns(result.grid, first);
    return result;
  }
  BandRanges ranges(bandCount);
  for (const auto& mine : threadRanges) {
    for (std::size_t b = 0; b < bandCount; ++b) {
      ranges[b].minimum = std::min(ranges[b].minimum, (*mine)[b].minimum);
      ranges[b].maximum = std::max(ranges[b].maximum, (*mine)[b].maximum);
    }
  }
  threadRanges.clear();

  progress.Restart();
  BlendPass(parameters, palette, fractions, ranges, result, progress, control);
  return result;
}

SmoothRender ColourSmoothEscapes(const Grid<float>& escapeValues, std::int32_t n, bool juliaMode,
                                 const SmoothPalette& palette, const RenderControl& control) {
  const std::int32_t width = escapeValues.width();
  const std::int32_t height = escapeValues.height();
  SmoothRender result{BandGrid(width, height, kUnfilled), {}, std::nullopt};
  if (width < 1 || height < 1) {
    return result;
  }
  // The split is a few operations a pixel, so one thread and one set of ranges do it.
  Grid<float> fractions(width, height, kUnfilled);
  BandRanges ranges(static_cast<std::size_t>(n) + 2);
  for (std::int32_t x = 1; x <= width; ++x) {
    const auto values = escapeValues.column(x);
    auto bands = result.grid.column(x);
    auto column = fractions.column(x);
    for (std::size_t row = 0; row < values.size(); ++row) {
      const BandFraction split = SplitEscapeValue(n, values[row]);
      bands[row] = split.band;
      column[row] = split.fraction;
      ranges[static_cast<std::size_t>(split.band)].Add(split.fraction);
    }
  }
  RenderParameters parameters;
  parameters.ImageWidth = width;
  parameters.ImageHeight = height;
  parameters.IterationLimit = n;
  parameters.JuliaMode = juliaMode;
  ProgressReport progress(control);
  BlendPass(parameters, palette, fractions, ranges, result, progress, control);
  return result;
}

}  // namespace mengenschau
