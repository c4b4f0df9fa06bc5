// SPDX-License-Identifier: GPL-3.0-or-later
#include "mengenschau/engine/scaled_rows.h"

#include <algorithm>
#include <cmath>
#include <span>
#include <utility>
#include <vector>

#include "column_pool.h"
#include "column_run_failure.h"
#include "column_work.h"
#include "mengenschau/engine/deep_render.h"
#include "mengenschau/engine/deep_threshold.h"
#include "mengenschau/engine/escape_values.h"
#include "mengenschau/engine/iterate_point.h"
#include "mengenschau/engine/scaled_colouring.h"
#include "mengenschau/engine/shading.h"
#include "mengenschau/engine/view_conversion.h"
#include "scaled_derivative.h"
#include "scaled_put.h"

namespace mengenschau {
namespace {

// As in the export's rows of escape values: calls of the vector kernel long enough to keep its
// lanes busy.
constexpr std::int64_t kPointsPerBlock = 4096;

}  // namespace

struct ScaledRows::State {
  RenderParameters view;
  SmoothPalette palette;
  ColourScale scale;
  std::int32_t formula = 1;
  PixelSteps steps;
  // Past the deep threshold: the prepared render, and the constant that stands for every
  // pixel's after its escape, as RenderDeepScaled takes it.
  std::optional<DeepRows> deep;
  Complex deepC;
  bool choosesScale = false;

  // The rows a stripe computes for `rows`: a row more on either side for the relief.
  RowSpan Held(RowSpan rows) const {
    if (scale.shading != Shading::Relief) {
      return rows;
    }
    const std::int32_t first = std::max(rows.first - 1, 1);
    const std::int32_t last = std::min(rows.first + rows.count, view.ImageHeight);
    return {first, last - first + 1};
  }

  std::optional<RenderFailure> Shallow(RowSpan rows, SmoothRender& out, Grid<float>& distances,
                                       const RenderControl& control) const;
  std::optional<RenderFailure> Deep(RowSpan rows, SmoothRender& out,
                                    const RenderControl& control) const;
};

std::variant<ScaledRows, RenderFailure> ScaledRows::Prepare(
    const RenderParameters& view, const std::optional<DeepParameters>& deep,
    const SmoothPalette& palette, const RenderControl& control) {
  auto state = std::make_unique<State>();
  state->view = view;
  state->palette = palette;
  state->scale = palette.scale;
  const bool smooth = deep && IsDeepView(*deep) ? deep->SmoothColouring : view.SmoothColouring;
  state->formula = smooth ? kSmoothFormula : view.FormulaNumber;
  if (deep && IsDeepView(*deep)) {
    std::variant<DeepRows, RenderFailure> prepared = DeepRows::Prepare(*deep, control);
    if (auto* failure = std::get_if<RenderFailure>(&prepared)) {
      return std::move(*failure);
    }
    state->deep.emplace(std::move(std::get<DeepRows>(prepared)));
    state->view.IterationLimit = deep->IterationLimit;
    state->view.ImageWidth = deep->ImageWidth;
    state->view.ImageHeight = deep->ImageHeight;
    state->formula = deep->SmoothColouring ? kSmoothFormula : deep->FormulaNumber;
    const RenderParameters rounded = ToRenderParameters(*deep).parameters;
    state->deepC = deep->JuliaMode ? rounded.c
                                   : Complex{(rounded.Region.realMin + rounded.Region.realMax) / 2,
                                             (rounded.Region.imagMin + rounded.Region.imagMax) / 2};
    state->choosesScale = palette.scale.automatic;
    return ScaledRows(std::move(state));
  }
  if (control.stop.stop_requested()) {
    return RenderFailure{RenderFailureKind::Cancelled, {}, {}};
  }
  ClearFloatingPointFailure();
  state->steps = StepsOf(view);
  if (const auto failure = TakeFloatingPointFailure()) {
    return RenderFailure{*failure, {}, {}};
  }
  return ScaledRows(std::move(state));
}

bool ScaledRows::ChoosesScale() const {
  return state_->choosesScale;
}

std::int32_t ScaledRows::IterationLimit() const {
  return state_->view.IterationLimit;
}

std::optional<RenderFailure> ScaledRows::Escapes(RowSpan rows, Grid<float>& values,
                                                 const RenderControl& control) const {
  if (state_->deep) {
    return state_->deep->Render(rows, values, control);
  }
  RenderParameters view = state_->view;
  view.FormulaNumber = state_->formula;
  return RenderRowEscapes(view, rows, values, control);
}

void ScaledRows::ChooseScale(const NeighbourSteps& steps) {
  state_->scale = steps.Chosen(state_->scale);
  state_->choosesScale = false;
}

std::optional<RenderFailure> ScaledRows::Render(RowSpan rows, ScaledStripe& out,
                                                const RenderControl& control) const {
  const State& s = *state_;
  out.held = s.Held(rows);
  // The last stripe's grids go before this one's are made.
  out.render = {};
  const std::int32_t width = s.view.ImageWidth;
  if (control.stop.stop_requested()) {
    return RenderFailure{RenderFailureKind::Cancelled, {}, {}};
  }
  if (s.deep) {
    return s.Deep(out.held, out.render, control);
  }
  out.render.grid = BandGrid(width, out.held.count, kUnfilled);
  out.render.channels = ColourGrids::Unfilled(width, out.held.count);
  if (width < 1 || out.held.count < 1) {
    return std::nullopt;
  }
  Grid<float> distances;
  if (auto failure = s.Shallow(out.held, out.render, distances, control)) {
    return failure;
  }
  if (s.scale.NeedsDistance()) {
    ApplyShading(out.render.grid, distances, s.scale, out.render.channels,
                 ThreadsFor(s.view, control.threads));
  }
  return std::nullopt;
}

std::optional<RenderFailure> ScaledRows::State::Deep(RowSpan rows, SmoothRender& out,
                                                     const RenderControl& control) const {
  DeepEscapes escapes;
  const std::int32_t width = view.ImageWidth;
  if (scale.smooth) {
    escapes.escapedValues = Grid<Complex>(width, rows.count);
  }
  if (scale.NeedsDistance()) {
    escapes.distances = Grid<float>(width, rows.count);
  }
  if (auto failure = deep->Render(rows, escapes.values, control,
                                  scale.smooth ? &escapes.escapedValues : nullptr,
                                  scale.NeedsDistance() ? &escapes.distances : nullptr)) {
    return failure;
  }
  RenderControl quiet = control;
  quiet.finishedPixels = nullptr;
  SmoothRender coloured =
      ColourScaledEscapes(escapes, view.IterationLimit, formula, deepC, palette, scale, quiet);
  if (coloured.failure) {
    return coloured.failure;
  }
  out = std::move(coloured);
  return std::nullopt;
}

std::optional<RenderFailure> ScaledRows::State::Shallow(RowSpan rows, SmoothRender& out,
                                                        Grid<float>& distances,
                                                        const RenderControl& control) const {
  const RenderParameters& p = view;
  const std::int32_t width = p.ImageWidth;
  const ScaledColouring colouring(palette, scale, p.IterationLimit, formula, p.Exponent);
  const bool distance = scale.NeedsDistance();
  if (distance) {
    distances = Grid<float>(width, rows.count, kUnfilled);
  }
  const auto columnsPerBlock =
      static_cast<std::int32_t>(std::clamp<std::int64_t>(kPointsPerBlock / rows.count, 1, width));
  const std::int32_t blocks = (width + columnsPerBlock - 1) / columnsPerBlock;
  const auto height = static_cast<std::size_t>(rows.count);
  const auto limit = static_cast<float>(p.IterationLimit);
  const ColumnRun run = RunColumns(blocks, ThreadsFor(p, control.threads), control.stop, [&] {
    return [&, starts = std::vector<OrbitStart>(), values = std::vector<float>(),
            orbits = std::vector<DistanceOrbit>()](
               std::int32_t block) mutable -> std::optional<RenderFailureKind> {
      const std::int32_t first = (block - 1) * columnsPerBlock + 1;
      const std::int32_t last = std::min(first + columnsPerBlock - 1, width);
      starts.clear();
      for (std::int32_t x = first; x <= last; ++x) {
        const double re = PlaneCoordinate(x, steps.real, p.Region.realMin);
        for (std::int32_t y = rows.first; y < rows.first + rows.count; ++y) {
          const Complex pixel{re, PlaneCoordinate(y, steps.imag, p.Region.imagMin)};
          starts.push_back(p.JuliaMode ? OrbitStart{pixel, p.c} : OrbitStart{{0.0, 0.0}, pixel});
        }
      }
      values.resize(starts.size());
      EscapeValues(starts, p.IterationLimit, formula, p.Exponent, values);
      if (const auto failure = TakeFloatingPointFailure()) {
        return failure;
      }
      for (std::int32_t x = first; x <= last; ++x) {
        const std::size_t base = static_cast<std::size_t>(x - first) * height;
        orbits.clear();
        if (distance) {
          // As in the whole render: the derivative rides along the orbit to its escape.
          for (std::size_t row = 0; row < height; ++row) {
            if (values[base + row] <= limit) {
              const OrbitStart& start = starts[base + row];
              orbits.push_back({start.z,
                                start.c,
                                static_cast<std::int32_t>(std::floor(values[base + row])) - 1,
                                row,
                                0.0f,
                                {}});
            }
          }
          OrbitDistances(orbits, formula, p.Exponent, steps.real, p.JuliaMode);
        }
        auto orbit = orbits.cbegin();
        for (std::size_t row = 0; row < height; ++row) {
          const float value = values[base + row];
          const OrbitStart& start = starts[base + row];
          Complex escaped;
          bool reached = false;
          if (distance) {
            reached = orbit != orbits.cend() && orbit->row == row;
            distances.column(x)[row] = reached ? orbit->distance : kFarFromTheSet;
            if (reached) {
              escaped = (orbit++)->reached;
            }
          }
          if (colouring.smooth() && !reached && value <= limit) {
            const auto iteration = static_cast<std::int32_t>(std::floor(value));
            escaped = OrbitValue(start.z, start.c, iteration - 1, formula, p.Exponent);
          }
          Put(colouring, out, x, row, value, escaped, start.c);
        }
      }
      ClearFloatingPointFailure();
      return std::nullopt;
    };
  });
  return FailureOf(run);
}

ScaledRows::ScaledRows(std::unique_ptr<State> state) : state_(std::move(state)) {}
ScaledRows::ScaledRows(ScaledRows&&) noexcept = default;
ScaledRows& ScaledRows::operator=(ScaledRows&&) noexcept = default;
ScaledRows::~ScaledRows() = default;

}  // namespace mengenschau
