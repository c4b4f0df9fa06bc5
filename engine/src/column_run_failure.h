// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>

#include "column_pool.h"
#include "mengenschau/engine/render_failure.h"

namespace mengenschau {

// What a run of columns that did not finish tells the render's caller: its floating-point
// failure, or a stop; nothing for a run that finished.
inline std::optional<RenderFailure> FailureOf(const ColumnRun& run) {
  if (run.failure) {
    return RenderFailure{*run.failure, {}, {}};
  }
  if (run.stopped) {
    return RenderFailure{RenderFailureKind::Cancelled, {}, {}};
  }
  return std::nullopt;
}

}  // namespace mengenschau
