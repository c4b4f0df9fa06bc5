// SPDX-License-Identifier: GPL-3.0-or-later
#include "mengenschau/engine/deep_render.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cmath>
#include <memory>
#include <mutex>
#include <new>
#include <span>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "../column_pool.h"
#include "../column_work.h"
#include "../scaled_derivative.h"
#include "deep_view.h"
#include "mengenschau/engine/bilinear_approximation.h"
#include "mengenschau/engine/deep_threshold.h"
#include "mengenschau/engine/mpfr_number.h"
#include "mengenschau/engine/reference_orbit.h"
#include "mengenschau/engine/shared_reference.h"
#include "perturbation.h"
#include "scaled_perturbation.h"

namespace mengenschau {
namespace {

// Adds the seconds since it was made to `total` when it goes, under `mutex`.
class Stopwatch {
 public:
  Stopwatch(double& total, std::mutex& mutex)
      : total_(total), mutex_(mutex), start_(std::chrono::steady_clock::now()) {}
  Stopwatch(const Stopwatch&) = delete;
  Stopwatch& operator=(const Stopwatch&) = delete;
  ~Stopwatch() {
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
    const std::scoped_lock lock(mutex_);
    total_ += seconds;
  }

 private:
  double& total_;
  std::mutex& mutex_;
  std::chrono::steady_clock::time_point start_;
};

RenderFailure Failure(RenderFailureKind kind) {
  return RenderFailure{kind, {}, {}};
}

template <class T>
T LargestMagnitude(const std::vector<T>& values) {
  T largest(0.0);
  for (std::size_t k = 1; k < values.size(); ++k) {
    const T magnitude = Abs(values[k]);
    if (largest < magnitude) {
      largest = magnitude;
    }
  }
  return largest;
}

// Everything the pixels of one render share.
template <class T>
struct Perturbation {
  std::vector<Complex> firstOrbit;
  std::vector<Complex> rebaseOrbit;  // Julia sets only; the Mandelbrot set rebases on its own
  // What their doubles leave, within the range of double only.
  std::vector<Complex> firstLow;
  std::vector<Complex> rebaseLow;
  // Their small values at full range, past the range of double only.
  std::vector<SmallReferenceValue> firstSmall;
  std::vector<SmallReferenceValue> rebaseSmall;
  // The first orbit's values as the pixels read them: the vectors above, or a shared orbit's,
  // which outlives the render.
  std::span<const Complex> firstOrbitValues;
  std::span<const Complex> firstLowValues;
  std::span<const SmallReferenceValue> firstSmallValues;
  ApproximationTable<T> firstTable;
  ApproximationTable<T> rebaseTable;
  ReferenceTrack<T> first;
  ReferenceTrack<T> rebase;
  std::vector<T> columns;  // the real offsets of the pixel centres from the reference, from 1
  std::vector<T> rows;     // the imaginary ones
  std::vector<double> columnsLow;  // what their doubles leave, within the range of double
  std::vector<double> rowsLow;
  // For the distance estimate: the pixel spacing, and the constant of the iterations after the
  // escape, where only its leading digits count.
  ExtendedNumber spacing;
  Complex c;
  // For the pixels the perturbation cannot vouch for.
  const DeepView* view = nullptr;
  const DeepParameters* parameters = nullptr;
  bool checked = true;
  std::array<double, 2> retryShares{};
  bool doubleDoublePass = true;
  mutable std::atomic<std::int64_t> recomputed{0};
  mutable std::atomic<std::int64_t> retried{0};
  mutable std::atomic<std::int64_t> doubleDouble{0};
};

// What a thread's pixels share of their render: its stop token, and the steps they took, by
// pass.
struct PixelRun {
  explicit PixelRun(std::stop_token token) : stop(std::move(token)) {}

  std::stop_token stop;
  DeepStepCounts first;
  DeepStepCounts retry;
  DeepStepCounts doubleDouble;
};

// What a pixel recomputed in MPFR leaves for the colours: the value that escaped and, when
// asked for, the derivative carried along its values in double as the perturbation carries it.
class EscapeWatcher final : public OrbitWatcher {
 public:
  EscapeWatcher(std::int32_t degree, Complex* escaped, ScaledDerivative* derivative)
      : degree_(degree), escaped_(escaped), derivative_(derivative) {}

  void SteppedFrom(const Complex& z) override {
    if (derivative_ == nullptr) {
      return;
    }
    switch (degree_) {
      case 3:
        derivative_->Step(MapDerivative<3>(z));
        break;
      case 4:
        derivative_->Step(MapDerivative<4>(z));
        break;
      default:
        derivative_->Step(MapDerivative<2>(z));
    }
  }
  void Escaped(const Complex& z) override {
    if (escaped_ != nullptr) {
      *escaped_ = z;
    }
  }

 private:
  std::int32_t degree_;
  Complex* escaped_;
  ScaledDerivative* derivative_;
};

// The pixel's escape value by iterating its own point in MPFR at the reference's precision;
// `escaped` and `derivative` as for PerturbedEscape.
template <class T>
float EscapeOfPixelInMpfr(const Perturbation<T>& work, std::int32_t x, std::int32_t y,
                          std::int32_t n, const std::stop_token& stop, Complex* escaped,
                          ScaledDerivative* derivative) {
  work.recomputed.fetch_add(1, std::memory_order_relaxed);
  const DeepView& view = *work.view;
  const DeepParameters& p = *work.parameters;
  const MpfrNumber real =
      PointAt(view.bounds[0], view.bounds[1], 2 * std::int64_t{x}, p.ImageWidth, view.precision);
  const MpfrNumber imag =
      PointAt(view.bounds[2], view.bounds[3], 2 * std::int64_t{y}, p.ImageHeight, view.precision);
  const MpfrNumber zero(view.precision);
  OrbitRequest request;
  request.formula = p.FormulaNumber;
  request.IterationLimit = n;
  request.precision = view.precision;
  if (p.JuliaMode) {
    request.zReal = &real;
    request.zImag = &imag;
    request.cReal = &view.cReal;
    request.cImag = &view.cImag;
  } else {
    request.zReal = &zero;
    request.zImag = &zero;
    request.cReal = &real;
    request.cImag = &imag;
  }
  EscapeWatcher watcher(DegreeOf(p.FormulaNumber), escaped, derivative);
  // A stopped render throws its values away.
  return EscapeInMpfr(request, stop,
                      escaped != nullptr || derivative != nullptr ? &watcher : nullptr)
      .value_or(0.0f);
}

// The escape value of pixel (x, y). When `escaped` is given, an escape leaves there the value
// its test looked at; with `Distance` also the distance estimate in pixels goes into
// `distance` (kFarFromTheSet for an orbit that does not escape). Every pass starts the
// derivative afresh, and only the pass that decides the pixel leaves it.
template <std::int32_t Formula, bool JuliaMode, class T, bool Distance>
float PixelEscape(const Perturbation<T>& work, std::int32_t x, std::int32_t y, std::int32_t n,
                  PixelRun& steps, Complex* escaped, float* distance) {
  constexpr std::int32_t kDegree = Formula == 2 ? 3 : (Formula == 3 ? 4 : 2);
  constexpr bool kSmooth = Formula == kSmoothFormula;
  const auto column = static_cast<std::size_t>(x);
  const auto row = static_cast<std::size_t>(y);
  const DeepComplex<T> offset{work.columns[column], work.rows[row]};
  ScaledDerivative derivative =
      Distance ? ScaledDerivative(work.spacing, JuliaMode) : ScaledDerivative();
  Complex tested;
  if constexpr (Distance) {
    if (escaped == nullptr) {
      escaped = &tested;
    }
  }
  float value = kUncertainEscape;
  if constexpr (std::is_same_v<T, ExtendedNumber>) {
    // Where the first pass cannot decide, shorter steps, and MPFR where those cannot either.
    const auto escape = [&](double share, DeepStepCounts& counts) {
      if constexpr (JuliaMode) {
        return ScaledEscape<kDegree, kSmooth, true, Distance>(work.first, work.rebase, offset, {},
                                                              n, work.checked, counts, share,
                                                              escaped, &derivative);
      } else {
        return ScaledEscape<kDegree, kSmooth, false, Distance>(work.first, work.first, {}, offset,
                                                               n, work.checked, counts, share,
                                                               escaped, &derivative);
      }
    };
    value = escape(0.0, steps.first);
    for (const double share : work.retryShares) {
      if (value != kUncertainEscape || !work.checked || share <= 0.0) {
        break;
      }
      work.retried.fetch_add(1, std::memory_order_relaxed);
      value = escape(share, steps.retry);
    }
  } else {
    // Where the first pass cannot decide, shorter steps, then double-double from the start,
    // and MPFR where that cannot either.
    const DoubleDoubleComplex precise{{work.columns[column], work.columnsLow[column]},
                                      {work.rows[row], work.rowsLow[row]}};
    const auto escape = [&](const auto& difference, double share, DeepStepCounts& counts) {
      if constexpr (JuliaMode) {
        return PerturbedEscape<kDegree, kSmooth, true, Distance>(
            work.first, work.rebase, difference, {}, n, counts, share, work.checked, escaped,
            &derivative);
      } else {
        return PerturbedEscape<kDegree, kSmooth, false, Distance>(
            work.first, work.first, {}, difference, n, counts, share, work.checked, escaped,
            &derivative);
      }
    };
    value = escape(offset, 0.0, steps.first);
    for (const double share : work.retryShares) {
      if (value != kUncertainEscape || !work.checked || share <= 0.0) {
        break;
      }
      work.retried.fetch_add(1, std::memory_order_relaxed);
      value = escape(offset, share, steps.retry);
    }
    for (const double share : kPreciseStepShares) {
      if (value != kUncertainEscape || !work.checked || !work.doubleDoublePass) {
        break;
      }
      work.doubleDouble.fetch_add(1, std::memory_order_relaxed);
      value = escape(precise, share, steps.doubleDouble);
    }
  }
  if (value == kUncertainEscape) {
    // The passes above leave the derivative as it started when they cannot decide.
    value =
        EscapeOfPixelInMpfr(work, x, y, n, steps.stop, escaped, Distance ? &derivative : nullptr);
  }
  if constexpr (Distance) {
    *distance = value <= static_cast<float>(n)
                    ? DistanceInPixels(*escaped, derivative, work.c, Formula, 2.0)
                    : kFarFromTheSet;
  }
  return value;
}

template <class T>
using PixelFunction = float (*)(const Perturbation<T>&, std::int32_t, std::int32_t, std::int32_t,
                                PixelRun&, Complex*, float*);

template <class T, bool Distance>
PixelFunction<T> PixelFunctionOf(std::int32_t formula, bool juliaMode) {
  switch (formula) {
    case 2:
      return juliaMode ? &PixelEscape<2, true, T, Distance> : &PixelEscape<2, false, T, Distance>;
    case 3:
      return juliaMode ? &PixelEscape<3, true, T, Distance> : &PixelEscape<3, false, T, Distance>;
    case kSmoothFormula:
      return juliaMode ? &PixelEscape<kSmoothFormula, true, T, Distance>
                       : &PixelEscape<kSmoothFormula, false, T, Distance>;
    default:
      return juliaMode ? &PixelEscape<1, true, T, Distance> : &PixelEscape<1, false, T, Distance>;
  }
}

template <class T>
PixelFunction<T> PixelFunctionFor(std::int32_t formula, bool juliaMode, bool distance = false) {
  return distance ? PixelFunctionOf<T, true>(formula, juliaMode)
                  : PixelFunctionOf<T, false>(formula, juliaMode);
}

// A reference that escapes before the limit leaves the pixels that live longer to go on from
// the start of the orbit with differences as large as their values, which is no better than
// plain double. So a reference that escapes early is replaced by the pixel that lived longest
// on a sparse lattice rendered against it, a few times at most.
constexpr int kReferenceRounds = 4;
constexpr std::int32_t kLatticeSide = 48;

template <class T>
class DeepRenderer {
 public:
  DeepRenderer(const DeepParameters& p, const DeepView& view, const DeepOptions& options)
      : p_(p), view_(view), options_(options) {}

  // The reference orbits and tables, once for every row rendered afterwards.
  std::optional<RenderFailure> Prepare(const RenderControl& control) {
    try {
      if (const auto failure = PrepareReferences(control)) {
        return Failure(*failure);
      }
    } catch (const std::bad_alloc&) {
      return Failure(RenderFailureKind::OutOfMemory);
    }
    return std::nullopt;
  }

  // Single pixels, in blocks of a few dozen handed out to the threads.
  std::optional<RenderFailure> RenderPixels(std::span<const PixelPlace> places,
                                            std::span<float> out,
                                            const RenderControl& control) const {
    constexpr std::int64_t kPixelsPerBlock = 64;
    const PixelFunction<T> pixel = PixelFunctionFor<T>(p_.FormulaNumber, p_.JuliaMode);
    const std::int32_t n = p_.IterationLimit;
    const auto count = static_cast<std::int64_t>(places.size());
    const auto blocks = static_cast<std::int32_t>((count + kPixelsPerBlock - 1) / kPixelsPerBlock);
    ProgressReport progress(control);
    const Stopwatch watch(statistics_.times.pixels, statisticsMutex_);
    const ColumnRun run = RunColumns(blocks, control.threads, control.stop, [&] {
      return [&](std::int32_t block) -> std::optional<RenderFailureKind> {
        const std::int64_t first = std::int64_t{block - 1} * kPixelsPerBlock;
        const std::int64_t last = std::min(first + kPixelsPerBlock, count);
        PixelRun steps(control.stop);
        for (std::int64_t i = first; i < last; ++i) {
          if (control.stop.stop_requested()) {
            return RenderFailureKind::Cancelled;
          }
          const PixelPlace place = places[static_cast<std::size_t>(i)];
          out[static_cast<std::size_t>(i)] =
              pixel(*work_, place.x, place.y, n, steps, nullptr, nullptr);
        }
        AddSteps(steps);
        progress.ColumnFinished(static_cast<std::int32_t>(last - first));
        return std::nullopt;
      };
    });
    if (run.failure) {
      return Failure(*run.failure);
    }
    if (run.stopped) {
      return Failure(RenderFailureKind::Cancelled);
    }
    return std::nullopt;
  }

  // Rows rows.first.. of the picture into `values`, cell (x, r) holding row rows.first + r − 1;
  // the escaped values and the distances likewise where their grids are given.
  std::optional<RenderFailure> RenderRows(RowSpan rows, Grid<float>& values,
                                          const RenderControl& control,
                                          Grid<Complex>* escapedValues,
                                          Grid<float>* distances) const {
    const PixelFunction<T> pixel =
        PixelFunctionFor<T>(p_.FormulaNumber, p_.JuliaMode, distances != nullptr);
    const std::int32_t n = p_.IterationLimit;
    ProgressReport progress(control);
    std::optional<Stopwatch> watch(std::in_place, statistics_.times.pixels, statisticsMutex_);
    const ColumnRun run = RunColumns(p_.ImageWidth, control.threads, control.stop, [&] {
      return [&](std::int32_t x) -> std::optional<RenderFailureKind> {
        auto column = values.column(x);
        Complex* escaped = escapedValues == nullptr ? nullptr : escapedValues->column(x).data();
        float* distance = distances == nullptr ? nullptr : distances->column(x).data();
        PixelRun steps(control.stop);
        for (std::int32_t r = 0; r < rows.count; ++r) {
          // A column of deep pixels can take long; a stop must not wait for it.
          if (control.stop.stop_requested()) {
            return RenderFailureKind::Cancelled;
          }
          column[static_cast<std::size_t>(r)] =
              pixel(*work_, x, rows.first + r, n, steps, escaped == nullptr ? nullptr : escaped + r,
                    distance == nullptr ? nullptr : distance + r);
        }
        AddSteps(steps);
        progress.ColumnFinished(rows.count);
        return std::nullopt;
      };
    });
    watch.reset();
    std::optional<RenderFailure> failure;
    if (run.failure) {
      failure = Failure(*run.failure);
    } else if (run.stopped) {
      failure = Failure(RenderFailureKind::Cancelled);
    }
    if (failure) {
      ClearUnfinishedColumns(values, run);
    }
    return failure;
  }

  DeepStatistics Statistics() const {
    const std::scoped_lock lock(statisticsMutex_);
    DeepStatistics statistics = statistics_;
    statistics.retriedPixels = work_ ? work_->retried.load() : 0;
    statistics.doubleDoublePixels = work_ ? work_->doubleDouble.load() : 0;
    statistics.recomputedPixels = work_ ? work_->recomputed.load() : 0;
    return statistics;
  }

 private:
  void AddSteps(const PixelRun& steps) const {
    const std::scoped_lock lock(statisticsMutex_);
    statistics_.firstPassSteps += steps.first;
    statistics_.retrySteps += steps.retry;
    statistics_.doubleDoubleSteps += steps.doubleDouble;
  }

  std::optional<RenderFailureKind> PrepareReferences(const RenderControl& control) {
    const mpfr_prec_t precision = view_.precision;
    const MpfrNumber zero(precision);
    work_ = std::make_unique<Perturbation<T>>();
    work_->view = &view_;
    work_->parameters = &p_;
    work_->checked = options_.checked;
    work_->retryShares = options_.retryShares;
    work_->doubleDoublePass = options_.doubleDouble &&
                              view_.log2Spacing >= -static_cast<double>(kDoubleDoubleSpacingBits);
    const double wholeSpacing = std::floor(view_.log2Spacing);
    work_->spacing = ExtendedNumber(std::exp2(view_.log2Spacing - wholeSpacing),
                                    static_cast<std::int64_t>(wholeSpacing));
    work_->c = {view_.cReal.ToDouble(), view_.cImag.ToDouble()};  // a Julia set's
    OrbitRequest request;
    request.formula = p_.FormulaNumber;
    request.IterationLimit = p_.IterationLimit;
    request.precision = precision;
    request.cReal = &view_.cReal;
    request.cImag = &view_.cImag;
    if (p_.JuliaMode) {
      request.zReal = &zero;
      request.zImag = &zero;
      const Stopwatch watch(statistics_.times.reference, statisticsMutex_);
      auto rebaseOrbit =
          ComputeReferenceOrbit(request, control.stop, options_.referenceIterations,
                                SmallValues(work_->rebaseSmall), LowParts(work_->rebaseLow));
      if (!rebaseOrbit) {
        return RenderFailureKind::Cancelled;
      }
      work_->rebaseOrbit = std::move(*rebaseOrbit);
    }
    Placement placement{p_.ImageWidth, p_.ImageHeight};
    for (int round = 0;; ++round) {
      const MpfrNumber real = PointAt(view_.bounds[0], view_.bounds[1], placement.twiceColumn,
                                      p_.ImageWidth, precision);
      const MpfrNumber imag =
          PointAt(view_.bounds[2], view_.bounds[3], placement.twiceRow, p_.ImageHeight, precision);
      if (p_.JuliaMode) {
        request.zReal = &real;
        request.zImag = &imag;
      } else {
        request.zReal = &zero;
        request.zImag = &zero;
        request.cReal = &real;
        request.cImag = &imag;
      }
      // Frames of one centre share their first orbit; it is computed at the deepest's precision.
      const SharedReference* shared = options_.sharedReference;
      // Read where it lies rather than copied: a movie's frames in flight then share its memory
      // and its cache lines.
      if (round == 0 && shared != nullptr && ServesAsReference(*shared, p_, precision)) {
        work_->firstOrbitValues = shared->orbit;
        std::vector<SmallReferenceValue> noSmall;
        std::vector<Complex> noLow;
        work_->firstSmallValues = SmallValues(noSmall) != nullptr
                                      ? std::span<const SmallReferenceValue>(shared->small)
                                      : std::span<const SmallReferenceValue>();
        work_->firstLowValues = LowParts(noLow) != nullptr ? std::span<const Complex>(shared->low)
                                                           : std::span<const Complex>();
      } else {
        std::vector<SmallReferenceValue> small;
        std::vector<Complex> low;
        std::optional<std::vector<Complex>> orbit;
        {
          const Stopwatch watch(statistics_.times.reference, statisticsMutex_);
          orbit = ComputeReferenceOrbit(request, control.stop, options_.referenceIterations,
                                        SmallValues(small), LowParts(low));
        }
        if (!orbit) {
          return RenderFailureKind::Cancelled;
        }
        const auto escapes = static_cast<std::int32_t>(orbit->size());  // its escape value
        if (round > 0 && escapes <= static_cast<std::int32_t>(work_->firstOrbitValues.size())) {
          break;  // no better than the one in use
        }
        work_->firstOrbit = std::move(*orbit);
        work_->firstLow = std::move(low);
        work_->firstSmall = std::move(small);
        work_->firstOrbitValues = work_->firstOrbit;
        work_->firstLowValues = work_->firstLow;
        work_->firstSmallValues = work_->firstSmall;
      }
      const auto escapes = static_cast<std::int32_t>(work_->firstOrbitValues.size());
      {
        const Stopwatch watch(statistics_.times.table, statisticsMutex_);
        Arrange(placement, control);
      }
      if (work_->firstTable.stopped() || work_->rebaseTable.stopped()) {
        return RenderFailureKind::Cancelled;
      }
      if (escapes > p_.IterationLimit || round + 1 == kReferenceRounds) {
        break;
      }
      std::optional<std::pair<Placement, float>> longest;
      {
        const Stopwatch watch(statistics_.times.lattice, statisticsMutex_);
        longest = LongestLivingPixel(control);
      }
      if (!longest) {
        return RenderFailureKind::Cancelled;
      }
      if (longest->second <= static_cast<float>(escapes)) {
        break;
      }
      placement = longest->first;
    }
    return control.stop.stop_requested() ? std::optional(RenderFailureKind::Cancelled)
                                         : std::nullopt;
  }

  // Where the orbits' small values go: only the extended-exponent iteration uses them.
  static std::vector<SmallReferenceValue>* SmallValues(std::vector<SmallReferenceValue>& values) {
    return std::is_same_v<T, ExtendedNumber> ? &values : nullptr;
  }

  // Where the orbits' low parts go: only the double iteration uses them.
  static std::vector<Complex>* LowParts(std::vector<Complex>& values) {
    return std::is_same_v<T, double> ? &values : nullptr;
  }

  // The offsets and tables for a reference at `placement`.
  void Arrange(Placement placement, const RenderControl& control) {
    const mpfr_prec_t precision = view_.precision;
    const bool low = std::is_same_v<T, double>;
    if (!p_.JuliaMode && work_->firstOrbitValues.size() > 1) {
      work_->c = work_->firstOrbitValues[1];  // Z₁ = 0^d + c of the reference
    }
    work_->columns =
        OffsetsFrom<T>(view_.bounds[0], view_.bounds[1], p_.ImageWidth, placement.twiceColumn,
                       precision, low ? &work_->columnsLow : nullptr);
    work_->rows = OffsetsFrom<T>(view_.bounds[2], view_.bounds[3], p_.ImageHeight,
                                 placement.twiceRow, precision, low ? &work_->rowsLow : nullptr);
    const T columnMost = LargestMagnitude(work_->columns);
    const T rowMost = LargestMagnitude(work_->rows);
    const T deltaCMaximum =
        p_.JuliaMode ? T(0.0) : Sqrt(columnMost * columnMost + rowMost * rowMost);
    const std::int32_t degree = DegreeOf(p_.FormulaNumber);
    const float radius = EscapeRadiusOf(p_.FormulaNumber);
    if (options_.approximation) {
      work_->firstTable = ApproximationTable<T>(
          work_->firstOrbitValues, degree, p_.JuliaMode, deltaCMaximum, radius,
          options_.approximationTolerance, control.stop, work_->firstLowValues);
      if (p_.JuliaMode && work_->rebaseTable.StepCount() == 0) {
        work_->rebaseTable =
            ApproximationTable<T>(work_->rebaseOrbit, degree, p_.JuliaMode, deltaCMaximum, radius,
                                  options_.approximationTolerance, control.stop, work_->rebaseLow);
      }
    }
    work_->first = {work_->firstOrbitValues, options_.approximation ? &work_->firstTable : nullptr,
                    work_->firstSmallValues, work_->firstLowValues};
    work_->rebase = p_.JuliaMode
                        ? ReferenceTrack<T>{work_->rebaseOrbit,
                                            options_.approximation ? &work_->rebaseTable : nullptr,
                                            work_->rebaseSmall, work_->rebaseLow}
                        : work_->first;
  }

  // The pixel of the lattice with the highest escape value, the first of them in column
  // order, so the choice does not depend on the thread count.
  std::optional<std::pair<Placement, float>> LongestLivingPixel(const RenderControl& control) {
    const std::int32_t strideX = std::max(1, p_.ImageWidth / kLatticeSide);
    const std::int32_t strideY = std::max(1, p_.ImageHeight / kLatticeSide);
    const std::int32_t columns = (p_.ImageWidth - 1) / strideX + 1;
    const std::int32_t rows = (p_.ImageHeight - 1) / strideY + 1;
    const PixelFunction<T> pixel = PixelFunctionFor<T>(p_.FormulaNumber, p_.JuliaMode);
    Grid<float> lattice(columns, rows);
    const ColumnRun run = RunColumns(columns, control.threads, control.stop, [&] {
      return [&](std::int32_t k) -> std::optional<RenderFailureKind> {
        const std::int32_t x = 1 + (k - 1) * strideX;
        for (std::int32_t j = 1; j <= rows; ++j) {
          if (control.stop.stop_requested()) {
            return RenderFailureKind::Cancelled;
          }
          PixelRun steps(control.stop);  // not the picture's
          lattice.at(k, j) =
              pixel(*work_, x, 1 + (j - 1) * strideY, p_.IterationLimit, steps, nullptr, nullptr);
        }
        return std::nullopt;
      };
    });
    if (run.failure || run.stopped) {
      return std::nullopt;
    }
    std::pair<Placement, float> best{{}, -1.0f};
    for (std::int32_t k = 1; k <= columns; ++k) {
      for (std::int32_t j = 1; j <= rows; ++j) {
        if (lattice.at(k, j) > best.second) {
          best = {{2 * (1 + (k - 1) * static_cast<std::int64_t>(strideX)),
                   2 * (1 + (j - 1) * static_cast<std::int64_t>(strideY))},
                  lattice.at(k, j)};
        }
      }
    }
    return best;
  }

  const DeepParameters& p_;
  const DeepView& view_;
  const DeepOptions& options_;
  std::unique_ptr<Perturbation<T>> work_;
  mutable std::mutex statisticsMutex_;
  mutable DeepStatistics statistics_;
};

}  // namespace

struct DeepRows::State {
  DeepParameters parameters;
  DeepView view;
  DeepOptions options;
  // Refers to the members above, which therefore never move.
  std::variant<DeepRenderer<double>, DeepRenderer<ExtendedNumber>> renderer;

  State(const DeepParameters& p, DeepView v, const DeepOptions& o, bool extended)
      : parameters(p),
        view(std::move(v)),
        options(o),
        renderer(extended ? decltype(renderer)(std::in_place_index<1>, parameters, view, options)
                          : decltype(renderer)(std::in_place_index<0>, parameters, view, options)) {
  }
};

std::variant<DeepRows, RenderFailure> DeepRows::Prepare(const DeepParameters& parameters,
                                                        const RenderControl& control,
                                                        const DeepOptions& options) {
  if (DegreeOf(parameters.FormulaNumber) == 0) {
    return Failure(RenderFailureKind::NoDeepPower);
  }
  if (control.stop.stop_requested()) {
    return Failure(RenderFailureKind::Cancelled);
  }
  DeepView view;
  if (auto failure = ReadView(parameters, view)) {
    return std::move(*failure);
  }
  const bool extended =
      options.extendedExponent || view.log2Spacing < -static_cast<double>(kExtendedExponentBits);
  auto state = std::make_unique<State>(parameters, std::move(view), options, extended);
  if (parameters.ImageWidth >= 1 && parameters.ImageHeight >= 1) {
    const auto failure =
        std::visit([&](auto& renderer) { return renderer.Prepare(control); }, state->renderer);
    if (failure) {
      return *failure;
    }
  }
  return DeepRows(std::move(state));
}

DeepRows::DeepRows(std::unique_ptr<State> state) : state_(std::move(state)) {}
DeepRows::DeepRows(DeepRows&&) noexcept = default;
DeepRows& DeepRows::operator=(DeepRows&&) noexcept = default;
DeepRows::~DeepRows() = default;

bool DeepRows::extendedExponent() const {
  return state_->renderer.index() == 1;
}

DeepStatistics DeepRows::statistics() const {
  return std::visit([](const auto& renderer) { return renderer.Statistics(); }, state_->renderer);
}

std::optional<RenderFailure> DeepRows::Render(RowSpan rows, Grid<float>& values,
                                              const RenderControl& control,
                                              Grid<Complex>* escapedValues,
                                              Grid<float>* distances) const {
  const DeepParameters& p = state_->parameters;
  if (values.width() != p.ImageWidth || values.height() != rows.count) {
    values = Grid<float>(p.ImageWidth, rows.count);
  }
  if (rows.count < 1) {
    return std::nullopt;
  }
  return std::visit(
      [&](const auto& renderer) {
        return renderer.RenderRows(rows, values, control, escapedValues, distances);
      },
      state_->renderer);
}

std::optional<RenderFailure> DeepRows::RenderPixels(std::span<const PixelPlace> places,
                                                    std::span<float> out,
                                                    const RenderControl& control) const {
  if (places.empty()) {
    return std::nullopt;
  }
  return std::visit(
      [&](const auto& renderer) { return renderer.RenderPixels(places, out, control); },
      state_->renderer);
}

DeepEscapes RenderDeepEscapes(const DeepParameters& parameters, const RenderControl& control,
                              const DeepOptions& options) {
  DeepEscapes result;
  result.values =
      Grid<float>(std::max(parameters.ImageWidth, 0), std::max(parameters.ImageHeight, 0));
  if (DegreeOf(parameters.FormulaNumber) != 0 &&
      (parameters.ImageWidth < 1 || parameters.ImageHeight < 1)) {
    return result;
  }
  std::variant<DeepRows, RenderFailure> prepared = DeepRows::Prepare(parameters, control, options);
  if (auto* failure = std::get_if<RenderFailure>(&prepared)) {
    result.failure = std::move(*failure);
    return result;
  }
  const DeepRows& rows = std::get<DeepRows>(prepared);
  result.extendedExponent = rows.extendedExponent();
  if (options.keepEscapedValues) {
    result.escapedValues = Grid<Complex>(parameters.ImageWidth, parameters.ImageHeight);
  }
  if (options.keepDistances) {
    result.distances = Grid<float>(parameters.ImageWidth, parameters.ImageHeight);
  }
  if (options.pixels.empty()) {
    result.failure = rows.Render({1, parameters.ImageHeight}, result.values, control,
                                 options.keepEscapedValues ? &result.escapedValues : nullptr,
                                 options.keepDistances ? &result.distances : nullptr);
  } else {
    // Only the listed pixels inside the picture.
    std::vector<PixelPlace> places;
    for (const auto& [x, y] : options.pixels) {
      if (x >= 1 && x <= parameters.ImageWidth && y >= 1 && y <= parameters.ImageHeight) {
        places.push_back({x, y});
      }
    }
    std::vector<float> out(places.size());
    result.failure = rows.RenderPixels(places, out, control);
    for (std::size_t k = 0; k < places.size(); ++k) {
      result.values.at(places[k].x, places[k].y) = out[k];
    }
  }
  const DeepStatistics statistics = rows.statistics();
  result.retriedPixels = statistics.retriedPixels;
  result.doubleDoublePixels = statistics.doubleDoublePixels;
  result.recomputedPixels = statistics.recomputedPixels;
  result.firstPassSteps = statistics.firstPassSteps;
  result.retrySteps = statistics.retrySteps;
  result.doubleDoubleSteps = statistics.doubleDoubleSteps;
  result.times = statistics.times;
  return result;
}

PlainRender RenderDeepPlain(const DeepParameters& parameters, const RenderControl& control,
                            const DeepOptions& options) {
  const DeepEscapes escapes = RenderDeepEscapes(parameters, control, options);
  const std::int32_t width = escapes.values.width();
  const std::int32_t height = escapes.values.height();
  PlainRender result{BandGrid(width, height), escapes.failure};
  if (escapes.failure) {
    return result;
  }
  for (std::int32_t x = 1; x <= width; ++x) {
    const auto values = escapes.values.column(x);
    auto bands = result.grid.column(x);
    for (std::size_t row = 0; row < values.size(); ++row) {
      bands[row] = BandOf(parameters.IterationLimit, values[row]);
    }
  }
  return result;
}

SmoothRender RenderDeepSmooth(const DeepParameters& parameters, const SmoothPalette& palette,
                              const RenderControl& control, const DeepOptions& options) {
  const DeepEscapes escapes = RenderDeepEscapes(parameters, control, options);
  if (escapes.failure) {
    return SmoothRender{
        BandGrid(escapes.values.width(), escapes.values.height()), {}, escapes.failure};
  }
  return ColourSmoothEscapes(escapes.values, parameters.IterationLimit, parameters.JuliaMode,
                             palette, control);
}

PlainRender RenderPlainAtAnyDepth(const DeepParameters& parameters, const RenderControl& control,
                                  const DeepOptions& options) {
  if (IsDeepView(parameters)) {
    return RenderDeepPlain(parameters, control, options);
  }
  const ShallowReading shallow = ToRenderParameters(parameters);
  if (shallow.failure) {
    return PlainRender{
        BandGrid(std::max(parameters.ImageWidth, 0), std::max(parameters.ImageHeight, 0)),
        shallow.failure};
  }
  return RenderPlain(shallow.parameters, control);
}

SmoothRender RenderSmoothAtAnyDepth(const DeepParameters& parameters, const SmoothPalette& palette,
                                    const RenderControl& control, const DeepOptions& options) {
  if (IsDeepView(parameters)) {
    return RenderDeepSmooth(parameters, palette, control, options);
  }
  const ShallowReading shallow = ToRenderParameters(parameters);
  if (shallow.failure) {
    return SmoothRender{
        BandGrid(std::max(parameters.ImageWidth, 0), std::max(parameters.ImageHeight, 0)),
        {},
        shallow.failure};
  }
  return RenderSmooth(shallow.parameters, palette, control);
}

}  // namespace mengenschau
