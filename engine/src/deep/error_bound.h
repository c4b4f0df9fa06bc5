// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The per-pixel bound on how far the computed orbit may lie from the exact one, and the escape
// decision it allows.
//
// Each pixel carries E ≥ |δ − δ*|, δ* the exact difference of its exact orbit from the exact
// reference. The reference orbit, the pixel's c and its start value are taken as exact (they are
// computed at log₂(magnitude / spacing) + 64 bits, as the MPFR recomputation below is). A step
// of z^d gives δ*′ − δ′ = f(z*) − f(z) + (rounding), so with s ≥ |z*|:
//   E′ = E · ((s + E)^d − s^d) / E  +  κ·u·(((|Z| + |δ|)^d − |Z|^d) + |δc|),
// the second term the rounding of the step and of Z to double (u = 2⁻⁵³ in double, 2⁻¹⁰⁴ in
// double-double; κ = 8 + d covers the few roundings of the polynomial, of the product and of Z).
// A rebase moves δ to Z + δ, adding the roundings of Z and of the sum. A merged step multiplies E
// by |a| and adds its dropped terms, bounded with the actual |δ| + E and |δc| by the three
// numbers its table entry carries (LinearStep), times 1 + 8·tolerance·l for what they do to the
// sub-steps after them, and the rounding of a and b; it is taken only while E ≤ |δ|/2, so that
// the exact δ lies within the 1.5 radii that bound holds for.
//
// The escape test rounds the modulus to single precision: the exact orbit escapes at i exactly
// when its modulus lies above the midpoint between the radius and the next single. Where the
// computed modulus lies within the reach of that midpoint (widened by 2⁻⁴⁸ for the roundings of
// the test itself), the exact count is not known and the pixel is iterated again in
// double-double, and in MPFR where that cannot tell either; elsewhere the count equals the exact
// one. "Spezial" also takes the modulus of the iteration before, rounded to single, into its
// value: where the bound lets that rounding go two ways, the pixel is iterated again as well.
// Merged steps skip no test that could pass: their table holds no step where |Z| exceeds half
// the radius.

#include <cmath>
#include <cstdint>

#include "mengenschau/engine/bilinear_approximation.h"
#include "mengenschau/engine/double_double.h"
#include "mengenschau/engine/extended_number.h"

namespace mengenschau {

// The value of a pixel whose exact count the perturbation cannot vouch for.
inline constexpr float kUncertainEscape = -1.0f;

// ((s + e)^d − s^d) / e: what a step of z^d at a value of modulus s does at most to an error e.
template <std::int32_t Degree, class T>
T Growth(const T& s, const T& e) {
  if constexpr (Degree == 2) {
    return s + s + e;
  } else if constexpr (Degree == 3) {
    return T(3.0) * s * s + (T(3.0) * s + e) * e;
  } else {
    return T(4.0) * s * s * s + (T(6.0) * s * s + (T(4.0) * s + e) * e) * e;
  }
}

// The bound after a single step from a value of computed modulus `modulus`, `error` the bound
// before it, `unrounded` the part of the reach that does not depend on it (the roundings of the
// test, 2u·(|z| + |Z|)) and `rounding` the step's own roundings: (E·Growth(s, E) + rounding)·margin
// with s = |z| + (E + unrounded)·margin. For z² the sum is regrouped as E·(a + b·E) + rounding
// with a and b free of E, so that only two products and two sums lie between one iteration's
// bound and the next (the loop's longest chain); the regrouping only moves roundings of sums and
// products of positive terms, a few units in all, which the margin's 32 units cover.
template <std::int32_t Degree>
double ErrorAfterSingleStep(double error, double modulus, double unrounded, double rounding);

// The roundings of one step of z^d, in units of u.
template <std::int32_t Degree>
inline constexpr double kStepRounding = 8.0 + Degree;

// The bound's own roundings, a few units in each update.
inline constexpr double kBoundMargin = 1.0 + 0x1p-48;

template <std::int32_t Degree>
inline double ErrorAfterSingleStep(double error, double modulus, double unrounded,
                                   double rounding) {
  if constexpr (Degree == 2) {
    // 2s + E = 2(|z| + unrounded·margin) + (2·margin + 1)·E.
    constexpr double kErrorTerm = (2.0 * kBoundMargin + 1.0) * kBoundMargin;
    const double free = 2.0 * (modulus + unrounded * kBoundMargin) * kBoundMargin;
    return error * (free + kErrorTerm * error) + rounding * kBoundMargin;
  } else {
    const double s = modulus + (error + unrounded) * kBoundMargin;
    return (error * Growth<Degree>(s, error) + rounding) * kBoundMargin;
  }
}

// ErrorAfterSingleStep of z² for the double loop, where each operation counts: the part free of
// E is the same sum 2(|z| + 2u(|z| + |Z|)·margin)·margin regrouped as c₁·|z| + c₂·|Z|, and the
// step's rounding comes with its margin already in `rounding` (κ·u·margin folded into one
// constant before the loop). Both only move roundings of positive terms, a few units, which the
// margin's 32 units cover as above.
inline double ErrorAfterSquareStep(double error, double modulus, double referenceModulus,
                                   double rounding) {
  constexpr double kModulusTerm = 2.0 * kBoundMargin * (1.0 + 2.0 * kUnitRoundoff * kBoundMargin);
  constexpr double kReferenceTerm = 4.0 * kUnitRoundoff * kBoundMargin * kBoundMargin;
  constexpr double kErrorTerm = (2.0 * kBoundMargin + 1.0) * kBoundMargin;
  const double free = kModulusTerm * modulus + kReferenceTerm * referenceModulus;
  return error * (free + kErrorTerm * error) + rounding;
}

// The band around the escape midpoint where a modulus within `reach` decides nothing.
class EscapeBand {
 public:
  explicit EscapeBand(float radius)
      : middle_((static_cast<double>(radius) +
                 static_cast<double>(std::nextafter(radius, 2.0f * radius))) /
                2.0),
        low_(middle_ * (1.0 - 0x1p-48)),
        high_(middle_ * (1.0 + 0x1p-48)),
        quietNorm_(low_ * low_ / 4.0),
        quietError_(low_ / 8.0) {}

  // Whether the exact modulus may lie above the midpoint.
  bool MayEscape(double modulus, double reach) const { return modulus + reach >= low_; }
  // Whether it surely does.
  bool Escapes(double modulus, double reach) const { return modulus - reach > high_; }
  // Below these no test can pass or doubt, checked without the modulus's root: with
  // |z|² < (low/2)² and E + 2u·|Z| < low/8 the reach stays below low/4 and the modulus below
  // low/2, a long way from the band and from the radius.
  bool Quiet(double norm, double error, double referenceModulus) const {
    return norm < quietNorm_ && error + 2.0 * 0x1p-53 * referenceModulus < quietError_;
  }

 private:
  double middle_;
  double low_;
  double high_;
  double quietNorm_;
  double quietError_;
};

// Whether every value within `reach` of `modulus` rounds to the same single, as the escape value
// of "Spezial" takes the modulus of the iteration before (widened by 2⁻⁵⁰ for the roundings of
// the two sums).
inline bool RoundsToOneSingle(double modulus, double reach) {
  const double wide = reach + modulus * 0x1p-50;
  return static_cast<float>(modulus - wide) == static_cast<float>(modulus + wide);
}

// The dropped terms of a merged step from a δ of modulus at most `delta`, |δc| = `deltaC`.
template <class T>
double DroppedBound(const LinearStep<T>& step, double delta, double deltaC) {
  return ToDouble(step.droppedDelta) * delta * delta +
         2.0 * ToDouble(step.droppedMixed) * delta * deltaC +
         ToDouble(step.droppedDeltaC) * deltaC * deltaC;
}

// The shares of the linear term the double-double iterations let a merged step drop: first a
// little below the unit of double, which decides nearly every pixel double could not, then
// near the unit of double-double, which takes about half the iterations one by one.
inline constexpr double kPreciseStepShares[] = {0x1p-64, 0x1p-100};

// The relative rounding of a merged step's a·δ + b·δc, coefficients included: merged in
// double-double and rounded once to double (a few units), taken in double-double (a few units of
// double-double a level), or merged in double (a unit a level).
template <class T>
double CoefficientUnits(const ApproximationTable<T>& table, bool doubleDouble, std::int32_t length,
                        std::int32_t degree) {
  const double levels = (2.0 * degree + 5.0) * static_cast<double>(length);
  if (doubleDouble) {
    return (8.0 + levels) * kDoubleDoubleUnit;
  }
  return table.precise() ? 8.0 * kUnitRoundoff + levels * kDoubleDoubleUnit
                         : (levels + 2.0) * kUnitRoundoff;
}

// The bound after a merged `step` of `length` iterations from a δ of modulus at most `delta`
// (E included) and |δc| = `deltaC`, `error` the bound before it.
template <class T>
[[gnu::always_inline]] inline double ErrorAfterStep(const LinearStep<T>& step, std::int32_t length,
                                                    double error, double delta, double deltaC,
                                                    double tolerance, double units) {
  const double l = static_cast<double>(length);
  const double a = ToDouble(step.magnitudeA);
  const double b = ToDouble(step.magnitudeB);
  return ((a * error + DroppedBound(step, delta, deltaC)) * (1.0 + 8.0 * tolerance * l) +
          units * (a * delta + b * deltaC)) *
         kBoundMargin;
}

// DroppedBound at full range.
inline ExtendedNumber ExtendedDroppedBound(const LinearStep<ExtendedNumber>& step,
                                           const ExtendedNumber& delta,
                                           const ExtendedNumber& deltaC) {
  return step.droppedDelta * delta * delta +
         ExtendedNumber(2.0) * step.droppedMixed * delta * deltaC +
         step.droppedDeltaC * deltaC * deltaC;
}

// ErrorAfterStep past the range of double, in units of the difference's scale: `error` and
// `delta` (|δ| + E) in units of 2^before, `deltaC` in those units too, the result in units of
// 2^after, the scale of the difference the step gives. The step's coefficients come to those
// units by powers of two, exactly, and are rounded once to double each (covered by the margin);
// a term too small for double is covered by adding 2⁻¹⁰⁰⁰ of the new unit, far below anything
// the escape test sees, and one too large gives an infinite bound, which decides nothing.
inline double ScaledErrorAfterStep(const LinearStep<ExtendedNumber>& step, std::int32_t length,
                                   double error, double delta, double deltaC, std::int64_t before,
                                   std::int64_t after, double tolerance, double units) {
  const double l = static_cast<double>(length);
  const std::int64_t once = before - after;
  const std::int64_t twice = 2 * before - after;
  const double a = step.magnitudeA.TimesPowerOfTwo(once).ToDouble();
  const double b = step.magnitudeB.TimesPowerOfTwo(once).ToDouble();
  const double dropped =
      step.droppedDelta.TimesPowerOfTwo(twice).ToDouble() * delta * delta +
      2.0 * step.droppedMixed.TimesPowerOfTwo(twice).ToDouble() * delta * deltaC +
      step.droppedDeltaC.TimesPowerOfTwo(twice).ToDouble() * deltaC * deltaC;
  return (((a * error + dropped) * (1.0 + 8.0 * tolerance * l) + units * (a * delta + b * deltaC)) *
              kBoundMargin +
          0x1p-1000);
}

// |v| ≤ |v.x| + |v.y|, for the terms that only add.
inline double OutsideModulus(const Complex& v) {
  return std::fabs(v.x) + std::fabs(v.y);
}

}  // namespace mengenschau
