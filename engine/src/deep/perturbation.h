// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The per-pixel iteration of a deep render: the difference δ from a reference orbit, in double
// or double-double (extended-exponent numbers: scaled_perturbation.h), with rebasing, the merged
// linear steps and the bound of error_bound.h.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <span>
#include <type_traits>

#include "../scaled_derivative.h"
#include "error_bound.h"
#include "mengenschau/engine/bilinear_approximation.h"
#include "mengenschau/engine/deep_complex.h"
#include "mengenschau/engine/deep_step_counts.h"
#include "mengenschau/engine/double_double.h"
#include "mengenschau/engine/reference_orbit.h"

namespace mengenschau {

// One reference orbit and, when the approximation is on, its table; past the range of double
// also its small values at full range.
template <class T>
struct ReferenceTrack {
  std::span<const Complex> orbit;
  const ApproximationTable<T>* table = nullptr;
  std::span<const SmallReferenceValue> small;
  // What the orbit's doubles leave, for the double-double iteration.
  std::span<const Complex> low;
};

// δ_{m+1} = (Z + δ)^d − Z^d (+ δc), written as δ times a polynomial in Z and δ, so that no
// term of the size of Z^d is formed and cancelled.
template <std::int32_t Degree, class T>
[[gnu::always_inline]] inline DeepComplex<T> PerturbationStep(const Complex& z,
                                                              const DeepComplex<T>& d) {
  if constexpr (Degree == 2) {
    const Complex twice{z.x + z.x, z.y + z.y};
    return (twice + d) * d;
  } else if constexpr (Degree == 3) {
    const Complex square{z.x * z.x - z.y * z.y, 2.0 * z.x * z.y};
    const Complex three{3.0 * z.x, 3.0 * z.y};
    const Complex threeSquare{3.0 * square.x, 3.0 * square.y};
    return (threeSquare + (three + d) * d) * d;
  } else {
    const Complex square{z.x * z.x - z.y * z.y, 2.0 * z.x * z.y};
    const Complex cube{square.x * z.x - square.y * z.y, square.x * z.y + square.y * z.x};
    const Complex four{4.0 * z.x, 4.0 * z.y};
    const Complex sixSquare{6.0 * square.x, 6.0 * square.y};
    const Complex fourCube{4.0 * cube.x, 4.0 * cube.y};
    return (fourCube + (sixSquare + (four + d) * d) * d) * d;
  }
}

// The double-double step, the same polynomial with Z to about 106 bits.
template <std::int32_t Degree>
[[gnu::always_inline]] inline DoubleDoubleComplex PerturbationStep(const DoubleDoubleComplex& z,
                                                                   const DoubleDoubleComplex& d) {
  if constexpr (Degree == 2) {
    return (Twice(z) + d) * d;
  } else if constexpr (Degree == 3) {
    return (3.0 * (z * z) + (3.0 * z + d) * d) * d;
  } else {
    const DoubleDoubleComplex square = z * z;
    return (4.0 * (square * z) + (6.0 * square + (4.0 * z + d) * d) * d) * d;
  }
}

// What the loop below needs of its difference type, for double and double-double.
inline Complex Approximate(const DeepComplex<double>& d) {
  return {d.x, d.y};
}
inline Complex Approximate(const DoubleDoubleComplex& d) {
  return Rounded(d);
}
inline double UnitOf(const DeepComplex<double>&) {
  return kUnitRoundoff;
}
inline double UnitOf(const DoubleDoubleComplex&) {
  return kDoubleDoubleUnit;
}
template <std::int32_t Degree>
[[gnu::always_inline]] inline DeepComplex<double> StepFrom(const ReferenceTrack<double>& track,
                                                           std::int32_t m,
                                                           const DeepComplex<double>& d) {
  return PerturbationStep<Degree>(track.orbit[static_cast<std::size_t>(m)], d);
}
template <std::int32_t Degree>
[[gnu::always_inline]] inline DoubleDoubleComplex StepFrom(const ReferenceTrack<double>& track,
                                                           std::int32_t m,
                                                           const DoubleDoubleComplex& d) {
  const auto k = static_cast<std::size_t>(m);
  const DoubleDoubleComplex z{{track.orbit[k].x, track.low[k].x},
                              {track.orbit[k].y, track.low[k].y}};
  return PerturbationStep<Degree>(z, d);
}
// Z_m + δ, the rebased difference.
inline DeepComplex<double> Rebased(const ReferenceTrack<double>&, std::int32_t, const Complex& sum,
                                   const DeepComplex<double>&) {
  return {sum.x, sum.y};
}
inline DoubleDoubleComplex Rebased(const ReferenceTrack<double>& track, std::int32_t m,
                                   const Complex&, const DoubleDoubleComplex& d) {
  const auto k = static_cast<std::size_t>(m);
  return DoubleDoubleComplex{{track.orbit[k].x, track.low[k].x},
                             {track.orbit[k].y, track.low[k].y}} +
         d;
}
inline DeepComplex<double> Linear(const DeepComplex<double>& a, const DeepComplex<double>& d) {
  return a * d;
}
inline DoubleDoubleComplex Linear(const DeepComplex<double>& a, const DoubleDoubleComplex& d) {
  return DoubleDoubleComplex{{a.x, 0.0}, {a.y, 0.0}} * d;
}

// The escape value of one pixel: what IteratePoint returns for the exact orbit, with the
// escape test on Z_m + δ rounded to double as the double path tests its z, or kUncertainEscape
// where the bound of error_bound.h cannot tell the exact count. The pixel starts on `first`
// (δ₀ = the start's difference, m = 0) and rebases onto `rebase` (whose Z₀ is 0) whenever
// |Z_m + δ| < |δ| or the orbit ends. `deltaC` is zero for Julia sets. D is the difference's type:
// DeepComplex<double>, or DoubleDoubleComplex for the pixels double could not decide (the tracks
// then need their low parts). A `share` above 0 takes only the merged steps that drop at most
// that share of the linear term (the double-double iteration always gives one). Unless `checked`,
// the escape test takes the computed value as it is. The steps taken are added to `counts`.
// When `escaped` is given, an escape leaves there the value its test looked at. With
// `Distance`, `derivative` is carried along (a rebase keeps it: z itself does not change, a
// merged step extends to it) and an escape leaves it as it was at the value tested; neither
// touches the difference, its bound or the escape iteration, and an uncertain pixel leaves both
// as they were.
template <std::int32_t Degree, bool Smooth, bool JuliaMode, bool Distance = false, class D>
float PerturbedEscape(const ReferenceTrack<double>& first, const ReferenceTrack<double>& rebase,
                      D delta, const D& deltaC, std::int32_t n, DeepStepCounts& counts,
                      double share = 0.0, bool checked = true, Complex* escaped = nullptr,
                      ScaledDerivative* derivative = nullptr) {
  constexpr float kRadius = Smooth ? 9.0f : 4.0f;
  const double unit = UnitOf(delta);
  [[maybe_unused]] const double roundingUnit = kStepRounding<Degree> * unit * kBoundMargin;
  const EscapeBand band(kRadius);
  const double deltaCModulus = OutsideModulus(Approximate(deltaC));
  const ReferenceTrack<double>* track = &first;
  const Complex* orbit = track->orbit.data();
  std::int32_t last = static_cast<std::int32_t>(track->orbit.size()) - 1;
  std::int32_t m = 0;
  // The computed modulus of the iteration before and its reach, for the value of "Spezial";
  // rounded and judged only at an escape.
  double previousModulus = 0.0;
  double previousReach = 0.0;
  constexpr bool kPrecise = std::is_same_v<D, DoubleDoubleComplex>;
  bool approximate = true;
  double error = unit * OutsideModulus(Approximate(delta));
  // Where the last merged step started, to go back to when it lands on an escape whose value
  // needs the modulus of the iteration before.
  const ReferenceTrack<double>* savedTrack = track;
  D savedDelta = delta;
  double savedError = error;
  std::int32_t savedM = 0;
  std::int32_t savedI = 0;
  std::int32_t jumpedTo = -1;
  [[maybe_unused]] ScaledDerivative savedDerivative;
  // A copy of its own, kept in registers rather than written through the pointer each step.
  [[maybe_unused]] ScaledDerivative carried;
  if constexpr (Distance) {
    carried = *derivative;
  }
  // Counted here rather than through the reference, which the compiler cannot keep in a
  // register.
  DeepStepCounts taken;
  const auto leave = [&](float value) {
    counts += taken;
    return value;
  };
  for (std::int32_t i = 1; i <= n;) {
    Complex reference = orbit[m];
    const Complex small = Approximate(delta);
    const double x = reference.x + small.x;
    const double y = reference.y + small.y;
    const double xx = x * x;
    const double yy = y * y;
    const double norm = xx + yy;
    const double modulus = std::sqrt(norm);
    double referenceModulus = OutsideModulus(reference);
    if (!band.Quiet(norm, error, referenceModulus)) [[unlikely]] {
      // The tested value is rounded to double whatever the difference's type.
      const double reach =
          (error + 2.0 * kUnitRoundoff * (modulus + referenceModulus)) * kBoundMargin;
      if (checked && band.MayEscape(modulus, reach) && !band.Escapes(modulus, reach)) {
        return leave(kUncertainEscape);
      }
      if (static_cast<float>(modulus) > kRadius) {
        if constexpr (Smooth) {
          if (i == jumpedTo) {
            // Redo the merged step one iteration at a time.
            track = savedTrack;
            orbit = track->orbit.data();
            last = static_cast<std::int32_t>(track->orbit.size()) - 1;
            delta = savedDelta;
            error = savedError;
            if constexpr (Distance) {
              carried = savedDerivative;
            }
            m = savedM;
            i = savedI;
            approximate = false;
            jumpedTo = -1;
            continue;
          }
          if (checked && !RoundsToOneSingle(previousModulus, previousReach)) {
            return leave(kUncertainEscape);
          }
        }
        if (escaped != nullptr) {
          *escaped = {x, y};
        }
        if constexpr (Distance) {
          *derivative = carried;
        }
        if constexpr (Smooth) {
          return leave(static_cast<float>(i) + static_cast<float>(previousModulus) / 10.0f);
        } else {
          return leave(static_cast<float>(i));
        }
      }
    }
    if constexpr (Smooth) {
      previousModulus = modulus;
      previousReach = (error + 2.0 * kUnitRoundoff * (modulus + referenceModulus)) * kBoundMargin;
    }
    Complex now = small;
    double deltaNorm = now.x * now.x + now.y * now.y;
    if (m == last || norm < deltaNorm) [[unlikely]] {
      delta = Rebased(*track, m, {x, y}, delta);
      error = (error + 2.0 * unit * (modulus + referenceModulus)) * kBoundMargin;
      track = &rebase;
      orbit = track->orbit.data();
      last = static_cast<std::int32_t>(track->orbit.size()) - 1;
      m = 0;
      reference = orbit[0];
      referenceModulus = OutsideModulus(reference);
      ++taken.rebases;
      now = Approximate(delta);
      deltaNorm = now.x * now.x + now.y * now.y;
    }
    if (approximate && track->table != nullptr && track->table->MayStepFrom(m, deltaNorm) &&
        4.0 * error * error <= deltaNorm) {
      std::int32_t length = 0;
      // The limit n only saves work: no escape test inside a merged step can pass (|Z| ≤ half
      // the radius and |δ| far below |Z| on each of its iterations), so a step past n would end
      // in n + 1 as the full iteration does. The table holds no step past the end of the orbit.
      const std::int32_t most = std::min(n + 1 - i, last - m);
      const LinearStep<double>* step = nullptr;
      const PreciseCoefficients* coefficients = nullptr;
      const double reachOfDelta = share > 0.0 ? std::sqrt(deltaNorm) + error : 0.0;
      const auto accept = [&](const LinearStep<double>& candidate, auto...) {
        return DroppedBound(candidate, reachOfDelta, deltaCModulus) <=
               share * candidate.magnitudeA * reachOfDelta;
      };
      if constexpr (kPrecise) {
        step = track->table->FindPrecise(m, deltaNorm, most, length, coefficients, accept);
      } else if (share > 0.0) {
        step = track->table->Find(m, deltaNorm, most, length, accept);
      } else {
        step = track->table->Find(m, deltaNorm, most, length);
      }
      if (step != nullptr) {
        if constexpr (Smooth) {
          savedTrack = track;
          savedDelta = delta;
          savedError = error;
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
        D next;
        if constexpr (kPrecise) {
          next = coefficients->a * delta;
          if constexpr (!JuliaMode) {
            next = next + coefficients->b * deltaC;
          }
        } else {
          next = Linear(step->a, delta);
          if constexpr (!JuliaMode) {
            next = next + Linear(step->b, deltaC);
          }
        }
        error = ErrorAfterStep(*step, length, error, std::sqrt(deltaNorm) + error, deltaCModulus,
                               track->table->tolerance(),
                               CoefficientUnits(*track->table, kPrecise, length, Degree));
        delta = next;
        m += length;
        i += length;
        ++taken.merged;
        continue;
      }
    }
    const double deltaModulus = OutsideModulus(now);
    if constexpr (Degree == 2 && !kPrecise) {
      error = ErrorAfterSquareStep(
          error, modulus, referenceModulus,
          roundingUnit *
              (Growth<Degree>(referenceModulus, deltaModulus) * deltaModulus + deltaCModulus));
    } else {
      error = ErrorAfterSingleStep<Degree>(
          error, modulus, 2.0 * kUnitRoundoff * (modulus + referenceModulus),
          kStepRounding<Degree> * unit *
              (Growth<Degree>(referenceModulus, deltaModulus) * deltaModulus + deltaCModulus));
    }
    if constexpr (Distance) {
      carried.Step(MapDerivative<Degree>({x, y}));
    }
    delta = StepFrom<Degree>(*track, m, delta);
    if constexpr (!JuliaMode) {
      delta = delta + deltaC;
    }
    ++m;
    ++i;
    ++taken.single;
  }
  return leave(static_cast<float>(n) + 1.0f);
}

}  // namespace mengenschau
