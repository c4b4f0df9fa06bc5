// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "mengenschau/picture_file/picture_file.h"

namespace mengenschau {

using Bgr = std::array<std::uint8_t, 3>;

// The palette and set colours of one picture, checked once, in the form the pixel loops want.
class PixelColours {
 public:
  PixelColours(const PictureColouring& colouring, std::int32_t width, std::int32_t height);

  // When set, the colouring cannot be used and nothing else here is valid.
  const std::optional<std::string>& failure() const { return failure_; }

  // The colours of the points of the set, indexed by x + y.
  const Bgr* SetColoursByDiagonal() const { return setColours_.data(); }

  // Every colour the plain colouring can give a pixel, sorted, when there are at most 256.
  std::optional<std::vector<std::uint32_t>> FewColours() const;

  // Plain colouring of an escaped point: entry ((band + s) mod U) + 1.
  void PutBand(std::uint8_t* pixel, std::int32_t band) const {
    std::memcpy(pixel, bandColours_[Remainder(static_cast<std::uint32_t>(band))].data(), 3);
  }
  // The linear light (LinearLight) of each channel of the colour PutBand gives `band`, for the
  // means of the export, which would otherwise look up three bytes' light per sub-pixel.
  const std::array<std::uint32_t, 3>& BandLight(std::int32_t band) const {
    return bandLights_[Remainder(static_cast<std::uint32_t>(band))];
  }

 private:
  static std::optional<std::string> Check(const PictureColouring& colouring);

  std::span<const std::uint8_t> blue_;
  std::span<const std::uint8_t> green_;
  std::span<const std::uint8_t> red_;
  // band mod U by a multiplication instead of a division (exact for every 32-bit band and U,
  // after Lemire, Kaser and Kurz, "Faster remainder by direct computation").
  std::uint32_t Remainder(std::uint32_t band) const {
    const std::uint64_t fraction = reciprocal_ * band;
    return static_cast<std::uint32_t>((static_cast<unsigned __int128>(fraction) * length_) >> 64);
  }

  std::uint32_t length_ = 0;  // U, the highest index of the tables
  std::uint64_t reciprocal_ = 0;
  // The colour of an escaped point by its band mod U, with the shift already applied.
  std::vector<Bgr> bandColours_;
  std::vector<std::array<std::uint32_t, 3>> bandLights_;  // by band mod U, as bandColours_
  // Indexed by x + y. With the palette pattern a point's colour depends on x + y only, so a
  // table of the diagonals saves the rounding per pixel; without it all entries are the same.
  std::vector<Bgr> setColours_;
  std::optional<std::string> failure_;
};

// Why a smooth colour value, rounded to a whole number, cannot be stored as a byte.
std::string ColourValueOutOfRange(double value);

// Why pixel (x, y) with a negative band cannot be coloured.
std::string NegativeBand(std::int32_t band, std::int32_t x, std::int32_t y);

// nearbyint, without a library call, for the values that a colour can hold: adding 1.5 · 2^52
// leaves no bits below the units, so the sum is rounded to an integer in the current rounding
// mode as nearbyint rounds, and taking the constant off again is exact. Other values (NaN, the
// negative, the huge) go to nearbyint itself.
inline double RoundedColour(double value) {
  if (value >= 0.0 && value <= 256.0) {
    constexpr double kShift = 0x1.8p52;
    return (value + kShift) - kShift;
  }
  return std::nearbyint(value);
}

}  // namespace mengenschau
