// SPDX-License-Identifier: GPL-3.0-or-later
#include "mengenschau/location_file/movie_frames.h"

#include <algorithm>
#include <array>
#include <iterator>

#include "mengenschau/engine/mpfr_number.h"

namespace mengenschau {
namespace {

// The width's digits: far below anything a frame-to-frame factor shows.
constexpr std::size_t kWidthDigits = 20;
// The centre's last digit lies this many powers of ten below the width's first.
constexpr long kCentreDigitsBelowWidth = 20;

std::int64_t BinaryExponent(const MpfrNumber& value) {
  std::int64_t exponent = 0;
  value.Mantissa(exponent);
  return exponent;
}

// Enough bits that the sums and the differences of the two keyframes' texts are exact before
// the width's last digits, and 64 more for the powers and the quotient.
mpfr_prec_t SegmentPrecision(const CentreAndWidth& a, const CentreAndWidth& b) {
  mpfr_prec_t precision = 64;
  for (const std::string* text : {&a.real, &a.imag, &a.width, &b.real, &b.imag, &b.width}) {
    precision = std::max(precision, PrecisionForText(*text));
  }
  std::int64_t largestCentre = 0;
  for (const std::string* text : {&a.real, &a.imag, &b.real, &b.imag}) {
    const MpfrNumber value = *MpfrNumber::Parse(*text, precision);
    if (mpfr_zero_p(value.get()) == 0) {
      largestCentre = std::max(largestCentre, BinaryExponent(value));
    }
  }
  const std::int64_t smallestWidth =
      std::min(BinaryExponent(*MpfrNumber::Parse(a.width, precision)),
               BinaryExponent(*MpfrNumber::Parse(b.width, precision)));
  return precision +
         static_cast<mpfr_prec_t>(std::max<std::int64_t>(0, largestCentre - smallestWidth)) + 64;
}

CentreAndWidth Between(const CentreAndWidth& a, const CentreAndWidth& b, std::int64_t step,
                       std::int64_t steps) {
  const mpfr_prec_t precision = SegmentPrecision(a, b);
  const auto read = [precision](const std::string& text) {
    return *MpfrNumber::Parse(text, precision);
  };
  const MpfrNumber w0 = read(a.width);
  const MpfrNumber w1 = read(b.width);
  MpfrNumber width(precision);
  MpfrNumber share(precision);  // how far the centre has gone from c₀ to c₁
  if (mpfr_equal_p(w0.get(), w1.get()) != 0) {
    width = w0;
    mpfr_set_si(share.get(), static_cast<long>(step), MPFR_RNDN);
    mpfr_div_si(share.get(), share.get(), static_cast<long>(steps), MPFR_RNDN);
  } else {
    // w(t) = 2^(log₂ w₀ + (log₂ w₁ − log₂ w₀) · step / steps)
    MpfrNumber log0(precision);
    MpfrNumber log1(precision);
    mpfr_log2(log0.get(), w0.get(), MPFR_RNDN);
    mpfr_log2(log1.get(), w1.get(), MPFR_RNDN);
    mpfr_sub(log1.get(), log1.get(), log0.get(), MPFR_RNDN);
    mpfr_mul_si(log1.get(), log1.get(), static_cast<long>(step), MPFR_RNDN);
    mpfr_div_si(log1.get(), log1.get(), static_cast<long>(steps), MPFR_RNDN);
    mpfr_add(log0.get(), log0.get(), log1.get(), MPFR_RNDN);
    mpfr_exp2(width.get(), log0.get(), MPFR_RNDN);
    // (w₀ − w(t)) / (w₀ − w₁)
    MpfrNumber span(precision);
    mpfr_sub(share.get(), w0.get(), width.get(), MPFR_RNDN);
    mpfr_sub(span.get(), w0.get(), w1.get(), MPFR_RNDN);
    mpfr_div(share.get(), share.get(), span.get(), MPFR_RNDN);
  }
  const long lastPower = width.LeadingDigitPower() - kCentreDigitsBelowWidth;
  const auto centre = [&](const std::string& from, const std::string& to) {
    MpfrNumber c0 = read(from);
    MpfrNumber value = read(to);
    mpfr_sub(value.get(), value.get(), c0.get(), MPFR_RNDN);
    mpfr_mul(value.get(), value.get(), share.get(), MPFR_RNDN);
    mpfr_add(value.get(), value.get(), c0.get(), MPFR_RNDN);
    const long digits = std::max(1L, value.LeadingDigitPower() - lastPower + 1);
    return value.ToText(static_cast<std::size_t>(digits));
  };
  return CentreAndWidth{centre(a.real, b.real), centre(a.imag, b.imag), width.ToText(kWidthDigits)};
}

}  // namespace

CentreAndWidth FrameView(const Movie& movie, std::int64_t frame) {
  const auto& frames = movie.keyframeFrames;
  const auto at = std::lower_bound(frames.begin(), frames.end(), frame);
  const auto k = static_cast<std::size_t>(std::distance(frames.begin(), at));
  if (at != frames.end() && *at == frame) {
    return movie.keyframes[k];
  }
  return Between(movie.keyframes[k - 1], movie.keyframes[k], frame - frames[k - 1],
                 frames[k] - frames[k - 1]);
}

Location FrameLocation(const Movie& movie, std::int64_t frame) {
  Location location = movie.frame;
  location.view = FrameView(movie, frame);
  return location;
}

}  // namespace mengenschau
