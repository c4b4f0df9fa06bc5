// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <thread>

#include "mengenschau/palettes/palette_catalogue.h"
#include "mengenschau/picture_file/picture_export.h"
#include "mengenschau/ui_support/ui_hand_off.h"

namespace mengenschau {

// One high-resolution export on a thread of its own, beside the window's renders. Made, asked
// and destroyed on the UI thread.
class ExportJob {
 public:
  // Runs on the UI thread, through `handOff`, when the export has ended: nothing when the file
  // is in place, otherwise why not (cancelled or failed).
  using Done = std::function<void(std::optional<ExportFailure>)>;

  // Starts at once. `palette` holds the tables that the request's colouring and blend refer to.
  ExportJob(ExportRequest request, std::shared_ptr<const PaletteTables> palette, UiHandOff& handOff,
            Done done);
  // Stops the export and waits for its thread: the file is then either whole or not there.
  ~ExportJob();
  ExportJob(const ExportJob&) = delete;
  ExportJob& operator=(const ExportJob&) = delete;

  // Asks the export to stop; Done still comes, with a cancellation.
  void Cancel() { thread_.request_stop(); }

  std::int64_t FinishedPixels() const { return pixels_.load(std::memory_order_relaxed); }
  // Whether a deep export is computing its reference orbit, before its first pixel.
  bool ComputingReference() const { return reference_.load(std::memory_order_relaxed); }
  std::int64_t TotalPixels() const { return total_; }
  const ExportRequest& request() const { return request_; }

 private:
  std::atomic<bool> reference_{false};  // raised by the export's thread, read by the UI thread
  // Written before the thread starts, only read afterwards.
  const ExportRequest request_;
  const std::shared_ptr<const PaletteTables> palette_;
  const std::int64_t total_;
  std::atomic<std::int64_t> pixels_{0};  // raised by the export's threads, read by the UI thread
  std::jthread thread_;                  // last, so that it ends before the rest goes
};

}  // namespace mengenschau
