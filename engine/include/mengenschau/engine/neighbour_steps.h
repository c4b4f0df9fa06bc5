// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <map>
#include <span>
#include <vector>

#include "mengenschau/engine/colour_scale.h"

namespace mengenschau {

// The steps |⌊a⌋ − ⌊b⌋| between escape values a and b of two escaped pixels next to each other
// in a column, which "automatisch" takes the median of (AutomaticScale), gathered in any order
// and a stripe of rows at a time. Each step is a whole number, so a count per step gives the
// median exactly as sorting every step would, in memory bounded by the distinct steps (at most
// n + 1) instead of by the pixels.
class NeighbourSteps {
 public:
  // n: the render's iterations; a value beyond n is a point of the set.
  explicit NeighbourSteps(std::int32_t n);

  // The pairs within the columns of `values`: column after column of `height` values each.
  void AddColumns(std::span<const float> values, std::int32_t height);
  // The pair of two values, one above the other.
  void AddPair(float a, float b);

  // `scale` with the linear transfer and the density "automatisch" chooses for these steps.
  ColourScale Chosen(ColourScale scale) const;

 private:
  std::int32_t n_;
  std::int64_t total_ = 0;
  std::vector<std::int64_t> small_;       // the count of each step below its size
  std::map<double, std::int64_t> large_;  // the others, sorted
};

}  // namespace mengenschau
