// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <span>
#include <stop_token>
#include <type_traits>
#include <vector>

#include "mengenschau/engine/deep_complex.h"
#include "mengenschau/engine/double_double.h"
#include "mengenschau/engine/render_parameters.h"

namespace mengenschau {

// The relative size of the dropped non-linear terms against the linear one that a merged step
// tolerates. Longer steps leave more pixels to the bound's doubts, which are iterated again with
// shorter ones (kRetryStepShares): measured on the published 10⁻⁵⁰ view at 200 × 200 (deep_bench
// PublishedE50Tolerance, processor time), 2⁻³⁰ then 2⁻⁴⁸ took 0,65 of the time of 2⁻⁴⁰ alone,
// 2⁻²⁶ to 2⁻³² with 2⁻⁴⁴ to 2⁻⁴⁸ within 10 % of that; 2⁻²⁴ alone leaves a quarter of the pixels
// undecided.
inline constexpr double kApproximationTolerance = 0x1p-30;

// The shares of the linear term a merged step may drop when a pixel the first pass could not
// decide is iterated again, in turn (0: none).
inline constexpr std::array<double, 2> kRetryStepShares{0x1p-48, 0.0};

// The unit roundoff of double, 2⁻⁵³.
inline constexpr double kUnitRoundoff = 0x1p-53;

// l iterations of the perturbation merged into one linear map, δ ↦ a·δ + b·δc, valid while
// |δ|² < radiusSquared at its start. For a pixel whose δ lies within 1.5 times the radius, the
// map's value differs from the exact l iterations by at most droppedDelta·|δ|² +
// 2·droppedMixed·|δ|·|δc| + droppedDeltaC·|δc|² (the dropped terms, carried through the linear
// steps after them; see Merge), times 1 + 8·tolerance·l for what the dropped terms do to the
// steps after them, plus the rounding of a and b. magnitudeB bounds |b| by the magnitudes of its
// terms; magnitudeA is Magnitude(a).
template <class T>
struct LinearStep {
  DeepComplex<T> a;
  DeepComplex<T> b;
  T radiusSquared{};
  T magnitudeB{};
  T droppedDelta{};
  T droppedMixed{};
  T droppedDeltaC{};
  // |a|, once for every pixel that takes the step.
  T magnitudeA{};
};

// A merged step's a and b to about 106 bits.
struct PreciseCoefficients {
  DoubleDoubleComplex a;
  DoubleDoubleComplex b;
};

// The merged steps of one reference orbit Z₀..Z_K: level k (from 1) holds the steps of 2^k
// iterations that start at multiples of 2^k. A single step of z^d at m is δ ↦ d·Z_m^(d−1)·δ
// (+ δc in Mandelbrot mode), valid while the dropped terms stay below the tolerance times the
// linear one: |δ| < tolerance · 2|Z_m| / (d − 1). A step is never valid where |Z_m| exceeds half
// the bail-out radius, so a merged step never skips an escape test that could succeed. Memory:
// about one step (eight numbers) an iteration, and with the orbit's low parts the double-double
// coefficients of the steps of 16 iterations and more (an eighth of eight numbers an iteration).
template <class T>
class ApproximationTable {
 public:
  ApproximationTable() = default;
  // `deltaCMaximum`: the largest |δc| of the picture (0 for Julia sets, which have no δc term).
  // A stop request leaves the table empty and stopped().
  ApproximationTable(std::span<const Complex> orbit, std::int32_t degree, bool juliaMode,
                     T deltaCMaximum, float escapeRadius,
                     double tolerance = kApproximationTolerance, const std::stop_token& stop = {},
                     std::span<const Complex> low = {});

  // The longest step from m that is valid for |δ|² = `deltaNorm`, runs at most `most` iterations
  // and that `accept(step)` takes; nullptr when there is none. A longer step from m never has a
  // larger radius than a shorter one (Merge), so the search stops at the first that is too short.
  template <class Accept>
  [[gnu::always_inline]] const LinearStep<T>* Find(std::int32_t m, const T& deltaNorm,
                                                   std::int32_t most, std::int32_t& length,
                                                   const Accept& accept) const {
    const int top = std::min(
        m == 0 ? static_cast<int>(levels_.size()) : std::countr_zero(static_cast<std::uint32_t>(m)),
        static_cast<int>(levels_.size()));
    const LinearStep<T>* found = nullptr;
    for (int k = 1; k <= top; ++k) {
      const std::int32_t l = std::int32_t{1} << k;
      if (l > most) {
        break;
      }
      const auto& level = levels_[static_cast<std::size_t>(k - 1)];
      const auto j = static_cast<std::size_t>(m >> k);
      if (j >= level.size() || !(deltaNorm < level[j].radiusSquared)) {
        break;
      }
      if (accept(level[j])) {
        length = l;
        found = &level[j];
      }
    }
    return found;
  }
  [[gnu::always_inline]] const LinearStep<T>* Find(std::int32_t m, const T& deltaNorm,
                                                   std::int32_t most, std::int32_t& length) const {
    return Find(m, deltaNorm, most, length, [](const LinearStep<T>&) { return true; });
  }

  // The longest step of at least 2^kFirstPreciseLevel iterations from m that is valid for
  // |δ|² = `deltaNorm`, runs at most `most` iterations and that `accept(step, length)` takes,
  // with its double-double coefficients; nullptr when there is none or the table is not precise.
  static constexpr int kFirstPreciseLevel = 4;
  template <class Accept>
  const LinearStep<T>* FindPrecise(std::int32_t m, const T& deltaNorm, std::int32_t most,
                                   std::int32_t& length, const PreciseCoefficients*& coefficients,
                                   const Accept& accept) const {
    int top =
        m == 0 ? static_cast<int>(levels_.size()) : std::countr_zero(static_cast<std::uint32_t>(m));
    top = std::min(top, static_cast<int>(preciseLevels_.size()));
    for (int k = top; k >= kFirstPreciseLevel; --k) {
      const std::int32_t l = std::int32_t{1} << k;
      if (l > most) {
        continue;
      }
      const auto& level = levels_[static_cast<std::size_t>(k - 1)];
      const auto j = static_cast<std::size_t>(m >> k);
      if (j < level.size() && deltaNorm < level[j].radiusSquared && accept(level[j], l)) {
        length = l;
        coefficients = &preciseLevels_[static_cast<std::size_t>(k - 1)][j];
        return &level[j];
      }
    }
    return nullptr;
  }

  // Whether any step from m may be valid for |δ|² = `deltaNorm`: steps start only at even m
  // (and 0), and every step from m has a radius no larger than the one of two iterations. Cheap
  // enough for every iteration, where Find is not; only the double table answers, others say yes.
  // m must lie on the table's orbit.
  bool MayStepFrom(std::int32_t m, const T& deltaNorm) const {
    if constexpr (std::is_same_v<T, double>) {
      const auto j = static_cast<std::size_t>(m >> 1);
      return (m & 1) == 0 && deltaNorm < pairRadii_[j];
    } else {
      return true;
    }
  }

  std::size_t StepCount() const;
  bool stopped() const { return stopped_; }
  double tolerance() const { return tolerance_; }
  // Whether a and b were merged from the orbit's low parts in double-double: off by about a
  // unit each, not by a unit for each level.
  bool precise() const { return precise_; }

 private:
  std::vector<std::vector<LinearStep<T>>> levels_;
  std::vector<std::vector<PreciseCoefficients>> preciseLevels_;  // empty below the first
  // The first level's radiusSquared alone, a few times denser in the cache than the steps; a
  // radius of 0 beyond them, up to the end of the orbit, so that no index needs checking.
  std::vector<T> pairRadii_;
  bool stopped_ = false;
  double tolerance_ = kApproximationTolerance;
  bool precise_ = false;
};

extern template class ApproximationTable<double>;
extern template class ApproximationTable<ExtendedNumber>;

}  // namespace mengenschau
