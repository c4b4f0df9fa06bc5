// SPDX-License-Identifier: GPL-3.0-or-later
// A movie's frames in flight: how many at once, and which failure counts.

#include "frames_in_flight.h"

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <latch>
#include <mutex>
#include <vector>

namespace mengenschau {
namespace {

constexpr int kWritten = 0;
constexpr int kFailed = 1;

// Frames 0 and 1 wait for each other, so two run at once, and hang unless they do; no more than
// two ever run together, and every frame runs.
TEST(FramesInFlightTest, RunsTwoFramesAtOnceAndNeverMore) {
  std::atomic<int> running{0};
  std::atomic<int> most{0};
  std::latch bothStarted(2);
  std::mutex mutex;
  std::vector<int> ran;
  FramesInFlight frames(2);
  for (int frame = 0; frame < 6; ++frame) {
    ASSERT_TRUE(frames.Start(frame, [&, frame] {
      const int now = running.fetch_add(1) + 1;
      for (int seen = most.load(); seen < now && !most.compare_exchange_weak(seen, now);) {
      }
      if (frame < 2) {
        bothStarted.arrive_and_wait();
      }
      {
        const std::scoped_lock lock(mutex);
        ran.push_back(frame);
      }
      running.fetch_sub(1);
      return kWritten;
    }));
  }
  EXPECT_EQ(frames.Finish(), std::nullopt);
  EXPECT_EQ(most.load(), 2);
  EXPECT_EQ(ran.size(), 6U);
}

// Frame 1 fails first, frame 0 after it: the earlier frame's failure is the one reported.
TEST(FramesInFlightTest, ReportsTheEarliestFailingFrameWhicheverFailedFirst) {
  std::promise<void> secondDone;
  std::shared_future<void> second = secondDone.get_future().share();
  FramesInFlight frames(2);
  ASSERT_TRUE(frames.Start(7, [second] {
    second.wait();
    return kFailed;
  }));
  ASSERT_TRUE(frames.Start(8, [&secondDone] {
    secondDone.set_value();
    return kFailed;
  }));
  EXPECT_EQ(frames.Finish(), 7);
}

// One frame at a time: a failure starts no further frame.
TEST(FramesInFlightTest, StartsNothingAfterAFailure) {
  bool laterRan = false;
  FramesInFlight frames(1);
  ASSERT_TRUE(frames.Start(0, [] { return kWritten; }));
  ASSERT_TRUE(frames.Start(1, [] { return kFailed; }));
  EXPECT_FALSE(frames.Start(2, [&laterRan] {
    laterRan = true;
    return kWritten;
  }));
  EXPECT_EQ(frames.Finish(), 1);
  EXPECT_FALSE(laterRan);
}

}  // namespace
}  // namespace mengenschau
