// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The per-pixel iteration past the range of double: δ = 2^s·w with w a double of about unit
// size and a per-pixel exponent s, so every step is double arithmetic and only a rescale, a
// rebase or a merged step touches extended-exponent numbers.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <span>

#include "error_bound.h"
#include "mengenschau/engine/escape_values.h"
#include "mengenschau/engine/extended_number.h"
#include "perturbation.h"

namespace mengenschau {

// δ = 2^scale · w, and δc = 2^scale · u; the bound E of error_bound.h is 2^scale · error.
// Rescaling only keeps w in range: it moves a power of
// two between w and the scale, which is exact, and the double operations on w and u commute with
// such a move while their results stay normal doubles. So other bounds in place of 2^±32 give
// the same values wherever no result leaves the normal range under either; the bounds leave room
// for one step's factor (at most about 2^8 in modulus, 4|Z|³ for z⁴ with |Z| ≤ 4) and for the
// square in Norm(), which overflows past 2^511 and then hides δ from the rebase test and the merged
// steps.
class ScaledDifference {
 public:
  ScaledDifference(const DeepComplex<ExtendedNumber>& delta,
                   const DeepComplex<ExtendedNumber>& deltaC)
      : deltaC_(deltaC) {
    Set(delta);
  }

  const Complex& w() const { return w_; }
  // The power of two δ is counted in.
  std::int64_t scale() const { return scale_; }
  // E in units of 2^scale, and at full range.
  double error() const { return error_; }
  void SetError(double error) { error_ = error; }
  // E as a double; 0 below the range of double, far below what the escape test can see.
  double ErrorAsDouble() const { return error_ * scaleDouble_; }
  ExtendedNumber ExtendedError() const { return ExtendedNumber(error_).TimesPowerOfTwo(scale_); }
  void SetExtendedError(const ExtendedNumber& error) {
    error_ = error.IsZero() ? 0.0 : error.TimesPowerOfTwo(-scale_).ToDouble();
  }
  // |δ| at full range, bounded by the sum of its parts' moduli.
  ExtendedNumber OutsideExtended() const {
    return ExtendedNumber(std::fabs(w_.x) + std::fabs(w_.y)).TimesPowerOfTwo(scale_);
  }
  const Complex& u() const { return u_; }
  bool IsZero() const { return w_.x == 0.0 && w_.y == 0.0; }
  // δ as a double, 0 where it falls below the range.
  Complex AsDouble() const { return {w_.x * scaleDouble_, w_.y * scaleDouble_}; }
  // |δ|² as an extended number.
  ExtendedNumber Norm() const {
    return ExtendedNumber(w_.x * w_.x + w_.y * w_.y).TimesPowerOfTwo(2 * scale_);
  }
  DeepComplex<ExtendedNumber> Extended() const {
    return {ExtendedNumber(w_.x).TimesPowerOfTwo(scale_),
            ExtendedNumber(w_.y).TimesPowerOfTwo(scale_)};
  }

  void Set(const DeepComplex<ExtendedNumber>& delta) {
    // A zero δ (the Mandelbrot set's start) takes the scale of δc, which the first step brings
    // in whole.
    std::int64_t top = std::max(TopExponent(delta.x), TopExponent(delta.y));
    if (top == ExtendedNumber::kZeroExponent) {
      top = std::max(TopExponent(deltaC_.x), TopExponent(deltaC_.y));
    }
    const std::int64_t before = scale_;
    scale_ = top == ExtendedNumber::kZeroExponent ? 0 : top;
    error_ = Moved(error_, before - scale_);
    w_ = {Unscaled(delta.x), Unscaled(delta.y)};
    Rescaled();
  }
  // δ = w, rescaled as after a step, so that its powers in the next steps stay in range.
  void Set(const Complex& w) {
    const std::int64_t before = scale_;
    scale_ = 0;
    w_ = w;
    const double top = std::max(std::fabs(w.x), std::fabs(w.y));
    if (top > 0x1p32 || (top < 0x1p-32 && top != 0.0)) {
      const int e = std::ilogb(top);
      w_ = {std::ldexp(w.x, -e), std::ldexp(w.y, -e)};
      scale_ = e;
    }
    error_ = Moved(error_, before - scale_);
    Rescaled();
  }
  // w ← w′ after a step; rescales when w left [2^−32, 2^32].
  void Step(const Complex& w) {
    w_ = w;
    const double top = std::max(std::fabs(w.x), std::fabs(w.y));
    if (top > 0x1p32 || (top < 0x1p-32 && top != 0.0)) {
      const int e = std::ilogb(top);
      w_ = {std::ldexp(w.x, -e), std::ldexp(w.y, -e)};
      scale_ += e;
      error_ = std::ldexp(error_, -e);
      Rescaled();
    }
  }

 private:
  // v·2^k, 0 below the range of double and rounded up into it.
  static double Moved(double v, std::int64_t k) {
    if (v == 0.0) {
      return 0.0;
    }
    if (k > 2000) {
      return HUGE_VAL;
    }
    const double moved = std::ldexp(v, static_cast<int>(std::max<std::int64_t>(k, -2000)));
    return moved == 0.0 ? 0x1p-1074 : moved;
  }
  static std::int64_t TopExponent(const ExtendedNumber& v) {
    return v.IsZero() ? ExtendedNumber::kZeroExponent : v.exponent();
  }
  double Unscaled(const ExtendedNumber& v) const {
    return v.IsZero() ? 0.0 : v.TimesPowerOfTwo(-scale_).ToDouble();
  }
  void Rescaled() {
    scaleDouble_ = ExtendedNumber(1.0).TimesPowerOfTwo(scale_).ToDouble();
    u_ = {Unscaled(deltaC_.x), Unscaled(deltaC_.y)};
  }

  DeepComplex<ExtendedNumber> deltaC_;
  Complex w_;
  Complex u_;
  double error_ = 0.0;
  std::int64_t scale_ = 0;
  double scaleDouble_ = 1.0;
};

// P with δ′ = P·δ (+ δc): (Z + δ)^d − Z^d = δ·P(Z, δ), with δ as a double (0 below its range,
// where the terms it carries are negligible against d·Z^(d−1)).
template <std::int32_t Degree>
Complex StepFactor(const Complex& z, const Complex& d) {
  const auto times = [](const Complex& a, const Complex& b) {
    return Complex{a.x * b.x - a.y * b.y, a.x * b.y + a.y * b.x};
  };
  if constexpr (Degree == 2) {
    return {z.x + z.x + d.x, z.y + z.y + d.y};
  } else if constexpr (Degree == 3) {
    const Complex square{z.x * z.x - z.y * z.y, 2.0 * z.x * z.y};
    const Complex inner = times({3.0 * z.x + d.x, 3.0 * z.y + d.y}, d);
    return {3.0 * square.x + inner.x, 3.0 * square.y + inner.y};
  } else {
    const Complex square{z.x * z.x - z.y * z.y, 2.0 * z.x * z.y};
    const Complex cube = times(square, z);
    const Complex innermost = times({4.0 * z.x + d.x, 4.0 * z.y + d.y}, d);
    const Complex inner = times({6.0 * square.x + innermost.x, 6.0 * square.y + innermost.y}, d);
    return {4.0 * cube.x + inner.x, 4.0 * cube.y + inner.y};
  }
}

// The iterations next to a small Z are few (one after each rebase, a few near nuclei); they are
// taken in full_range_step.cpp, out of the way of the loop around them.

// Whether the iteration from Z_m + δ (`deltaDouble` δ in double, `norm` the squared modulus of
// their sum in double) needs full range: when Z and δ are both small and δ is not 0 (from 0 the
// double step gives δc exactly). Either one in range dominates what the other's double loses, as
// in the iterations far from 0; both small make the sum small, which `norm` tells cheaply first.
inline bool NeedsFullRange(const Complex& z, const ScaledDifference& delta,
                           const Complex& deltaDouble, double norm) {
  return norm < 0x1p-596 && IsSmallReference(z) && IsSmallReference(deltaDouble) && !delta.IsZero();
}

// Z_m at full range, where it is small (0 where it is exactly 0).
DeepComplex<ExtendedNumber> SmallReference(std::span<const SmallReferenceValue> small,
                                           std::int32_t m);

// The rebase test at full range: when |Z + δ| < |δ| (or `always`), δ ← Z + δ and true.
bool RebaseAtFullRange(const DeepComplex<ExtendedNumber>& z, ScaledDifference& delta, bool always);

// δ ← (Z + δ)^d − Z^d + δc at full range (`deltaC` null for Julia sets).
void StepAtFullRange(std::int32_t degree, const DeepComplex<ExtendedNumber>& z,
                     ScaledDifference& delta, const DeepComplex<ExtendedNumber>* deltaC);

// PerturbedEscape for differences below the range of double, with the same escape test,
// rebasing, merged steps (those that drop at most `share` of the linear term when it is above 0)
// and bound (carried in units of δ's scale); kUncertainEscape where the bound cannot tell the
// count. `escaped` and `derivative` as there.
template <std::int32_t Degree, bool Smooth, bool JuliaMode, bool Distance = false>
float ScaledEscape(const ReferenceTrack<ExtendedNumber>& first,
                   const ReferenceTrack<ExtendedNumber>& rebase,
                   const DeepComplex<ExtendedNumber>& delta0,
                   const DeepComplex<ExtendedNumber>& deltaC, std::int32_t n, bool checked,
                   DeepStepCounts& counts, double share = 0.0, Complex* escaped = nullptr,
                   ScaledDerivative* derivative = nullptr) {
  constexpr float kRadius = Smooth ? 9.0f : 4.0f;
  const EscapeBand band(kRadius);
  const ReferenceTrack<ExtendedNumber>* track = &first;
  std::int32_t last = static_cast<std::int32_t>(track->orbit.size()) - 1;
  std::int32_t m = 0;
  float previousModulus = 0.0f;
  // Whether every modulus the bound allows for the iteration before rounds to previousModulus.
  bool previousCertain = true;
  bool approximate = true;
  ScaledDifference delta(delta0, deltaC);
  const ExtendedNumber deltaCModulus = Abs(deltaC.x) + Abs(deltaC.y);
  delta.SetError(kUnitRoundoff * OutsideModulus(delta.w()));
  const ReferenceTrack<ExtendedNumber>* savedTrack = track;
  DeepComplex<ExtendedNumber> savedDelta = delta0;
  ExtendedNumber savedError = delta.ExtendedError();
  std::int32_t savedM = 0;
  std::int32_t savedI = 0;
  std::int32_t jumpedTo = -1;
  [[maybe_unused]] ScaledDerivative savedDerivative;
  // A copy of its own, kept in registers rather than written through the pointer each step.
  [[maybe_unused]] ScaledDerivative carried;
  if constexpr (Distance) {
    carried = *derivative;
  }
  for (std::int32_t i = 1; i <= n;) {
    Complex reference = track->orbit[static_cast<std::size_t>(m)];
    const Complex small = delta.AsDouble();
    const double x = reference.x + small.x;
    const double y = reference.y + small.y;
    const double xx = x * x;
    const double yy = y * y;
    const double modulus = std::sqrt(xx + yy);
    const double error = delta.ErrorAsDouble();
    double referenceModulus = OutsideModulus(reference);
    const double reach =
        (error + 2.0 * kUnitRoundoff * (modulus + referenceModulus)) * kBoundMargin;
    if (checked && band.MayEscape(modulus, reach) && !band.Escapes(modulus, reach)) {
      return kUncertainEscape;
    }
    if (static_cast<float>(modulus) > kRadius) {
      if constexpr (Smooth) {
        if (i == jumpedTo) {
          track = savedTrack;
          last = static_cast<std::int32_t>(track->orbit.size()) - 1;
          delta.Set(savedDelta);
          delta.SetExtendedError(savedError);
          if constexpr (Distance) {
            carried = savedDerivative;
          }
          m = savedM;
          i = savedI;
          approximate = false;
          jumpedTo = -1;
          continue;
        }
        if (checked && !previousCertain) {
          return kUncertainEscape;
        }
      }
      if (escaped != nullptr) {
        *escaped = {x, y};
      }
      if constexpr (Distance) {
        *derivative = carried;
      }
      if constexpr (Smooth) {
        return static_cast<float>(i) + previousModulus / 10.0f;
      } else {
        return static_cast<float>(i);
      }
    }
    previousModulus = static_cast<float>(modulus);
    if constexpr (Smooth) {
      previousCertain = RoundsToOneSingle(modulus, reach);
    }
    // Next to a small Z (0 at the start of the orbit, nearly 0 near a nucleus) a small δ, Z's
    // double and their powers may have left the range: the rebase test, the rebase and the step
    // are then taken at full range.
    bool fullRange = NeedsFullRange(reference, delta, small, xx + yy);
    DeepComplex<ExtendedNumber> smallReference;
    if (fullRange) {
      smallReference = SmallReference(track->small, m);
    }
    bool rebases = m == last;
    if (fullRange) {
      // The sum rounds by a unit of its larger term.
      const ExtendedNumber before =
          delta.ExtendedError() +
          ExtendedNumber(2.0 * kUnitRoundoff) *
              (Abs(smallReference.x) + Abs(smallReference.y) + delta.OutsideExtended());
      rebases = RebaseAtFullRange(smallReference, delta, rebases);
      if (rebases) {
        delta.SetExtendedError(before * ExtendedNumber(kBoundMargin));
      }
    } else if (rebases || ExtendedNumber(xx + yy) < delta.Norm()) {
      delta.Set(Complex{x, y});
      delta.SetExtendedError(ExtendedNumber(reach));
      rebases = true;
    }
    if (rebases) {
      track = &rebase;
      last = static_cast<std::int32_t>(track->orbit.size()) - 1;
      m = 0;
      reference = track->orbit[0];
      referenceModulus = OutsideModulus(reference);
      ++counts.rebases;
      const Complex now = delta.AsDouble();
      const Complex value{reference.x + now.x, reference.y + now.y};
      fullRange = NeedsFullRange(reference, delta, now, value.x * value.x + value.y * value.y);
      if (fullRange) {
        smallReference = SmallReference(track->small, 0);
      }
    }
    const Complex& w = delta.w();
    // E ≤ |δ|/2, both in units of δ's scale.
    if (approximate && track->table != nullptr &&
        4.0 * delta.error() * delta.error() <= w.x * w.x + w.y * w.y) {
      const ExtendedNumber deltaNorm = delta.Norm();
      const ExtendedNumber errorNow = delta.ExtendedError();
      std::int32_t length = 0;
      const std::int32_t most = std::min(n + 1 - i, last - m);
      const ExtendedNumber reachOfDelta =
          share > 0.0 ? Sqrt(deltaNorm) + errorNow : ExtendedNumber(0.0);
      const auto accept = [&](const LinearStep<ExtendedNumber>& candidate) {
        return ExtendedDroppedBound(candidate, reachOfDelta, deltaCModulus) <=
               ExtendedNumber(share) * candidate.magnitudeA * reachOfDelta;
      };
      if (const LinearStep<ExtendedNumber>* step =
              share > 0.0 ? track->table->Find(m, deltaNorm, most, length, accept)
                          : track->table->Find(m, deltaNorm, most, length)) {
        const DeepComplex<ExtendedNumber> now = delta.Extended();
        if constexpr (Smooth) {
          savedTrack = track;
          savedDelta = now;
          savedError = errorNow;
          savedM = m;
          savedI = i;
          jumpedTo = i + length;
          if constexpr (Distance) {
            savedDerivative = carried;
          }
        }
        if constexpr (Distance) {
          carried.Merge(step->a, step->b);
        }
        DeepComplex<ExtendedNumber> next = step->a * now;
        if constexpr (!JuliaMode) {
          next = next + step->b * deltaC;
        }
        const std::int64_t before = delta.scale();
        const double scaledError = delta.error();
        const double reachOfW = std::sqrt(w.x * w.x + w.y * w.y) + scaledError;
        const double u = JuliaMode ? 0.0 : OutsideModulus(delta.u());
        delta.Set(next);
        delta.SetError(ScaledErrorAfterStep(
            *step, length, scaledError, reachOfW, u, before, delta.scale(),
            track->table->tolerance(), CoefficientUnits(*track->table, false, length, Degree)));
        m += length;
        i += length;
        ++counts.merged;
        continue;
      }
    }
    if constexpr (Distance) {
      carried.Step(MapDerivative<Degree>({x, y}));
    }
    if (fullRange) {
      const ExtendedNumber errorNow = delta.ExtendedError();
      const ExtendedNumber z = Abs(smallReference.x) + Abs(smallReference.y);
      const ExtendedNumber d = delta.OutsideExtended();
      const ExtendedNumber s = Sqrt(ExtendedNumber(xx + yy)) + ExtendedNumber(reach);
      const ExtendedNumber after =
          (errorNow * Growth<Degree>(s, errorNow) +
           ExtendedNumber(kStepRounding<Degree> * kUnitRoundoff) *
               (Growth<Degree>(z, d) * d + (JuliaMode ? ExtendedNumber(0.0) : deltaCModulus))) *
          ExtendedNumber(kBoundMargin);
      StepAtFullRange(Degree, smallReference, delta, JuliaMode ? nullptr : &deltaC);
      delta.SetExtendedError(after);
      ++m;
      ++i;
      ++counts.single;
      continue;
    }
    const double wModulus = OutsideModulus(w);
    const Complex now = delta.AsDouble();
    const double deltaModulus = OutsideModulus(now);
    delta.SetError((delta.error() * Growth<Degree>(modulus + reach, error) +
                    kStepRounding<Degree> * kUnitRoundoff *
                        (Growth<Degree>(referenceModulus, deltaModulus) * wModulus +
                         OutsideModulus(delta.u()))) *
                   kBoundMargin);
    const Complex factor = StepFactor<Degree>(reference, now);
    Complex next{factor.x * w.x - factor.y * w.y, factor.x * w.y + factor.y * w.x};
    if constexpr (!JuliaMode) {
      next = {next.x + delta.u().x, next.y + delta.u().y};
    }
    delta.Step(next);
    ++m;
    ++i;
    ++counts.single;
  }
  return static_cast<float>(n) + 1.0f;
}

}  // namespace mengenschau
