// SPDX-License-Identifier: GPL-3.0-or-later
#include "frames_in_flight.h"

#include <algorithm>
#include <chrono>
#include <system_error>
#include <utility>

#include "tool_messages.h"

namespace mengenschau {

FramesInFlight::FramesInFlight(std::size_t capacity)
    : capacity_(std::max<std::size_t>(capacity, 1)) {}

FramesInFlight::~FramesInFlight() {
  for (Frame& frame : running_) {
    if (frame.status.valid()) {
      frame.status.wait();
    }
  }
}

void FramesInFlight::WaitForOldest() {
  Frame oldest = std::move(running_.front());
  running_.pop_front();
  // Frames finish in any order, but are waited for in theirs: the earliest failure is the one
  // reported, and every frame before it is complete.
  if (oldest.status.get() != kWritten && (!failed_ || oldest.number < *failed_)) {
    failed_ = oldest.number;
  }
}

bool FramesInFlight::AwaitRoom() {
  while (!failed_ && running_.size() >= capacity_) {
    WaitForOldest();
  }
  // A finished frame that failed stops the movie before the next one starts.
  while (!failed_ && !running_.empty() &&
         running_.front().status.wait_for(std::chrono::seconds(0)) == std::future_status::ready) {
    WaitForOldest();
  }
  return !failed_;
}

bool FramesInFlight::Start(std::int64_t number, std::function<int()> render) {
  if (!AwaitRoom()) {
    return false;
  }
  std::future<int> status;
  try {
    status = std::async(std::launch::async, render);
  } catch (const std::system_error&) {
    // No thread to spare: this frame on the calling one, as without frames in flight.
    std::promise<int> done;
    status = done.get_future();
    done.set_value(render());
  }
  running_.push_back(Frame{number, std::move(status)});
  return true;
}

std::optional<std::int64_t> FramesInFlight::Finish() {
  while (!running_.empty()) {
    WaitForOldest();
  }
  return failed_;
}

}  // namespace mengenschau
