// SPDX-License-Identifier: GPL-3.0-or-later
#include "mengenschau/engine/render_pass.h"

#include <cmath>
#include <vector>

#include "column_pool.h"
#include "column_work.h"
#include "mengenschau/engine/escape_values.h"
#include "mengenschau/engine/iterate_point.h"

namespace mengenschau {
namespace {

// One thread's share of the plain loop, with its own buffers.
class PlainColumns {
 public:
  PlainColumns(const RenderParameters& parameters, PixelSteps steps,
               const std::vector<std::int32_t>& mirrored, BandGrid& grid, ProgressReport& progress)
      : parameters_(parameters),
        escapes_(parameters, steps, parameters.FormulaNumber, mirrored),
        grid_(grid),
        progress_(progress),
        values_(static_cast<std::size_t>(parameters.ImageHeight)) {}

  std::optional<RenderFailureKind> operator()(std::int32_t x) {
    const RenderParameters& p = parameters_;
    const std::int32_t n = p.IterationLimit;
    escapes_.Compute(x, values_);
    auto column = grid_.column(x);
    for (std::size_t row = 0; row < values_.size(); ++row) {
      column[row] = BandOf(n, values_[row]);
    }
    // The column is stored before the flags are read, so no arithmetic of it can be moved
    // past the test.
    if (const auto failure = TakeFloatingPointFailure()) {
      return failure;
    }
    progress_.ColumnFinished(p.ImageHeight);
    return std::nullopt;
  }

 private:
  const RenderParameters& parameters_;
  ColumnEscapes escapes_;
  BandGrid& grid_;
  ProgressReport& progress_;
  std::vector<float> values_;
};

}  // namespace

PixelSteps StepsOf(const RenderParameters& parameters) {
  const ViewRegion& region = parameters.Region;
  return {(region.realMax - region.realMin) / parameters.ImageWidth,
          (region.imagMax - region.imagMin) / parameters.ImageHeight};
}

std::int32_t BandOf(std::int32_t n, float escapeValue) {
  const double band =
      std::nearbyint(static_cast<double>(n) + 1.0 - static_cast<double>(escapeValue));
  // Only a failed iteration, which abandons the render, leaves a value outside the range.
  return band >= 0.0 && band <= static_cast<double>(n) ? static_cast<std::int32_t>(band) : 0;
}

PlainRender RenderPlain(const RenderParameters& parameters, const RenderControl& control) {
  PlainRender result{BandGrid(parameters.ImageWidth, parameters.ImageHeight, kUnfilled),
                     std::nullopt};
  if (parameters.ImageWidth < 1) {
    return result;
  }
  if (control.stop.stop_requested()) {
    result.grid = BandGrid(parameters.ImageWidth, parameters.ImageHeight);
    result.failure = RenderFailure{RenderFailureKind::Cancelled, {}, {}};
    return result;
  }
  // The steps are shared by all threads, so a failure in them is caught here, before any
  // column: the single-threaded loop reports it with column 1.
  ClearFloatingPointFailure();
  const PixelSteps steps = StepsOf(parameters);
  if (const auto failure = TakeFloatingPointFailure()) {
    result.grid = BandGrid(parameters.ImageWidth, parameters.ImageHeight);
    result.failure = RenderFailure{*failure, {}, {}};
    return result;
  }
  ProgressReport progress(control);
  const std::vector<std::int32_t> mirrored =
      MirroredRows(parameters, steps, parameters.FormulaNumber);
  const std::int32_t threads = ThreadsFor(parameters, control.threads);
  const ColumnRun run = RunColumns(parameters.ImageWidth, threads, control.stop, [&] {
    return PlainColumns(parameters, steps, mirrored, result.grid, progress);
  });
  if (run.failure) {
    result.failure = RenderFailure{*run.failure, {}, {}};
  } else if (run.stopped) {
    result.failure = RenderFailure{RenderFailureKind::Cancelled, {}, {}};
  }
  if (result.failure) {
    ClearUnfinishedColumns(result.grid, run);
  }
  return result;
}

}  // namespace mengenschau
