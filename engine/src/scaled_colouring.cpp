// SPDX-License-Identifier: GPL-3.0-or-later
#include "mengenschau/engine/scaled_colouring.h"

#include <cmath>
#include <utility>

#include "column_pool.h"
#include "column_run_failure.h"
#include "column_work.h"
#include "mengenschau/engine/deep_threshold.h"
#include "mengenschau/engine/escape_values.h"
#include "mengenschau/engine/iterate_point.h"
#include "mengenschau/engine/shading.h"
#include "scaled_derivative.h"
#include "scaled_put.h"
#include "smooth_render_start.h"

namespace mengenschau {
namespace {

double LightOf(std::uint8_t stored) {
  const double v = stored / 255.0;
  return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
}

double StoredOf(double light) {
  const double v = light <= 0.0031308 ? 12.92 * light : 1.055 * std::pow(light, 1.0 / 2.4) - 0.055;
  return 255.0 * v;
}

void ClearUnfinished(SmoothRender& render, const ColumnRun& run) {
  ClearUnfinishedColumns(render.grid, run);
  ClearUnfinishedColumns(render.channels.blue, run);
  ClearUnfinishedColumns(render.channels.green, run);
  ClearUnfinishedColumns(render.channels.red, run);
}

// Row `row` of column x as row `source`, which was coloured before it.
void CopyRow(SmoothRender& render, Grid<float>& distances, std::int32_t x, std::size_t source,
             std::size_t row) {
  render.grid.column(x)[row] = render.grid.column(x)[source];
  for (Grid<double>* channel :
       {&render.channels.blue, &render.channels.green, &render.channels.red}) {
    channel->column(x)[row] = channel->column(x)[source];
  }
  if (!distances.empty()) {
    distances.column(x)[row] = distances.column(x)[source];
  }
}

}  // namespace

ScaledColouring::ScaledColouring(const SmoothPalette& palette, const ColourScale& scale,
                                 std::int32_t n, std::int32_t formula, double p)
    : palette_(palette), scale_(scale), n_(n), formula_(formula), p_(p) {
  if (palette.blue.size() < 2 || palette.green.size() != palette.blue.size() ||
      palette.red.size() != palette.blue.size()) {
    return;
  }
  length_ = static_cast<std::int64_t>(palette.blue.size()) - 1;
  shift_ = static_cast<std::int64_t>(
      std::floor(static_cast<double>(palette.PaletteOffset * length_) / 100.0));
  light_.resize(palette.blue.size());
  for (std::size_t k = 0; k < light_.size(); ++k) {
    light_[k] = {LightOf(palette.blue[k]), LightOf(palette.green[k]), LightOf(palette.red[k])};
  }
}

std::int32_t ScaledColouring::Band(float escapeValue) const {
  return formula_ == kSmoothFormula ? SplitEscapeValue(n_, escapeValue).band
                                    : BandOf(n_, escapeValue);
}

SampleColour ScaledColouring::Colour(float escapeValue, Complex escaped, Complex c) const {
  const double nu = scale_.smooth ? ContinuousEscape(escapeValue, escaped, c, formula_, p_)
                                  : std::floor(static_cast<double>(escapeValue));
  return ColourAt(PalettePosition(scale_, n_, nu));
}

SampleColour ScaledColouring::ColourAt(double position) const {
  if (!usable()) {
    return {};
  }
  const double shifted = std::isfinite(position) ? position + static_cast<double>(shift_) : 0.0;
  const double whole = std::floor(shifted);
  const double weight = shifted - whole;
  double residue = std::fmod(whole, static_cast<double>(length_));
  if (residue < 0.0) {
    residue += static_cast<double>(length_);
  }
  const auto lower = static_cast<std::size_t>(residue) + 1;
  if (weight == 0.0) {
    return {static_cast<double>(palette_.blue[lower]), static_cast<double>(palette_.green[lower]),
            static_cast<double>(palette_.red[lower])};
  }
  const std::size_t upper = lower % static_cast<std::size_t>(length_) + 1;
  const auto mix = [&](int channel) {
    const double a = light_[lower][channel];
    const double b = light_[upper][channel];
    return StoredOf(a + weight * (b - a));
  };
  return {mix(0), mix(1), mix(2)};
}

SmoothRender RenderScaled(const RenderParameters& parameters, const SmoothPalette& palette,
                          const ColourScale& scale, const RenderControl& control) {
  const std::int32_t width = parameters.ImageWidth;
  const std::int32_t height = parameters.ImageHeight;
  SmoothRender result{BandGrid(width, height), {}, std::nullopt};
  const std::optional<PixelSteps> started = StartSmoothRender(parameters, control, result);
  if (!started) {
    return result;
  }
  const PixelSteps steps = *started;
  const std::int32_t formula =
      parameters.SmoothColouring ? kSmoothFormula : parameters.FormulaNumber;
  const ScaledColouring colouring(palette, scale, parameters.IterationLimit, formula,
                                  parameters.Exponent);
  result.grid = BandGrid(width, height, kUnfilled);
  result.channels = ColourGrids::Unfilled(width, height);
  const bool distance = scale.NeedsDistance();
  Grid<float> distances = distance ? Grid<float>(width, height) : Grid<float>();
  ProgressReport progress(control);
  const std::vector<std::int32_t> mirrored = MirroredRows(parameters, steps, formula);
  const ColumnRun run =
      RunColumns(width, ThreadsFor(parameters, control.threads), control.stop, [&] {
        return [&, escapes = ColumnEscapes(parameters, steps, formula, mirrored),
                values = std::vector<float>(static_cast<std::size_t>(height)),
                starts = std::vector<OrbitStart>(static_cast<std::size_t>(height)),
                orbits = std::vector<DistanceOrbit>()](
                   std::int32_t x) mutable -> std::optional<RenderFailureKind> {
          escapes.Compute(x, values);
          // A failed orbit leaves a value no band can hold.
          if (const auto failure = TakeFloatingPointFailure()) {
            return failure;
          }
          if (colouring.smooth() || distance) {
            ColumnOrbitStarts(parameters, steps, x, starts);
          }
          orbits.clear();
          if (distance) {
            // The escape iteration is the kernel's; the derivative only rides along the orbit
            // to it, which gives the value the escape test looked at on the way.
            for (std::size_t row = 0; row < values.size(); ++row) {
              if ((mirrored.empty() || mirrored[row] < 0) &&
                  values[row] <= static_cast<float>(parameters.IterationLimit)) {
                orbits.push_back({starts[row].z,
                                  starts[row].c,
                                  static_cast<std::int32_t>(std::floor(values[row])) - 1,
                                  row,
                                  0.0f,
                                  {}});
              }
            }
            OrbitDistances(orbits, formula, parameters.Exponent, steps.real, parameters.JuliaMode);
          }
          auto orbit = orbits.cbegin();
          for (std::size_t row = 0; row < values.size(); ++row) {
            if (!mirrored.empty() && mirrored[row] >= 0) {
              // The conjugate orbit carries the conjugate z and D (sums and products of the
              // same kind), whose moduli are the same bits: the row's band, colour and
              // distance are its source's.
              CopyRow(result, distances, x, static_cast<std::size_t>(mirrored[row]), row);
              continue;
            }
            Complex escaped;
            bool reached = false;
            if (distance) {
              reached = orbit != orbits.cend() && orbit->row == row;
              distances.column(x)[row] = reached ? orbit->distance : kFarFromTheSet;
              if (reached) {
                escaped = (orbit++)->reached;
              }
            }
            if (colouring.smooth() && !reached &&
                values[row] <= static_cast<float>(parameters.IterationLimit)) {
              // The escape iteration is known, so the orbit runs to it without any test.
              const auto iteration = static_cast<std::int32_t>(std::floor(values[row]));
              escaped = OrbitValue(starts[row].z, starts[row].c, iteration - 1, formula,
                                   parameters.Exponent);
            }
            Put(colouring, result, x, row, values[row], escaped, starts[row].c);
          }
          ClearFloatingPointFailure();
          progress.ColumnFinished(height);
          return std::nullopt;
        };
      });
  if ((result.failure = FailureOf(run))) {
    ClearUnfinished(result, run);
  } else if (distance) {
    ApplyShading(result.grid, distances, scale, result.channels,
                 ThreadsFor(parameters, control.threads));
  }
  return result;
}

SmoothRender ColourScaledEscapes(const DeepEscapes& escapes, std::int32_t n, std::int32_t formula,
                                 Complex c, const SmoothPalette& palette, const ColourScale& scale,
                                 const RenderControl& control) {
  const std::int32_t width = escapes.values.width();
  const std::int32_t height = escapes.values.height();
  SmoothRender result{BandGrid(width, height), {}, std::nullopt};
  if (width < 1 || height < 1) {
    return result;
  }
  const ScaledColouring colouring(palette, scale, n, formula, 2.0);
  const bool escapedKept = escapes.escapedValues.covers(width, height);
  result.grid = BandGrid(width, height, kUnfilled);
  result.channels = ColourGrids::Unfilled(width, height);
  ProgressReport progress(control);
  const ColumnRun run = RunColumns(width, control.threads, control.stop, [&] {
    return [&](std::int32_t x) -> std::optional<RenderFailureKind> {
      const auto values = escapes.values.column(x);
      for (std::size_t row = 0; row < values.size(); ++row) {
        const Complex escaped = escapedKept ? escapes.escapedValues.column(x)[row] : Complex{};
        Put(colouring, result, x, row, values[row], escaped, c);
      }
      progress.ColumnFinished(height);
      return std::nullopt;
    };
  });
  if ((result.failure = FailureOf(run))) {
    ClearUnfinished(result, run);
  } else if (scale.NeedsDistance()) {
    ApplyShading(result.grid, escapes.distances, scale, result.channels, control.threads);
  }
  return result;
}

SmoothRender RenderDeepScaled(const DeepParameters& parameters, const SmoothPalette& palette,
                              const ColourScale& scale, const RenderControl& control,
                              DeepOptions options) {
  const ShallowReading shallow = ToRenderParameters(parameters);
  options.keepEscapedValues = scale.smooth;
  options.keepDistances = scale.NeedsDistance();
  const DeepEscapes escapes = RenderDeepEscapes(parameters, control, options);
  if (escapes.failure) {
    return SmoothRender{
        BandGrid(escapes.values.width(), escapes.values.height()), {}, escapes.failure};
  }
  // After the escape only the leading digits of c count: the centre stands for every pixel.
  const RenderParameters& rounded = shallow.parameters;
  const Complex c = parameters.JuliaMode
                        ? rounded.c
                        : Complex{(rounded.Region.realMin + rounded.Region.realMax) / 2,
                                  (rounded.Region.imagMin + rounded.Region.imagMax) / 2};
  const std::int32_t formula =
      parameters.SmoothColouring ? kSmoothFormula : parameters.FormulaNumber;
  const ColourScale chosen =
      scale.automatic && !escapes.values.empty()
          ? AutomaticScale(std::span(escapes.values.column(1).data(),
                                     static_cast<std::size_t>(escapes.values.width()) *
                                         static_cast<std::size_t>(escapes.values.height())),
                           escapes.values.height(), parameters.IterationLimit, scale)
          : scale;
  return ColourScaledEscapes(escapes, parameters.IterationLimit, formula, c, palette, chosen,
                             control);
}

}  // namespace mengenschau
