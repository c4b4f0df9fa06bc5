// SPDX-License-Identifier: GPL-3.0-or-later
#include <algorithm>
#include <array>
#include <atomic>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <optional>
#include <span>
#include <string>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "bitmap_layout.h"
#include "mengenschau/picture_file/picture_file.h"
#include "pixel_colours.h"

namespace mengenschau {
namespace {

// The grids hold columns contiguously while the file wants rows, so the rows are built a few
// at a time: each column is then read in short contiguous runs instead of one cell per row,
// which keeps the cache and the TLB useful on large pictures.
constexpr std::int32_t kRowsPerBlock = 64;

// Pixels per thread below which another thread would cost more than it saves.
constexpr std::int64_t kPixelsPerThread = 1 << 17;

// The rows firstRow.. of one block into `rows`, their padding zeros. Returns why a pixel
// cannot be coloured, for the first such pixel in the order the rows are built.
template <class PutEscaped>
std::optional<std::string> WriteBlock(std::uint8_t* rows, std::size_t rowBytes,
                                      std::int32_t firstRow, const BandGrid& grid,
                                      const Bgr* setColours, const PutEscaped& putEscaped) {
  const std::int32_t count = std::min(kRowsPerBlock, grid.height() - firstRow + 1);
  const std::size_t pixelBytes = 3 * static_cast<std::size_t>(grid.width());
  for (std::int32_t row = 0; row < count; ++row) {
    std::memset(rows + static_cast<std::size_t>(row) * rowBytes + pixelBytes, 0,
                rowBytes - pixelBytes);
  }
  for (std::int32_t x = 1; x <= grid.width(); ++x) {
    const std::int32_t* bands = grid.column(x).data() + (firstRow - 1);
    std::uint8_t* pixel = rows + 3 * static_cast<std::size_t>(x - 1);
    for (std::int32_t row = 0; row < count; ++row, pixel += rowBytes) {
      const std::int32_t y = firstRow + row;
      const std::int32_t band = bands[row];
      if (band > 0) {
        if (auto failure = putEscaped(pixel, x, y, band)) {
          return failure;
        }
      } else if (band == 0) {
        std::memcpy(pixel, setColours[x + y].data(), 3);
      } else {
        return NegativeBand(band, x, y);
      }
    }
  }
  return std::nullopt;
}

// Appends the rows of `grid`, bottom row first. `putEscaped(pixel, x, y, band)` colours an
// escaped point or returns why it cannot. The blocks of rows are spread over the threads; the
// failure reported is that of the first failing pixel in the order of one thread. On failure
// `out` is left as it was.
template <class PutEscaped>
std::optional<std::string> WriteRows(PictureBytes& out, const BandGrid& grid,
                                     const PixelColours& colours, PutEscaped putEscaped) {
  const std::int32_t width = grid.width();
  const std::int32_t height = grid.height();
  if (auto failure = CheckBitmapSize(width, height)) {
    return failure;
  }
  const std::size_t rowBytes = static_cast<std::size_t>(RowBytes(width));
  const std::size_t start = out.size();
  // Left unset: the threads write every byte, padding included.
  out.resize(start + PixelDataBytes(RowBytes(width), height));
  const Bgr* setColours = colours.SetColoursByDiagonal();
  const std::int32_t blocks = (height + kRowsPerBlock - 1) / kRowsPerBlock;

  std::vector<std::optional<std::string>> failures(static_cast<std::size_t>(blocks));
  std::atomic<std::int32_t> next{0};
  std::atomic<std::int32_t> firstFailed{blocks};  // no block after a failed one is needed
  auto work = [&] {
    for (std::int32_t block = next.fetch_add(1, std::memory_order_relaxed);
         block < firstFailed.load(std::memory_order_relaxed);
         block = next.fetch_add(1, std::memory_order_relaxed)) {
      const std::int32_t firstRow = 1 + block * kRowsPerBlock;
      std::uint8_t* rows = out.data() + start + static_cast<std::size_t>(firstRow - 1) * rowBytes;
      auto& failure = failures[static_cast<std::size_t>(block)];
      failure = WriteBlock(rows, rowBytes, firstRow, grid, setColours, putEscaped);
      if (failure) {
        std::int32_t seen = firstFailed.load(std::memory_order_relaxed);
        while (block < seen && !firstFailed.compare_exchange_weak(seen, block)) {
        }
        return;
      }
    }
  };
  const std::int64_t pixels = std::int64_t{width} * height;
  const auto threads = static_cast<std::int32_t>(
      std::min<std::int64_t>({std::max(1u, std::thread::hardware_concurrency()), blocks,
                              std::max<std::int64_t>(1, pixels / kPixelsPerThread)}));
  {
    std::vector<std::jthread> helpers;
    try {
      for (std::int32_t k = 1; k < threads; ++k) {
        helpers.emplace_back(work);
      }
    } catch (const std::system_error&) {
      // Fewer threads give the same bytes, only later.
    }
    work();
  }  // joins the helpers
  for (auto& failure : failures) {
    if (failure) {
      out.resize(start);
      return std::move(failure);
    }
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::string> WritePlainPixels(PictureBytes& out, const BandGrid& grid,
                                            const PictureColouring& colouring) {
  const PixelColours colours(colouring, grid.width(), grid.height());
  if (colours.failure()) {
    return colours.failure();
  }
  return WriteRows(out, grid, colours,
                   [&colours](std::uint8_t* pixel, std::int32_t, std::int32_t,
                              std::int32_t band) -> std::optional<std::string> {
                     colours.PutBand(pixel, band);
                     return std::nullopt;
                   });
}

std::optional<std::string> WriteSmoothPixels(PictureBytes& out, const BandGrid& grid,
                                             const ColourGrids& channels,
                                             const PictureColouring& colouring) {
  // A plain render may have replaced the band grid since the colour grids were computed.
  if (!channels.covers(grid.width(), grid.height())) {
    return "Die Farbraster passen nicht zum Bild";
  }
  const PixelColours colours(colouring, grid.width(), grid.height());
  if (colours.failure()) {
    return colours.failure();
  }
  return WriteRows(out, grid, colours,
                   [&channels](std::uint8_t* pixel, std::int32_t x, std::int32_t y,
                               std::int32_t) -> std::optional<std::string> {
                     const double values[3] = {channels.blue.at(x, y), channels.green.at(x, y),
                                               channels.red.at(x, y)};
                     for (int channel = 0; channel < 3; ++channel) {
                       const double rounded = RoundedColour(values[channel]);
                       if (!(rounded >= 0.0 && rounded <= 255.0)) {  // also catches NaN
                         return ColourValueOutOfRange(rounded);
                       }
                       pixel[channel] = static_cast<std::uint8_t>(rounded);
                     }
                     return std::nullopt;
                   });
}

}  // namespace mengenschau
