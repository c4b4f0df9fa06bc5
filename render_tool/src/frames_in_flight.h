// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <future>
#include <optional>

namespace mengenschau {

// A movie's frames, each rendered and written on a thread of its own, at most `capacity` at
// once. A small frame leaves most threads idle in its serial parts (the reference's tables, the
// colouring, the encoding, the file's flush) and in the tail of its columns; the next frame's
// pixels fill that time. A frame's picture does not depend on what runs beside it, so each is
// still byte for byte the picture of its own location.
class FramesInFlight {
 public:
  explicit FramesInFlight(std::size_t capacity);
  FramesInFlight(const FramesInFlight&) = delete;
  FramesInFlight& operator=(const FramesInFlight&) = delete;
  ~FramesInFlight();  // waits for the frames still running

  // Waits until a frame could start at once; false once a frame started earlier has failed.
  bool AwaitRoom();

  // Starts frame `number`, whose `render` returns the tool's status, once there is room for it.
  // Returns false, starting nothing, once a frame started earlier has failed.
  bool Start(std::int64_t number, std::function<int()> render);

  // Waits for every frame started; the number of the earliest that failed, if any did.
  std::optional<std::int64_t> Finish();

 private:
  struct Frame {
    std::int64_t number = 0;
    std::future<int> status;
  };
  void WaitForOldest();

  std::size_t capacity_;
  std::deque<Frame> running_;
  std::optional<std::int64_t> failed_;
};

}  // namespace mengenschau
