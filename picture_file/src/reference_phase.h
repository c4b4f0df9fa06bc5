// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <atomic>

namespace mengenschau {

// Raises ExportRequest::computingReference for as long as it lives, when the export is deep.
class ReferencePhase {
 public:
  ReferencePhase(std::atomic<bool>* flag, bool deep) : flag_(deep ? flag : nullptr) {
    if (flag_ != nullptr) {
      flag_->store(true, std::memory_order_relaxed);
    }
  }
  ~ReferencePhase() { End(); }
  ReferencePhase(const ReferencePhase&) = delete;
  ReferencePhase& operator=(const ReferencePhase&) = delete;

  void End() {
    if (flag_ != nullptr) {
      flag_->store(false, std::memory_order_relaxed);
      flag_ = nullptr;
    }
  }

 private:
  std::atomic<bool>* flag_;
};

}  // namespace mengenschau
