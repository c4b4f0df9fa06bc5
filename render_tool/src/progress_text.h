// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "mengenschau/platform/remaining_time.h"

namespace mengenschau {

// The text of the progress line: the share of the render done and the time left, from the
// pixels finished in each of its passes, read at moments the caller chooses; while a deep
// view's reference orbit and table are computed, that they are.
class ProgressText {
 public:
  // `pixelsPerPass` pixels in each pass, the passes holding the shares `passShares` of the
  // work (summing to 1); the count of finished pixels rises within a pass and falls back to 0
  // at the start of the next. `referenceFirst`: the render computes a reference orbit and its
  // table before its first pixel and says nothing of it, so that phase lasts until a pixel is
  // finished.
  ProgressText(std::int64_t pixelsPerPass, std::vector<double> passShares,
               bool referenceFirst = false);

  // The line, without the carriage return and the erasing after it, for `finished` pixels of the
  // pass under way at `seconds` since the render began; the calls in time order.
  // `computingReference`: the render says it is computing its reference orbit and table.
  std::string Line(double seconds, std::int64_t finished, bool computingReference = false);

 private:
  std::int64_t pixelsPerPass_;
  std::vector<double> shares_;
  bool awaitingReference_;  // no pixel finished yet after an unannounced reference orbit
  std::size_t pass_ = 0;
  double before_ = 0.0;  // the share of the passes before this one
  std::int64_t last_ = 0;
  RemainingTime left_;
};

}  // namespace mengenschau
