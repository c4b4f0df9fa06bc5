// SPDX-License-Identifier: GPL-3.0-or-later
#include "mengenschau/engine/render_rows.h"

#include <algorithm>
#include <cassert>
#include <span>
#include <vector>

#include "column_pool.h"
#include "column_run_failure.h"
#include "mengenschau/engine/escape_values.h"
#include "mengenschau/engine/iterate_point.h"

namespace mengenschau {
namespace {

// The vector kernel refills its lanes from the points it is given, so a call with few points
// leaves lanes idle at its end: blocks of several short columns keep the calls long.
constexpr std::int64_t kPointsPerBlock = 4096;

class RowBlocks {
 public:
  RowBlocks(const RenderParameters& parameters, PixelSteps steps, RowSpan rows,
            std::int32_t columnsPerBlock, Grid<float>& values, const RenderControl& control)
      : parameters_(parameters),
        steps_(steps),
        rows_(rows),
        columnsPerBlock_(columnsPerBlock),
        values_(values),
        control_(control) {
    starts_.reserve(static_cast<std::size_t>(columnsPerBlock) *
                    static_cast<std::size_t>(rows.count));
  }

  std::optional<RenderFailureKind> operator()(std::int32_t block) {
    const RenderParameters& p = parameters_;
    const std::int32_t first = (block - 1) * columnsPerBlock_ + 1;
    const std::int32_t last = std::min(first + columnsPerBlock_ - 1, p.ImageWidth);
    starts_.clear();
    for (std::int32_t x = first; x <= last; ++x) {
      const double re = PlaneCoordinate(x, steps_.real, p.Region.realMin);
      for (std::int32_t y = rows_.first; y < rows_.first + rows_.count; ++y) {
        const Complex pixel{re, PlaneCoordinate(y, steps_.imag, p.Region.imagMin)};
        starts_.push_back(p.JuliaMode ? OrbitStart{pixel, p.c} : OrbitStart{{0.0, 0.0}, pixel});
      }
    }
    // The columns of a block lie one after the other in the grid.
    const std::span<float> out(values_.column(first).data(), starts_.size());
    EscapeValues(starts_, p.IterationLimit, p.FormulaNumber, p.Exponent, out);
    if (const auto failure = TakeFloatingPointFailure()) {
      return failure;
    }
    if (control_.finishedPixels != nullptr) {
      control_.finishedPixels->fetch_add(static_cast<std::int64_t>(starts_.size()),
                                         std::memory_order_relaxed);
    }
    return std::nullopt;
  }

 private:
  const RenderParameters& parameters_;
  PixelSteps steps_;
  RowSpan rows_;
  std::int32_t columnsPerBlock_;
  Grid<float>& values_;
  const RenderControl& control_;
  std::vector<OrbitStart> starts_;
};

}  // namespace

std::optional<RenderFailure> RenderRowEscapes(const RenderParameters& parameters, RowSpan rows,
                                              Grid<float>& values, const RenderControl& control) {
  assert(rows.first >= 1 && rows.count >= 0 &&
         rows.first + rows.count - 1 <= parameters.ImageHeight);
  const std::int32_t width = parameters.ImageWidth;
  if (!values.covers(width, rows.count)) {
    values = Grid<float>(width, rows.count, kUnfilled);
  }
  if (width < 1 || rows.count < 1) {
    return std::nullopt;
  }
  if (control.stop.stop_requested()) {
    return RenderFailure{RenderFailureKind::Cancelled, {}, {}};
  }
  ClearFloatingPointFailure();
  const PixelSteps steps = StepsOf(parameters);
  if (const auto failure = TakeFloatingPointFailure()) {
    return RenderFailure{*failure, {}, {}};
  }
  const auto columnsPerBlock =
      static_cast<std::int32_t>(std::clamp<std::int64_t>(kPointsPerBlock / rows.count, 1, width));
  const std::int32_t blocks = (width + columnsPerBlock - 1) / columnsPerBlock;
  const ColumnRun run = RunColumns(blocks, control.threads, control.stop, [&] {
    return RowBlocks(parameters, steps, rows, columnsPerBlock, values, control);
  });
  return FailureOf(run);
}

std::optional<RenderFailure> RenderPixelEscapes(const RenderParameters& parameters,
                                                std::span<const PixelPlace> places,
                                                std::span<float> out,
                                                const RenderControl& control) {
  assert(out.size() == places.size());
  if (places.empty()) {
    return std::nullopt;
  }
  if (control.stop.stop_requested()) {
    return RenderFailure{RenderFailureKind::Cancelled, {}, {}};
  }
  ClearFloatingPointFailure();
  const PixelSteps steps = StepsOf(parameters);
  if (const auto failure = TakeFloatingPointFailure()) {
    return RenderFailure{*failure, {}, {}};
  }
  const auto count = static_cast<std::int64_t>(places.size());
  const auto blocks = static_cast<std::int32_t>((count + kPointsPerBlock - 1) / kPointsPerBlock);
  const RenderParameters& p = parameters;
  const ColumnRun run = RunColumns(blocks, control.threads, control.stop, [&] {
    return [&, starts = std::vector<OrbitStart>()](
               std::int32_t block) mutable -> std::optional<RenderFailureKind> {
      const std::int64_t first = std::int64_t{block - 1} * kPointsPerBlock;
      const std::int64_t last = std::min(first + kPointsPerBlock, count);
      starts.clear();
      for (std::int64_t i = first; i < last; ++i) {
        const PixelPlace place = places[static_cast<std::size_t>(i)];
        const Complex pixel{PlaneCoordinate(place.x, steps.real, p.Region.realMin),
                            PlaneCoordinate(place.y, steps.imag, p.Region.imagMin)};
        starts.push_back(p.JuliaMode ? OrbitStart{pixel, p.c} : OrbitStart{{0.0, 0.0}, pixel});
      }
      EscapeValues(starts, p.IterationLimit, p.FormulaNumber, p.Exponent,
                   out.subspan(static_cast<std::size_t>(first), starts.size()));
      if (const auto failure = TakeFloatingPointFailure()) {
        return failure;
      }
      if (control.finishedPixels != nullptr) {
        control.finishedPixels->fetch_add(static_cast<std::int64_t>(starts.size()),
                                          std::memory_order_relaxed);
      }
      return std::nullopt;
    };
  });
  return FailureOf(run);
}

}  // namespace mengenschau
