// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "mengenschau/engine/grid.h"
#include "mengenschau/engine/render_rows.h"
#include "mengenschau/engine/smooth_colouring.h"
#include "pixel_colours.h"

namespace mengenschau {

// How a file wants its rows: bytes per row (with any padding, left as it is in the buffer),
// the channel order, and whether a stripe's rows go from its top row down.
struct RowLayout {
  std::size_t rowBytes = 0;
  bool redFirst = false;  // red, green, blue (PNG) instead of blue, green, red (BMP)
  bool topFirst = false;

  // A pixel's colour, given blue first, in the file's channel order.
  void Put(std::uint8_t* pixel, const std::uint8_t* bgr) const {
    if (redFirst) {
      pixel[0] = bgr[2];
      pixel[1] = bgr[1];
      pixel[2] = bgr[0];
    } else {
      std::memcpy(pixel, bgr, 3);
    }
  }
};

// What gives a sub-pixel its colour: the pixel of the (s·W) × (s·H) picture at the same place,
// coloured as the picture file writer colours it.
struct SubPixelColouring {
  const PixelColours* colours = nullptr;  // made for the sub-picture's size
  std::int32_t n = 0;
  bool smooth = false;
  // The smooth colouring's only: each band's range over the whole sub-picture, and the blend.
  const std::vector<BandRange>* ranges = nullptr;
  const SmoothPalette* palette = nullptr;
  std::int32_t paletteLength = 0;  // U, or 0 for tables that cannot be blended
  bool juliaMode = false;
};

// The colour of the pixel with escape value `value` on diagonal x + y of the picture the
// colouring is made for, blue first; why it cannot be stored, or nothing. Every pixel of an
// export of the program's own colourings, full or adaptive, is coloured here; a colour scale
// is the render's own (scaled_export.h).
std::optional<std::string> SubPixelColour(const SubPixelColouring& c, std::int64_t diagonal,
                                          float value, std::uint8_t* bgr);

// Colours output rows `rows` (of the W × H picture) into `out`, rows.count rows of
// layout.rowBytes: each output pixel the mean in linear light of its s × s sub-pixels, whose
// escape values `values` holds for sub-rows s·(rows.first − 1) + 1 onwards. Output columns are
// spread over `threads`. Returns why a colour cannot be stored, or nothing.
std::optional<std::string> ColourStripe(const Grid<float>& values, RowSpan rows, std::int32_t s,
                                        const SubPixelColouring& colouring, const RowLayout& layout,
                                        std::span<std::uint8_t> out, std::int32_t threads);

// The band ranges of a whole (sub-)picture, gathered a stripe at a time. Each thread keeps
// ranges of its own for the whole picture, merged at the end: a minimum and a maximum do not
// depend on the order the pixels came in.
class BandRangeCollector {
 public:
  BandRangeCollector(std::int32_t n, std::int32_t threads) : n_(n), threads_(threads) {}

  // Adds every pixel of `values` to the range of its band (bands 0..n + 1).
  void Add(const Grid<float>& values);
  std::vector<BandRange> Merged() const;

 private:
  std::int32_t n_;
  std::int32_t threads_;
  std::vector<std::unique_ptr<std::vector<BandRange>>> mine_;
};

}  // namespace mengenschau
