// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <variant>
#include <vector>

#include "mengenschau/engine/bilinear_approximation.h"
#include "mengenschau/engine/deep_parameters.h"
#include "mengenschau/engine/deep_step_counts.h"
#include "mengenschau/engine/grid.h"
#include "mengenschau/engine/render_failure.h"
#include "mengenschau/engine/render_pass.h"
#include "mengenschau/engine/render_rows.h"
#include "mengenschau/engine/smooth_colouring.h"

namespace mengenschau {

struct SharedReference;

struct DeepOptions {
  // The merged linear steps; off only to compare against, in tests and benchmarks.
  bool approximation = true;
  // The relative size of the dropped terms a merged step tolerates; see ApproximationTable.
  double approximationTolerance = kApproximationTolerance;
  // Extended-exponent differences at any depth, as past the range of double; on only to hold
  // their arithmetic against the brute force on views of the double range, in tests.
  bool extendedExponent = false;
  // When set, raised by the iterations of the reference orbits as they are computed: up to
  // IterationLimit for the first, as much again for the orbit of 0 of a Julia set, and for
  // each of up to three replacements of a reference that escaped early.
  std::atomic<std::int64_t>* referenceIterations = nullptr;
  // The per-pixel bound and the recomputation of the pixels it cannot vouch for; off only to
  // compare against, in tests and benchmarks: each pixel then takes what double computed.
  bool checked = true;
  // Where the first pass cannot decide a pixel, it is iterated again taking only the merged
  // steps that drop at most these shares of the linear term, in turn (0: none), before
  // double-double.
  std::array<double, 2> retryShares = kRetryStepShares;
  // Double-double for the pixels the passes in double cannot decide; off only to send them
  // straight to MPFR, in tests.
  bool doubleDouble = true;
  // When not empty, only these pixels (column, row from 1) are computed, their escape values
  // only; the others stay 0.
  std::vector<std::pair<std::int32_t, std::int32_t>> pixels;
  // Keeps for each escaped pixel the value its escape test looked at, for the continuous
  // escape value.
  bool keepEscapedValues = false;
  // Carries each pixel's derivative along for the estimate of its distance to the set; the
  // escape values stay what they are without it.
  bool keepDistances = false;
  // When set and ServesAsReference, the first reference orbit, instead of computing it; read
  // in place, so it must outlive the render (and the DeepRows prepared with it).
  const SharedReference* sharedReference = nullptr;
};

// The distance of a pixel that does not escape: none to speak of.
inline constexpr float kFarFromTheSet = 1e30f;

struct DeepEscapes {
  // ImageWidth × ImageHeight escape values, those IteratePoint gives for the exact pixel
  // centres; complete only when there is no failure.
  Grid<float> values;
  std::optional<RenderFailure> failure;
  // Whether the differences were extended-exponent numbers (a pixel spacing below
  // 2^−kExtendedExponentBits), for the benchmarks.
  bool extendedExponent = false;
  // With DeepOptions::keepEscapedValues: z_{i−1} of each pixel that escaped in iteration i,
  // beyond the radius (0 for the others); empty otherwise.
  Grid<Complex> escapedValues = {};
  // With DeepOptions::keepDistances: each escaped pixel's estimated distance to the set in
  // pixels (kFarFromTheSet for the others); empty otherwise.
  Grid<float> distances = {};
  // The pixels whose count double could not vouch for, iterated again in double-double, and
  // those that could not be decided in either, recomputed in MPFR.
  std::int64_t doubleDoublePixels = 0;
  std::int64_t recomputedPixels = 0;
  // The pixels the first pass could not decide, iterated again in double with shorter steps.
  std::int64_t retriedPixels = 0;
  // The steps of the first pass over every pixel (double or extended exponent), and of the
  // double-double passes.
  DeepStepCounts firstPassSteps;
  DeepStepCounts retrySteps;
  DeepStepCounts doubleDoubleSteps;
  DeepTimes times;
};

// The deep render: one reference orbit in MPFR at the centre of the view (a second one, of 0,
// for Julia sets), every pixel perturbed against it in double, or in extended-exponent numbers
// once the pixel spacing leaves the range of double, on all threads, the same picture at every
// thread count. Formula 4 gives NoDeepPower and computes nothing; a text that does not read
// gives NotANumber with its field's caption. A stop request gives Cancelled, also during the
// reference orbit.
DeepEscapes RenderDeepEscapes(const DeepParameters& parameters, const RenderControl& control = {},
                              const DeepOptions& options = {});

// A deep view made ready once, its reference orbits and tables computed at the precision of its
// texts, against which the rows of the picture are then rendered a stripe at a time: the
// values are those RenderDeepEscapes gives for the same rows of the whole picture, bit for bit,
// since it renders through this.
class DeepRows {
 public:
  // What RenderDeepEscapes computes before its first pixel; its failures too.
  static std::variant<DeepRows, RenderFailure> Prepare(const DeepParameters& parameters,
                                                       const RenderControl& control = {},
                                                       const DeepOptions& options = {});

  // The escape values of `rows` (from 1 at the bottom) of the picture, every column: `values`
  // becomes ImageWidth × rows.count (reused when it already is), cell (x, r) holding row
  // rows.first + r − 1. On all of the control's threads; the finished-pixel count rises by each
  // column's pixels. A stop request gives Cancelled, and `values` is then incomplete. Needs
  // 1 <= rows.first and rows.first + rows.count − 1 <= ImageHeight.
  // `escapedValues` and `distances`, when given, must have the size of `values` and receive
  // what DeepEscapes keeps with the options of the same names (which they need not be).
  std::optional<RenderFailure> Render(RowSpan rows, Grid<float>& values,
                                      const RenderControl& control = {},
                                      Grid<Complex>* escapedValues = nullptr,
                                      Grid<float>* distances = nullptr) const;

  // The escape values of single pixels, out[i] that of places[i], each exactly what Render
  // gives it. Spread over the control's threads; the finished-pixel count rises by each
  // pixel. Needs out.size() == places.size() and every place inside the picture.
  std::optional<RenderFailure> RenderPixels(std::span<const PixelPlace> places,
                                            std::span<float> out,
                                            const RenderControl& control = {}) const;

  // Whether the differences are extended-exponent numbers.
  bool extendedExponent() const;

  // What the pixels rendered so far took: the passes, their steps and the time.
  DeepStatistics statistics() const;

  DeepRows(DeepRows&&) noexcept;
  DeepRows& operator=(DeepRows&&) noexcept;
  ~DeepRows();

 private:
  struct State;
  explicit DeepRows(std::unique_ptr<State> state);
  std::unique_ptr<State> state_;
};

// The band numbers of a deep view, as RenderPlain gives them for a shallow one.
PlainRender RenderDeepPlain(const DeepParameters& parameters, const RenderControl& control = {},
                            const DeepOptions& options = {});

// The "Spezial" colouring of a deep view, as RenderSmooth gives it for a shallow one.
SmoothRender RenderDeepSmooth(const DeepParameters& parameters, const SmoothPalette& palette,
                              const RenderControl& control = {}, const DeepOptions& options = {});

// A view at any depth: past the threshold of IsDeepView the deep render, otherwise the view
// rounded to doubles through RenderPlain or RenderSmooth, today's arithmetic bit for bit.
PlainRender RenderPlainAtAnyDepth(const DeepParameters& parameters,
                                  const RenderControl& control = {},
                                  const DeepOptions& options = {});
SmoothRender RenderSmoothAtAnyDepth(const DeepParameters& parameters, const SmoothPalette& palette,
                                    const RenderControl& control = {},
                                    const DeepOptions& options = {});

// Below this pixel spacing (about 10⁻²⁹⁵) the differences are held in extended-exponent
// numbers: δc and δ² leave the range of double there.
inline constexpr int kExtendedExponentBits = 980;

// Below this pixel spacing (about 10⁻²⁷⁰) no pixel is iterated in double-double: the bound
// takes a double-double's rounding as 2⁻¹⁰⁴ of its value, which holds while all its 106 bits
// lie above 2⁻¹⁰²², for values above 2⁻⁹¹⁶. At this spacing a pixel's δc lies above that
// with 20 bits to spare for the differences and products smaller than it; below it, the
// pixels double cannot decide go to MPFR instead, as they do past the range of double.
inline constexpr int kDoubleDoubleSpacingBits = 896;

}  // namespace mengenschau
