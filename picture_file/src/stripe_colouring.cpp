// SPDX-License-Identifier: GPL-3.0-or-later
#include "stripe_colouring.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <mutex>

#include "mengenschau/engine/render_pass.h"
#include "mengenschau/picture_file/linear_light.h"
#include "parallel_items.h"

namespace mengenschau {
namespace {

// Output columns per work item: enough to make an item worth handing out, few enough to spread
// a narrow picture.
constexpr std::int32_t kColumnsPerItem = 16;

}  // namespace

std::optional<std::string> SubPixelColour(const SubPixelColouring& c, std::int64_t diagonal,
                                          float value, std::uint8_t* bgr) {
  if (!c.smooth) {
    const std::int32_t band = BandOf(c.n, value);
    if (band > 0) {
      c.colours->PutBand(bgr, band);
    } else {
      std::memcpy(bgr, c.colours->SetColoursByDiagonal()[diagonal].data(), 3);
    }
    return std::nullopt;
  }
  const BandFraction split = SplitEscapeValue(c.n, value);
  if (split.band == 0) {
    std::memcpy(bgr, c.colours->SetColoursByDiagonal()[diagonal].data(), 3);
    return std::nullopt;
  }
  if (c.paletteLength < 1) {
    bgr[0] = bgr[1] = bgr[2] = 0;  // what the smooth render stores for tables it cannot blend
    return std::nullopt;
  }
  // The full export gathers its ranges from every value it colours, so each value lies within
  // its band's range and the clamp changes nothing. An adaptive export gathers them from its
  // one samples only: a refined sub-pixel may lie beyond its band's range, which would blend
  // past the palette's entries, or in a band no sample reached, whose range is empty. It takes
  // the nearer end of the range, and weight 0 in an empty band, as in a band of one value.
  const BandRange& range = (*c.ranges)[static_cast<std::size_t>(split.band)];
  const float w = range.minimum <= range.maximum
                      ? BlendWeight(std::clamp(split.fraction, range.minimum, range.maximum), range)
                      : 0.0f;
  const auto k = static_cast<std::size_t>(
      SmoothPaletteIndex(split.band, c.paletteLength, c.juliaMode, c.palette->PaletteOffset));
  const double values[3] = {BlendEntries(c.palette->blue, k, w),
                            BlendEntries(c.palette->green, k, w),
                            BlendEntries(c.palette->red, k, w)};
  for (int channel = 0; channel < 3; ++channel) {
    const double rounded = std::nearbyint(values[channel]);
    if (!(rounded >= 0.0 && rounded <= 255.0)) {
      return ColourValueOutOfRange(rounded);
    }
    bgr[channel] = static_cast<std::uint8_t>(rounded);
  }
  return std::nullopt;
}

std::optional<std::string> ColourStripe(const Grid<float>& values, RowSpan rows, std::int32_t s,
                                        const SubPixelColouring& colouring, const RowLayout& layout,
                                        std::span<std::uint8_t> out, std::int32_t threads) {
  const std::int32_t width = values.width() / s;
  const std::int64_t items = (width + kColumnsPerItem - 1) / kColumnsPerItem;
  const auto count = static_cast<std::uint32_t>(s) * static_cast<std::uint32_t>(s);
  // The sub-rows of this stripe start at sub-picture row s·(rows.first − 1) + 1.
  const std::int64_t firstSubRow = std::int64_t{s} * (rows.first - 1) + 1;
  std::mutex mutex;  // guards failure
  std::optional<std::string> failure;
  std::atomic<bool> failed{false};

  ForEachItem(items, ItemWorkers(threads, items), [&](std::int32_t, std::int64_t item) {
    if (failed.load(std::memory_order_relaxed)) {
      return;
    }
    const std::int32_t firstColumn = static_cast<std::int32_t>(item) * kColumnsPerItem + 1;
    const std::int32_t lastColumn = std::min(firstColumn + kColumnsPerItem - 1, width);
    for (std::int32_t x = firstColumn; x <= lastColumn; ++x) {
      for (std::int32_t r = 0; r < rows.count; ++r) {
        const std::int32_t fileRow = layout.topFirst ? rows.count - 1 - r : r;
        std::uint8_t* pixel = out.data() + static_cast<std::size_t>(fileRow) * layout.rowBytes +
                              3 * static_cast<std::size_t>(x - 1);
        std::uint32_t light[3] = {0, 0, 0};
        std::uint8_t bgr[3];
        if (count > 1 && !colouring.smooth) {
          // The own colouring's light by the band, from the table: the same sums, and no
          // sub-pixel's bytes.
          const Bgr* setColours = colouring.colours->SetColoursByDiagonal();
          for (std::int32_t i = 0; i < s; ++i) {
            const std::int32_t subX = s * (x - 1) + 1 + i;
            const float* column = values.column(subX).data() + static_cast<std::size_t>(s) * r;
            for (std::int32_t j = 0; j < s; ++j) {
              const std::int32_t band = BandOf(colouring.n, column[j]);
              if (band > 0) {
                const std::array<std::uint32_t, 3>& own = colouring.colours->BandLight(band);
                light[0] += own[0];
                light[1] += own[1];
                light[2] += own[2];
              } else {
                const Bgr& set = setColours[subX + firstSubRow + std::int64_t{s} * r + j];
                for (int channel = 0; channel < 3; ++channel) {
                  light[channel] += LinearLight(set[channel]);
                }
              }
            }
          }
        } else {
          for (std::int32_t i = 0; i < s; ++i) {
            const std::int32_t subX = s * (x - 1) + 1 + i;
            const float* column = values.column(subX).data() + static_cast<std::size_t>(s) * r;
            for (std::int32_t j = 0; j < s; ++j) {
              const std::int64_t subY = firstSubRow + std::int64_t{s} * r + j;
              if (auto why = SubPixelColour(colouring, subX + subY, column[j], bgr)) {
                const std::lock_guard lock(mutex);
                failure = std::move(why);
                failed.store(true, std::memory_order_relaxed);
                return;
              }
              if (count > 1) {
                for (int channel = 0; channel < 3; ++channel) {
                  light[channel] += LinearLight(bgr[channel]);
                }
              }
            }
          }
        }
        if (count > 1) {
          for (int channel = 0; channel < 3; ++channel) {
            bgr[channel] = StoredValue(RoundedMean(light[channel], count));
          }
        }
        layout.Put(pixel, bgr);
      }
    }
  });
  return failure;
}

void BandRangeCollector::Add(const Grid<float>& values) {
  const std::int32_t width = values.width();
  const std::int64_t items = (width + kColumnsPerItem - 1) / kColumnsPerItem;
  const std::int32_t workers = ItemWorkers(threads_, items);
  if (mine_.size() < static_cast<std::size_t>(workers)) {
    mine_.resize(static_cast<std::size_t>(workers));
  }
  const auto bands = static_cast<std::size_t>(n_) + 2;
  ForEachItem(items, workers, [&](std::int32_t worker, std::int64_t item) {
    auto& own = mine_[static_cast<std::size_t>(worker)];
    if (!own) {
      own = std::make_unique<std::vector<BandRange>>(bands);
    }
    const std::int32_t firstColumn = static_cast<std::int32_t>(item) * kColumnsPerItem + 1;
    const std::int32_t lastColumn = std::min(firstColumn + kColumnsPerItem - 1, width);
    for (std::int32_t x = firstColumn; x <= lastColumn; ++x) {
      for (const float value : values.column(x)) {
        const BandFraction split = SplitEscapeValue(n_, value);
        (*own)[static_cast<std::size_t>(split.band)].Add(split.fraction);
      }
    }
  });
}

std::vector<BandRange> BandRangeCollector::Merged() const {
  std::vector<BandRange> ranges(static_cast<std::size_t>(n_) + 2);
  for (const auto& own : mine_) {
    if (!own) {
      continue;
    }
    for (std::size_t b = 0; b < ranges.size(); ++b) {
      ranges[b].minimum = std::min(ranges[b].minimum, (*own)[b].minimum);
      ranges[b].maximum = std::max(ranges[b].maximum, (*own)[b].maximum);
    }
  }
  return ranges;
}

}  // namespace mengenschau
