// SPDX-License-Identifier: GPL-3.0-or-later
#include "mengenschau/engine/neighbour_steps.h"

#include <algorithm>
#include <cmath>

namespace mengenschau {
namespace {

// Steps counted in a table of their own: most pictures have no others.
constexpr std::size_t kSmallSteps = 4096;

}  // namespace

NeighbourSteps::NeighbourSteps(std::int32_t n) : n_(n), small_(kSmallSteps, 0) {}

void NeighbourSteps::AddPair(float a, float b) {
  const auto limit = static_cast<float>(n_);
  if (!(a <= limit && b <= limit)) {
    return;
  }
  const double step =
      std::fabs(std::floor(static_cast<double>(a)) - std::floor(static_cast<double>(b)));
  if (step < static_cast<double>(kSmallSteps)) {
    ++small_[static_cast<std::size_t>(step)];
  } else {
    ++large_[step];
  }
  ++total_;
}

void NeighbourSteps::AddColumns(std::span<const float> values, std::int32_t height) {
  if (height < 2) {
    return;
  }
  const auto rows = static_cast<std::size_t>(height);
  for (std::size_t first = 0; first + rows <= values.size(); first += rows) {
    for (std::size_t k = first; k + 1 < first + rows; ++k) {
      AddPair(values[k], values[k + 1]);
    }
  }
}

ColourScale NeighbourSteps::Chosen(ColourScale scale) const {
  scale.transfer = ColourTransfer::Linear;
  scale.density = 1.0;
  if (total_ == 0) {
    return scale;
  }
  // The step at index total / 2 of them all sorted, as nth_element finds it.
  std::int64_t before = total_ / 2;
  double middle = 0.0;
  bool found = false;
  for (std::size_t step = 0; step < small_.size() && !found; ++step) {
    if (before < small_[step]) {
      middle = static_cast<double>(step);
      found = true;
    } else {
      before -= small_[step];
    }
  }
  for (auto it = large_.begin(); it != large_.end() && !found; ++it) {
    if (before < it->second) {
      middle = it->first;
      found = true;
    } else {
      before -= it->second;
    }
  }
  if (middle > 0.0) {
    scale.density = std::clamp(kAutomaticNeighbourStep / middle, kSmallestColourDensity, 1.0);
  }
  return scale;
}

}  // namespace mengenschau
