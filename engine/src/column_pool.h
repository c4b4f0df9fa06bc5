// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <mutex>
#include <optional>
#include <stop_token>
#include <system_error>
#include <thread>
#include <vector>

#include "mengenschau/engine/grid.h"
#include "mengenschau/engine/iterate_point.h"
#include "mengenschau/engine/render_failure.h"

namespace mengenschau {

// The thread count for `requested` threads (0: one per hardware thread) over `columns`.
std::int32_t WorkerCount(std::int32_t requested, std::int32_t columns);

struct ColumnRun {
  // The failure of the earliest failing column, whatever the thread count: columns are handed
  // out in increasing order and every column handed out is finished, so every column before a
  // failing one is computed too.
  std::optional<RenderFailureKind> failure;
  std::int32_t failedColumn = 0;
  bool stopped = false;  // some columns were left out because a stop was requested
  // finished[x] is 1 for each column x (from 1) whose function returned without a failure.
  std::vector<std::uint8_t> finished;
};

// Sets every cell of the columns that `run` did not finish to T{}, so that an abandoned render
// leaves no cell unset.
template <class T>
void ClearUnfinishedColumns(Grid<T>& grid, const ColumnRun& run) {
  for (std::int32_t x = 1; x <= grid.width(); ++x) {
    if (static_cast<std::size_t>(x) >= run.finished.size() || run.finished[x] == 0) {
      std::ranges::fill(grid.column(x), T{});
    }
  }
}

// Computes columns 1..width on `threads` threads (0: all), each taking the next column as it
// becomes free, so columns of very different cost do not leave threads idle. `makeWorker()`
// runs once for each thread, on the calling thread before any other starts, and returns the
// thread's column function, which computes column x and returns its floating-point failure.
// So the workers' buffers come from the calling thread's heap: the first render of a fresh
// process measured about 2 ms faster at 1200² so. The flags are per thread, so each thread
// starts with its own cleared. No new column is started after a stop request or a failure. The
// calling thread works as one of the threads.
template <class MakeWorker>
ColumnRun RunColumns(std::int32_t width, std::int32_t threads, const std::stop_token& stop,
                     MakeWorker makeWorker) {
  std::atomic<std::int32_t> next{1};
  std::atomic<bool> failed{false};
  std::atomic<bool> stopped{false};
  std::mutex mutex;  // guards run's failure
  ColumnRun run;
  // Each column's flag is written by the one thread that computed it and read after the join.
  run.finished.assign(static_cast<std::size_t>(width > 0 ? width + 1 : 1), 0);
  const std::int32_t count = WorkerCount(threads, width);
  std::vector<decltype(makeWorker())> workers;
  workers.reserve(static_cast<std::size_t>(count));
  for (std::int32_t k = 0; k < count; ++k) {
    workers.push_back(makeWorker());
  }
  auto work = [&](auto& column) {
    ClearFloatingPointFailure();
    while (!failed.load(std::memory_order_relaxed)) {
      if (stop.stop_requested()) {
        stopped.store(true, std::memory_order_relaxed);
        return;
      }
      const std::int32_t x = next.fetch_add(1, std::memory_order_relaxed);
      if (x > width) {
        return;
      }
      if (const std::optional<RenderFailureKind> failure = column(x)) {
        const std::lock_guard lock(mutex);
        if (!run.failure || x < run.failedColumn) {
          run.failure = failure;
          run.failedColumn = x;
        }
        failed.store(true, std::memory_order_relaxed);
        return;
      }
      run.finished[static_cast<std::size_t>(x)] = 1;
    }
  };
  {
    std::vector<std::jthread> helpers;
    helpers.reserve(static_cast<std::size_t>(count > 0 ? count - 1 : 0));
    try {
      for (std::int32_t k = 1; k < count; ++k) {
        helpers.emplace_back([&work, &workers, k] { work(workers[static_cast<std::size_t>(k)]); });
      }
    } catch (const std::system_error&) {
      // Fewer threads than asked for give the same picture, only later.
    }
    work(workers[0]);
  }  // joins the helpers
  run.stopped = stopped.load(std::memory_order_relaxed);
  return run;
}

}  // namespace mengenschau
