// SPDX-License-Identifier: GPL-3.0-or-later
#include "column_work.h"

#include <bit>
#include <cfenv>
#include <cmath>

namespace mengenschau {

void ProgressReport::ColumnFinished(std::int32_t pixels) {
  if (control_.finishedPixels != nullptr) {
    control_.finishedPixels->fetch_add(pixels, std::memory_order_relaxed);
  }
}

void ProgressReport::Restart() {
  if (control_.finishedPixels != nullptr) {
    control_.finishedPixels->store(0, std::memory_order_relaxed);
  }
}

std::int32_t ThreadsFor(const RenderParameters& p, std::int32_t requested) {
  if (requested != 0) {
    return requested;
  }
  // The most the render can cost: every pixel running all n iterations, and a pixel's own
  // work, some 32 iterations' worth. 2^21 iterations take about half a millisecond on one
  // core, as long as starting the threads; an iteration of z^p costs about a hundred of z².
  const double iterations = static_cast<double>(p.ImageWidth) * p.ImageHeight *
                            (static_cast<double>(p.IterationLimit) + 32.0) *
                            (p.FormulaNumber == 4 ? 128.0 : 1.0);
  return iterations <= 0x1p21 ? 1 : 0;
}

void ColumnOrbitStarts(const RenderParameters& p, PixelSteps steps, std::int32_t x,
                       std::span<OrbitStart> starts) {
  const double re = PlaneCoordinate(x, steps.real, p.Region.realMin);
  for (std::int32_t y = 1; y <= static_cast<std::int32_t>(starts.size()); ++y) {
    const Complex pixel{re, PlaneCoordinate(y, steps.imag, p.Region.imagMin)};
    starts[y - 1] = p.JuliaMode ? OrbitStart{pixel, p.c} : OrbitStart{{0.0, 0.0}, pixel};
  }
}

std::vector<std::int32_t> MirroredRows(const RenderParameters& p, PixelSteps steps,
                                       std::int32_t formula) {
  const std::int32_t height = p.ImageHeight;
  // z^p goes through the library's powers and angles, which promise no such symmetry; only
  // rounding to nearest rounds a value and its negation alike.
  if (p.JuliaMode || formula == 4 || height < 2 || std::fegetround() != FE_TONEAREST ||
      !std::isfinite(steps.imag) || steps.imag == 0.0 || !std::isfinite(p.Region.imagMin)) {
    return {};
  }
  std::vector<std::int32_t> mirrored(static_cast<std::size_t>(height), -1);
  bool any = false;
  for (std::int32_t y = 2; y <= height; ++y) {
    const double imag = PlaneCoordinate(y, steps.imag, p.Region.imagMin);
    if (imag == 0.0) {
      continue;
    }
    // The row of −imag, were the coordinates exact; rounding may move it by one.
    const double estimate = std::nearbyint((-imag - p.Region.imagMin) / steps.imag);
    if (!(estimate >= 0.0 && estimate <= static_cast<double>(height))) {
      continue;
    }
    const auto guess = static_cast<std::int32_t>(estimate);
    for (std::int32_t other = guess - 1; other <= guess + 1; ++other) {
      if (other >= 1 && other < y &&
          std::bit_cast<std::uint64_t>(PlaneCoordinate(other, steps.imag, p.Region.imagMin)) ==
              std::bit_cast<std::uint64_t>(-imag) &&
          mirrored[static_cast<std::size_t>(other - 1)] < 0) {
        mirrored[static_cast<std::size_t>(y - 1)] = other - 1;
        any = true;
        break;
      }
    }
  }
  if (!any) {
    mirrored.clear();
  }
  return mirrored;
}

ColumnEscapes::ColumnEscapes(const RenderParameters& parameters, PixelSteps steps,
                             std::int32_t formula, const std::vector<std::int32_t>& mirrored)
    : parameters_(parameters), steps_(steps), formula_(formula), mirrored_(mirrored) {
  const auto height = static_cast<std::size_t>(parameters.ImageHeight);
  for (std::size_t row = 0; row < height; ++row) {
    if (mirrored.empty() || mirrored[row] < 0) {
      ownRows_.push_back(static_cast<std::int32_t>(row));
    }
  }
  starts_.resize(mirrored.empty() ? height : ownRows_.size());
  values_.resize(starts_.size());
}

void ColumnEscapes::Compute(std::int32_t x, std::span<float> out) {
  const RenderParameters& p = parameters_;
  if (mirrored_.empty()) {
    ColumnOrbitStarts(p, steps_, x, starts_);
    EscapeValues(starts_, p.IterationLimit, formula_, p.Exponent, out);
    return;
  }
  const double re = PlaneCoordinate(x, steps_.real, p.Region.realMin);
  for (std::size_t k = 0; k < ownRows_.size(); ++k) {
    starts_[k] = OrbitStart{{0.0, 0.0},
                            {re, PlaneCoordinate(ownRows_[k] + 1, steps_.imag, p.Region.imagMin)}};
  }
  EscapeValues(starts_, p.IterationLimit, formula_, p.Exponent, values_);
  for (std::size_t k = 0; k < ownRows_.size(); ++k) {
    out[static_cast<std::size_t>(ownRows_[k])] = values_[k];
  }
  // Each shared row's source is an earlier row with an orbit of its own.
  for (std::size_t row = 0; row < mirrored_.size(); ++row) {
    if (mirrored_[row] >= 0) {
      out[row] = out[static_cast<std::size_t>(mirrored_[row])];
    }
  }
}

}  // namespace mengenschau
