// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <mpfr.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace mengenschau {

// One MPFR number that owns its storage. Every operation rounds to nearest.
class MpfrNumber {
 public:
  explicit MpfrNumber(mpfr_prec_t precision);
  MpfrNumber(mpfr_prec_t precision, double value);
  MpfrNumber(const MpfrNumber& other);
  MpfrNumber(MpfrNumber&& other) noexcept;
  MpfrNumber& operator=(const MpfrNumber& other);
  MpfrNumber& operator=(MpfrNumber&& other) noexcept;
  ~MpfrNumber();

  // A decimal text with a point as separator and an optional exponent ("-0.75", "1e-300",
  // "+2.5E+3"), read at `precision` bits; nothing else (no blanks, no "inf" or "nan").
  static std::optional<MpfrNumber> Parse(std::string_view text, mpfr_prec_t precision);

  mpfr_ptr get() { return value_; }
  mpfr_srcptr get() const { return value_; }
  mpfr_prec_t precision() const { return mpfr_get_prec(value_); }

  double ToDouble() const { return mpfr_get_d(value_, MPFR_RNDN); }
  // The value as mantissa · 2^exponent with 0.5 ≤ |mantissa| < 1 (mantissa 0 for zero), so
  // magnitudes far beyond the double range survive.
  double Mantissa(std::int64_t& exponent) const;
  // A decimal text with `digits` significant digits that Parse reads back, in exponent form.
  std::string ToText(std::size_t digits) const;
  // The power of ten of the leading decimal digit (0 for zero).
  long LeadingDigitPower() const;

 private:
  mpfr_t value_;
};

// Bits a text of this length can carry, and a margin: enough to hold the decimal exactly
// enough that the view it names is the one rendered.
mpfr_prec_t PrecisionForText(std::string_view text);

}  // namespace mengenschau
