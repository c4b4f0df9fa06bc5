// SPDX-License-Identifier: GPL-3.0-or-later
#include "progress_line.h"

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <utility>

namespace mengenschau {
namespace {

constexpr auto kInterval = std::chrono::milliseconds(250);

void WriteToError(const std::string& text) {
  // A failing terminal must not end the render: the line is only a courtesy.
  [[maybe_unused]] const ssize_t ignored = write(STDERR_FILENO, text.data(), text.size());
}

}  // namespace

ProgressLine::ProgressLine(std::int64_t pixelsPerPass, std::vector<double> passShares, bool wanted,
                           bool referenceFirst)
    : text_(pixelsPerPass, std::move(passShares), referenceFirst) {
  if (wanted && isatty(STDERR_FILENO) == 1) {
    shower_ = std::thread([this] {
      std::unique_lock lock(mutex_);
      while (!wake_.wait_for(lock, kInterval, [this] { return ending_; })) {
        Show();
      }
    });
  }
}

ProgressLine::~ProgressLine() {
  if (!shower_.joinable()) {
    return;
  }
  {
    const std::lock_guard lock(mutex_);
    ending_ = true;
  }
  wake_.notify_one();
  shower_.join();
  if (shown_) {
    WriteToError("\r\033[K");
  }
}

void ProgressLine::Show() {
  const std::string line =
      text_.Line(clock_.ElapsedSeconds(), finished_.load(std::memory_order_relaxed),
                 computingReference_.load(std::memory_order_relaxed));
  WriteToError("\r" + line + "\033[K");
  shown_ = true;
}

}  // namespace mengenschau
