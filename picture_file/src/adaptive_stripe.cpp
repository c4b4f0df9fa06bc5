// SPDX-License-Identifier: GPL-3.0-or-later
#include "adaptive_stripe.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <vector>

#include "mengenschau/picture_file/linear_light.h"
#include "mengenschau/picture_file/picture_export.h"
#include "parallel_items.h"

namespace mengenschau {
namespace {

using Colour = std::array<std::uint8_t, 3>;

// Output columns per work item, as for the full stripes.
constexpr std::int32_t kColumnsPerItem = 16;

bool Differs(const Colour& a, const Colour& b) {
  for (int channel = 0; channel < 3; ++channel) {
    if (std::abs(int{a[channel]} - int{b[channel]}) > kAdaptiveThreshold) {
      return true;
    }
  }
  return false;
}

}  // namespace

std::optional<RenderFailure> OneSamples(const AdaptivePictures& p, RowSpan rows,
                                        Grid<float>& values, const RenderControl& control) {
  const std::int32_t k = (p.s + 1) / 2;
  std::vector<PixelPlace> places;
  places.reserve(static_cast<std::size_t>(p.width) * rows.count);
  for (std::int32_t x = 1; x <= p.width; ++x) {
    for (std::int32_t r = 0; r < rows.count; ++r) {
      places.push_back({p.s * (x - 1) + k, p.s * (rows.first + r - 1) + k});
    }
  }
  if (!values.covers(p.width, rows.count)) {
    values = Grid<float>(p.width, rows.count);
  }
  // The columns lie one after the other in the grid.
  return p.sub->Pixels(places, std::span(values.column(1).data(), places.size()), control);
}

std::optional<AdaptiveFailure> AdaptiveStripe(const AdaptivePictures& p, RowSpan rows,
                                              const RowLayout& layout, std::span<std::uint8_t> out,
                                              std::int64_t& refined, const RenderControl& control) {
  const std::int32_t width = p.width;
  const std::int32_t s = p.s;
  // The rows of the stripe and one beyond it on either side, for the neighbours.
  const std::int32_t below = std::max(1, rows.first - 1);
  const std::int32_t above = std::min(p.height, rows.first + rows.count);
  const RowSpan around{below, above - below + 1};
  Grid<float> singles;
  if (auto failure = OneSamples(p, around, singles, control)) {
    return AdaptiveFailure{std::move(failure), {}};
  }
  const std::int32_t k = (s + 1) / 2;
  const std::int64_t items = (width + kColumnsPerItem - 1) / kColumnsPerItem;
  const std::int32_t workers = ItemWorkers(control.threads, items);
  std::mutex mutex;  // guards colourFailure
  std::optional<std::string> colourFailure;
  std::atomic<bool> failed{false};
  const auto fail = [&](std::string why) {
    const std::lock_guard lock(mutex);
    colourFailure = std::move(why);
    failed.store(true, std::memory_order_relaxed);
  };
  // Calls each(x) for every column, the columns of an item on one thread.
  const auto forEachColumn = [&](auto each) {
    ForEachItem(items, workers, [&](std::int32_t, std::int64_t item) {
      const auto first = static_cast<std::int32_t>(item) * kColumnsPerItem + 1;
      const std::int32_t last = std::min(first + kColumnsPerItem - 1, width);
      for (std::int32_t x = first; x <= last && !failed.load(std::memory_order_relaxed); ++x) {
        each(x);
      }
    });
  };

  std::vector<Colour> colours(static_cast<std::size_t>(width) * around.count);
  const auto colourAt = [&](std::int32_t x, std::int32_t y) -> Colour& {
    return colours[static_cast<std::size_t>(x - 1) * around.count +
                   static_cast<std::size_t>(y - around.first)];
  };
  forEachColumn([&](std::int32_t x) {
    const auto column = singles.column(x);
    for (std::int32_t r = 0; r < around.count; ++r) {
      const std::int32_t y = around.first + r;
      const std::int64_t diagonal = std::int64_t{s} * (x - 1) + k + std::int64_t{s} * (y - 1) + k;
      if (auto why = SubPixelColour(p.subColouring, diagonal, column[static_cast<std::size_t>(r)],
                                    colourAt(x, y).data())) {
        return fail(std::move(*why));
      }
    }
  });
  if (colourFailure) {
    return AdaptiveFailure{std::nullopt, std::move(*colourFailure)};
  }

  // Which pixels are refined, then where each one's sub-pixels begin in `places` (−1 for a
  // pixel left as it is), in column order.
  std::vector<std::int64_t> firstPlace(static_cast<std::size_t>(width) * rows.count, -1);
  forEachColumn([&](std::int32_t x) {
    for (std::int32_t r = 0; r < rows.count; ++r) {
      const std::int32_t y = rows.first + r;
      const Colour& own = colourAt(x, y);
      bool refine = false;
      for (std::int32_t dx = -1; dx <= 1 && !refine; ++dx) {
        for (std::int32_t dy = -1; dy <= 1 && !refine; ++dy) {
          const std::int32_t nx = x + dx;
          const std::int32_t ny = y + dy;
          refine = nx >= 1 && nx <= width && ny >= around.first &&
                   ny < around.first + around.count && Differs(own, colourAt(nx, ny));
        }
      }
      firstPlace[static_cast<std::size_t>(x - 1) * rows.count + r] = refine ? 0 : -1;
    }
  });
  const std::int64_t perPixel = std::int64_t{s} * s;
  std::int64_t placeCount = 0;
  for (std::int64_t& first : firstPlace) {
    if (first == 0) {
      first = placeCount;
      placeCount += perPixel;
    }
  }
  std::vector<PixelPlace> places(static_cast<std::size_t>(placeCount));
  forEachColumn([&](std::int32_t x) {
    for (std::int32_t r = 0; r < rows.count; ++r) {
      const std::int64_t first = firstPlace[static_cast<std::size_t>(x - 1) * rows.count + r];
      if (first < 0) {
        continue;
      }
      const std::int32_t y = rows.first + r;
      auto place = places.begin() + first;
      for (std::int32_t i = 1; i <= s; ++i) {
        for (std::int32_t j = 1; j <= s; ++j) {
          *place++ = {s * (x - 1) + i, s * (y - 1) + j};
        }
      }
    }
  });
  std::vector<float> values(places.size());
  if (auto failure = p.sub->Pixels(places, values, control)) {
    return AdaptiveFailure{std::move(failure), {}};
  }
  refined += placeCount / perPixel;

  const auto count = static_cast<std::uint32_t>(perPixel);
  forEachColumn([&](std::int32_t x) {
    for (std::int32_t r = 0; r < rows.count; ++r) {
      Colour bgr = colourAt(x, rows.first + r);
      const std::int64_t first = firstPlace[static_cast<std::size_t>(x - 1) * rows.count + r];
      if (first >= 0) {
        std::uint32_t light[3] = {0, 0, 0};
        for (std::uint32_t k = 0; k < count; ++k) {
          const PixelPlace place = places[static_cast<std::size_t>(first) + k];
          Colour sample;
          if (auto why =
                  SubPixelColour(p.subColouring, std::int64_t{place.x} + place.y,
                                 values[static_cast<std::size_t>(first) + k], sample.data())) {
            return fail(std::move(*why));
          }
          for (int channel = 0; channel < 3; ++channel) {
            light[channel] += LinearLight(sample[channel]);
          }
        }
        for (int channel = 0; channel < 3; ++channel) {
          bgr[channel] = StoredValue(RoundedMean(light[channel], count));
        }
      }
      const std::int32_t fileRow = layout.topFirst ? rows.count - 1 - r : r;
      std::uint8_t* pixel = out.data() + static_cast<std::size_t>(fileRow) * layout.rowBytes +
                            3 * static_cast<std::size_t>(x - 1);
      layout.Put(pixel, bgr.data());
    }
  });
  if (colourFailure) {
    return AdaptiveFailure{std::nullopt, std::move(*colourFailure)};
  }
  return std::nullopt;
}

}  // namespace mengenschau
