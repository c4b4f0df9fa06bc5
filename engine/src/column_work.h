// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Pieces that the plain loop and both smooth passes share.

#include <atomic>
#include <cstdint>
#include <span>
#include <vector>

#include "mengenschau/engine/escape_values.h"
#include "mengenschau/engine/render_pass.h"

namespace mengenschau {

// Counts finished pixels in the control's counter, when it has one, for the window's poll.
class ProgressReport {
 public:
  explicit ProgressReport(const RenderControl& control) : control_(control) {}

  void ColumnFinished(std::int32_t pixels);
  // Back to 0, as between the two smooth passes; called while no column runs.
  void Restart();

 private:
  const RenderControl& control_;
};

// The threads a render runs on: `requested`, except that the automatic count (0) takes one
// thread for a render so small that starting the others would cost more than they save.
std::int32_t ThreadsFor(const RenderParameters& parameters, std::int32_t requested);

// The orbit starts of column x, row 1 first: z₀ = pixel and c fixed in Julia mode, z₀ = 0 and
// c = pixel in Mandelbrot mode.
void ColumnOrbitStarts(const RenderParameters& parameters, PixelSteps steps, std::int32_t x,
                       std::span<OrbitStart> starts);

// For each row of a column (row 1 at index 0): the index of an earlier row whose escape value
// it shares, or −1 for a row with an orbit of its own. In Mandelbrot mode with a polynomial
// formula the conjugate c̄ has the conjugate orbit: every operation is a sum or product that
// keeps y odd and x even, and rounding to nearest (the only mode mirrored) treats a value and
// its negation alike, so the moduli, the escape test and the escape value are those of c, bit
// for bit (only the sign of a zero may differ, which no modulus sees). A row shares only when
// its coordinate is exactly the negation of the other's. Empty where nothing is shared.
std::vector<std::int32_t> MirroredRows(const RenderParameters& parameters, PixelSteps steps,
                                       std::int32_t formula);

// The escape values of whole columns, each shared row copied instead of iterated. One per
// thread: it holds the thread's buffers.
class ColumnEscapes {
 public:
  ColumnEscapes(const RenderParameters& parameters, PixelSteps steps, std::int32_t formula,
                const std::vector<std::int32_t>& mirrored);

  // The escape values of column x, row 1 first, into `out` (one per row).
  void Compute(std::int32_t x, std::span<float> out);

 private:
  const RenderParameters& parameters_;
  PixelSteps steps_;
  std::int32_t formula_;
  const std::vector<std::int32_t>& mirrored_;
  std::vector<std::int32_t> ownRows_;  // the rows iterated, 0-based, in order
  std::vector<OrbitStart> starts_;
  std::vector<float> values_;
};

}  // namespace mengenschau
