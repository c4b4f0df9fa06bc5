// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

#include "mengenschau/platform/stopwatch.h"
#include "progress_text.h"

namespace mengenschau {

// A line on standard error with the share of the render done and the time left, or that a deep
// view's reference orbit is being computed, updated four times a second while it lives, and
// cleared at its end. Shown only when standard error is a terminal and `wanted`.
class ProgressLine {
 public:
  // `pixelsPerPass` pixels in each pass, the passes holding the shares `passShares` of the
  // work; the render raises finished() by the pixels done and sets it back to 0 at the start of
  // another pass. `referenceFirst` as for ProgressText.
  ProgressLine(std::int64_t pixelsPerPass, std::vector<double> passShares, bool wanted,
               bool referenceFirst = false);
  ~ProgressLine();
  ProgressLine(const ProgressLine&) = delete;
  ProgressLine& operator=(const ProgressLine&) = delete;

  std::atomic<std::int64_t>& finished() { return finished_; }
  // Raised by an export for as long as it computes its reference orbit and table.
  std::atomic<bool>& computingReference() { return computingReference_; }

 private:
  void Show();

  std::atomic<std::int64_t> finished_{0};
  std::atomic<bool> computingReference_{false};
  ProgressText text_;
  Stopwatch clock_;
  std::mutex mutex_;
  std::condition_variable wake_;
  bool ending_ = false;
  bool shown_ = false;  // a line is on the terminal
  std::thread shower_;
};

}  // namespace mengenschau
