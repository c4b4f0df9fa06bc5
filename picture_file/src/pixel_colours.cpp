// SPDX-License-Identifier: GPL-3.0-or-later
#include "pixel_colours.h"

#include "colour_index.h"

#include <charconv>

#include <cmath>
#include "mengenschau/picture_file/linear_light.h"

namespace mengenschau {

PixelColours::PixelColours(const PictureColouring& colouring, std::int32_t width,
                           std::int32_t height) {
  failure_ = Check(colouring);
  if (failure_) {
    return;
  }
  blue_ = colouring.blue;
  green_ = colouring.green;
  red_ = colouring.red;
  length_ = static_cast<std::uint32_t>(blue_.size() - 1);
  const std::int64_t palette = length_;
  // The product is exact; only the division is done in double.
  const auto shift = static_cast<std::int64_t>(
      std::floor(static_cast<double>(colouring.PaletteOffset * palette) / 100.0));
  reciprocal_ = std::numeric_limits<std::uint64_t>::max() / length_ + 1;
  bandColours_.resize(length_);
  for (std::uint32_t residue = 0; residue < length_; ++residue) {
    const auto index = static_cast<std::size_t>((residue + shift) % palette + 1);
    bandColours_[residue] = Bgr{blue_[index], green_[index], red_[index]};
  }
  bandLights_.resize(length_);
  for (std::uint32_t residue = 0; residue < length_; ++residue) {
    const Bgr& colour = bandColours_[residue];
    bandLights_[residue] = {LinearLight(colour[0]), LinearLight(colour[1]), LinearLight(colour[2])};
  }

  const std::size_t diagonals = static_cast<std::size_t>(width) + height + 1;
  if (!colouring.PaintSetWithPalette) {
    const BgrColour& c = colouring.SetColour;
    setColours_.assign(diagonals,
                       Bgr{static_cast<std::uint8_t>(c.blue), static_cast<std::uint8_t>(c.green),
                           static_cast<std::uint8_t>(c.red)});
    return;
  }
  setColours_.resize(diagonals);
  for (std::int64_t sum = 2; sum < static_cast<std::int64_t>(diagonals); ++sum) {
    const double r =
        std::nearbyint(static_cast<double>(shift) + static_cast<double>(sum * palette) / 50.0);
    const auto index = static_cast<std::size_t>(static_cast<std::int64_t>(r) % palette + 1);
    setColours_[sum] = Bgr{blue_[index], green_[index], red_[index]};
  }
}

std::optional<std::vector<std::uint32_t>> PixelColours::FewColours() const {
  ColourIndex index;
  for (const Bgr& colour : bandColours_) {
    if (!index.Add(PackedBgr(colour.data()))) {
      return std::nullopt;
    }
  }
  // x + y is at least 2.
  for (std::size_t sum = 2; sum < setColours_.size(); ++sum) {
    if (!index.Add(PackedBgr(setColours_[sum].data()))) {
      return std::nullopt;
    }
  }
  return index.Sorted();
}

std::optional<std::string> PixelColours::Check(const PictureColouring& colouring) {
  if (colouring.blue.empty() || colouring.green.empty() || colouring.red.empty()) {
    return "Die Farbpalette ist leer";
  }
  if (colouring.green.size() != colouring.blue.size() ||
      colouring.red.size() != colouring.blue.size()) {
    return "Die Farbtabellen der Palette sind unterschiedlich lang";
  }
  if (colouring.blue.size() < 2) {
    return "Die Farbpalette hat nur einen Eintrag";
  }
  // Palette indices are 32-bit counts like every other count of the program.
  if (colouring.blue.size() - 1 > std::numeric_limits<std::int32_t>::max()) {
    return "Die Farbpalette ist zu lang";
  }
  if (colouring.PaletteOffset < 0 || colouring.PaletteOffset > 100) {
    return "Die Farbverschiebung " + std::to_string(colouring.PaletteOffset) +
           " liegt außerhalb von 0 bis 100";
  }
  if (!colouring.PaintSetWithPalette) {
    for (const std::int32_t value :
         {colouring.SetColour.blue, colouring.SetColour.green, colouring.SetColour.red}) {
      if (value < 0 || value > 255) {
        return "Farbwert " + std::to_string(value) + " liegt außerhalb von 0 bis 255";
      }
    }
  }
  return std::nullopt;
}

std::string NegativeBand(std::int32_t band, std::int32_t x, std::int32_t y) {
  return "Der Rasterwert " + std::to_string(band) + " bei (" + std::to_string(x) + ", " +
         std::to_string(y) + ") ist negativ";
}

std::string ColourValueOutOfRange(double value) {
  if (std::isnan(value)) {
    return "Ein Farbwert ist keine Zahl";
  }
  char text[32];
  const auto end = std::to_chars(text, text + sizeof text, value).ptr;
  return "Farbwert " + std::string(text, end) + " liegt außerhalb von 0 bis 255";
}

}  // namespace mengenschau
