// SPDX-License-Identifier: GPL-3.0-or-later
#include "mengenschau/engine/bilinear_approximation.h"

#include <algorithm>
#include <type_traits>

#include "mengenschau/engine/double_double.h"
#include "mengenschau/engine/reference_orbit.h"

namespace mengenschau {
namespace {

// Steps merged between two looks at the stop token: well under a millisecond.
constexpr std::size_t kStopCheckInterval = 1 << 14;

template <class T>
T Maximum(const T& a, const T& b) {
  return a < b ? b : a;
}
template <class T>
T Minimum(const T& a, const T& b) {
  return b < a ? b : a;
}

template <class T>
LinearStep<T> SingleStep(const Complex& z, std::int32_t degree, bool juliaMode, float escapeRadius,
                         double tolerance) {
  // d·Z^(d−1)
  Complex power{1.0, 0.0};
  for (std::int32_t k = 1; k < degree; ++k) {
    power = {power.x * z.x - power.y * z.y, power.x * z.y + power.y * z.x};
  }
  LinearStep<T> step;
  step.a = {T(degree * power.x), T(degree * power.y)};
  step.b = {T(juliaMode ? 0.0 : 1.0), T(0.0)};
  const double modulus = std::sqrt(z.x * z.x + z.y * z.y);
  double radius = modulus > 0.5 * static_cast<double>(escapeRadius)
                      ? 0.0
                      : tolerance * 2.0 * modulus / static_cast<double>(degree - 1);
  if constexpr (std::is_same_v<T, ExtendedNumber>) {
    // Past the range of double a small Z is stepped at full range, one iteration at a time: its
    // double, its powers and its modulus may have underflowed.
    if (IsSmallReference(z)) {
      radius = 0.0;
    }
  }
  step.radiusSquared = T(radius) * T(radius);
  // The dropped terms of z^d at |δ| ≤ r = 2·radius: |δ|² times 1 for z², 3|Z| + r for z³ and
  // 6|Z|² + 4|Z|r + r² for z⁴.
  const double r = 2.0 * radius;
  step.magnitudeB = T(juliaMode ? 0.0 : 1.0);
  step.droppedDelta =
      T(degree == 2 ? 1.0
                    : (degree == 3 ? 3.0 * modulus + r
                                   : 6.0 * modulus * modulus + (4.0 * modulus + r) * r));
  step.droppedMixed = T(0.0);
  step.droppedDeltaC = T(0.0);
  return step;
}

// x, then y.
template <class T>
LinearStep<T> Merge(const LinearStep<T>& x, const LinearStep<T>& y, const T& deltaCMaximum) {
  LinearStep<T> step;
  step.a = y.a * x.a;
  step.b = y.a * x.b + y.b;
  const T ax = Magnitude(x.a);
  // Only the squares are kept; their roots differ from the radii by an ulp at most, far within
  // the 1.5 radii the dropped terms are bounded for.
  T radius = Sqrt(x.radiusSquared);
  if (T(0.0) < ax) {
    radius = Minimum(radius, (Sqrt(y.radiusSquared) - Magnitude(x.b) * deltaCMaximum) / ax);
  }
  radius = Maximum(T(0.0), radius);
  step.radiusSquared = radius * radius;
  // x's dropped terms are carried by y's |a|; y's are taken at y's start, whose |δ| is at most
  // |a_x|·|δ| + magnitudeB_x·|δc|.
  const T ay = Magnitude(y.a);
  const T axSquared = ax * ax;
  const T& bx = x.magnitudeB;
  step.magnitudeB = ay * bx + y.magnitudeB;
  step.droppedDelta = ay * x.droppedDelta + y.droppedDelta * axSquared;
  step.droppedMixed = ay * x.droppedMixed + y.droppedDelta * ax * bx + y.droppedMixed * ax;
  step.droppedDeltaC = ay * x.droppedDeltaC + y.droppedDelta * bx * bx +
                       T(2.0) * y.droppedMixed * bx + y.droppedDeltaC;
  return step;
}

PreciseCoefficients SinglePrecise(const Complex& high, const Complex& low, std::int32_t degree,
                                  bool juliaMode) {
  const DoubleDoubleComplex z{{high.x, low.x}, {high.y, low.y}};
  DoubleDoubleComplex power{{1.0, 0.0}, {0.0, 0.0}};
  for (std::int32_t k = 1; k < degree; ++k) {
    power = power * z;
  }
  return {static_cast<double>(degree) * power, {{juliaMode ? 0.0 : 1.0, 0.0}, {0.0, 0.0}}};
}

PreciseCoefficients MergePrecise(const PreciseCoefficients& x, const PreciseCoefficients& y) {
  return {y.a * x.a, y.a * x.b + y.b};
}

// The double-double coefficients of the entry j of level k, merged pairwise from its 2^k
// single steps.
struct PreciseTree {
  std::span<const Complex> orbit;
  std::span<const Complex> low;
  std::int32_t degree;
  bool juliaMode;

  PreciseCoefficients At(int k, std::size_t j) const {
    if (k == 0) {
      return SinglePrecise(orbit[j], low[j], degree, juliaMode);
    }
    return MergePrecise(At(k - 1, 2 * j), At(k - 1, 2 * j + 1));
  }
};

template <class T>
void RoundInto(const PreciseCoefficients& precise, LinearStep<T>& step) {
  const Complex a = Rounded(precise.a);
  const Complex b = Rounded(precise.b);
  step.a = {T(a.x), T(a.y)};
  step.b = {T(b.x), T(b.y)};
}

}  // namespace

template <class T>
ApproximationTable<T>::ApproximationTable(std::span<const Complex> orbit, std::int32_t degree,
                                          bool juliaMode, T deltaCMaximum, float escapeRadius,
                                          double tolerance, const std::stop_token& stop,
                                          std::span<const Complex> low)
    : tolerance_(tolerance), precise_(!low.empty() && low.size() == orbit.size()) {
  // Steps m → m + 1 exist for m < K.
  const std::size_t steps = orbit.empty() ? 0 : orbit.size() - 1;
  // With the orbit's low parts the coefficients are merged in double-double alongside and
  // rounded once, so that a long step's a and b are off by a unit, not by a unit a level.
  // Below the first kept level they are merged again from the single steps for each entry (a
  // few merges an iteration, the same merges in the same order), so that no level of them is
  // held while the table grows.
  const PreciseTree tree{orbit, low, degree, juliaMode};
  if constexpr (std::is_same_v<T, double>) {
    pairRadii_.assign(orbit.size() / 2 + 1, 0.0);  // what a stop leaves too
  }
  // Level 1 straight from pairs of single steps, which are cheap to form and not kept.
  std::vector<LinearStep<T>> level;
  std::vector<PreciseCoefficients> precise;  // the kept double-double coefficients of `level`
  level.reserve(steps / 2);
  for (std::size_t m = 0; m + 1 < steps; m += 2) {
    if (m % kStopCheckInterval == 0 && stop.stop_requested()) {
      stopped_ = true;
      return;
    }
    level.push_back(Merge(SingleStep<T>(orbit[m], degree, juliaMode, escapeRadius, tolerance),
                          SingleStep<T>(orbit[m + 1], degree, juliaMode, escapeRadius, tolerance),
                          deltaCMaximum));
    if (precise_) {
      RoundInto(tree.At(1, m / 2), level.back());
    }
  }
  if constexpr (std::is_same_v<T, double>) {
    for (std::size_t j = 0; j < level.size(); ++j) {
      pairRadii_[j] = level[j].radiusSquared;
    }
  }
  while (!level.empty()) {
    levels_.push_back(std::move(level));
    if (precise_) {
      preciseLevels_.push_back(std::move(precise));
    }
    const std::vector<LinearStep<T>>& below = levels_.back();
    // The level merged now, counted from 1.
    const int k = static_cast<int>(levels_.size()) + 1;
    const bool keep = precise_ && k >= kFirstPreciseLevel;
    level = {};
    precise = {};
    level.reserve(below.size() / 2);
    if (keep) {
      precise.reserve(below.size() / 2);
    }
    for (std::size_t j = 0; j + 1 < below.size(); j += 2) {
      if (j % kStopCheckInterval == 0 && stop.stop_requested()) {
        stopped_ = true;
        levels_.clear();
        std::fill(pairRadii_.begin(), pairRadii_.end(), 0.0);
        preciseLevels_.clear();
        return;
      }
      level.push_back(Merge(below[j], below[j + 1], deltaCMaximum));
      if (precise_) {
        const auto& kept = preciseLevels_.back();
        const PreciseCoefficients merged =
            k <= kFirstPreciseLevel ? tree.At(k, j / 2) : MergePrecise(kept[j], kept[j + 1]);
        RoundInto(merged, level.back());
        if (keep) {
          precise.push_back(merged);
        }
      }
    }
  }
  for (auto& kept : levels_) {
    for (auto& step : kept) {
      step.magnitudeA = Magnitude(step.a);
    }
  }
}

template <class T>
std::size_t ApproximationTable<T>::StepCount() const {
  std::size_t count = 0;
  for (const auto& level : levels_) {
    count += level.size();
  }
  return count;
}

template class ApproximationTable<double>;
template class ApproximationTable<ExtendedNumber>;

}  // namespace mengenschau
