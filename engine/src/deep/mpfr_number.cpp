// SPDX-License-Identifier: GPL-3.0-or-later
#include "mengenschau/engine/mpfr_number.h"

#include <cctype>
#include <memory>
#include <utility>

namespace mengenschau {
namespace {

// [+-] digits [. digits] [(e|E) [+-] digits], with at least one digit in the mantissa.
bool IsDecimalText(std::string_view text) {
  std::size_t k = 0;
  const auto digits = [&] {
    const std::size_t start = k;
    while (k < text.size() && std::isdigit(static_cast<unsigned char>(text[k])) != 0) {
      ++k;
    }
    return k - start;
  };
  if (k < text.size() && (text[k] == '+' || text[k] == '-')) {
    ++k;
  }
  std::size_t mantissaDigits = digits();
  if (k < text.size() && text[k] == '.') {
    ++k;
    mantissaDigits += digits();
  }
  if (mantissaDigits == 0) {
    return false;
  }
  if (k < text.size() && (text[k] == 'e' || text[k] == 'E')) {
    ++k;
    if (k < text.size() && (text[k] == '+' || text[k] == '-')) {
      ++k;
    }
    if (digits() == 0) {
      return false;
    }
  }
  return k == text.size();
}

}  // namespace

MpfrNumber::MpfrNumber(mpfr_prec_t precision) {
  mpfr_init2(value_, precision);
  mpfr_set_zero(value_, 1);
}

MpfrNumber::MpfrNumber(mpfr_prec_t precision, double value) {
  mpfr_init2(value_, precision);
  mpfr_set_d(value_, value, MPFR_RNDN);
}

MpfrNumber::MpfrNumber(const MpfrNumber& other) {
  mpfr_init2(value_, other.precision());
  mpfr_set(value_, other.value_, MPFR_RNDN);
}

MpfrNumber::MpfrNumber(MpfrNumber&& other) noexcept : MpfrNumber(MPFR_PREC_MIN) {
  mpfr_swap(value_, other.value_);
}

MpfrNumber& MpfrNumber::operator=(const MpfrNumber& other) {
  if (this != &other) {
    mpfr_set_prec(value_, other.precision());
    mpfr_set(value_, other.value_, MPFR_RNDN);
  }
  return *this;
}

MpfrNumber& MpfrNumber::operator=(MpfrNumber&& other) noexcept {
  mpfr_swap(value_, other.value_);
  return *this;
}

MpfrNumber::~MpfrNumber() {
  mpfr_clear(value_);
}

std::optional<MpfrNumber> MpfrNumber::Parse(std::string_view text, mpfr_prec_t precision) {
  if (!IsDecimalText(text)) {
    return std::nullopt;
  }
  MpfrNumber number(precision);
  const std::string owned(text);
  // MPFR takes a leading "+" but not an exponent of more digits than a long holds well; the
  // check above leaves only texts it reads whole.
  char* end = nullptr;
  mpfr_strtofr(number.value_, owned.c_str(), &end, 10, MPFR_RNDN);
  if (end != owned.c_str() + owned.size() || mpfr_nan_p(number.value_) != 0 ||
      mpfr_inf_p(number.value_) != 0) {
    return std::nullopt;
  }
  return number;
}

double MpfrNumber::Mantissa(std::int64_t& exponent) const {
  long e = 0;
  const double mantissa = mpfr_get_d_2exp(&e, value_, MPFR_RNDN);
  exponent = mantissa == 0.0 ? 0 : static_cast<std::int64_t>(e);
  return mantissa;
}

std::string MpfrNumber::ToText(std::size_t digits) const {
  if (mpfr_zero_p(value_) != 0) {
    return "0";
  }
  mpfr_exp_t exponent = 0;
  const std::unique_ptr<char, void (*)(char*)> text(
      mpfr_get_str(nullptr, &exponent, 10, digits, value_, MPFR_RNDN), mpfr_free_str);
  std::string mantissa(text.get());
  std::string sign;
  if (!mantissa.empty() && mantissa.front() == '-') {
    sign = "-";
    mantissa.erase(0, 1);
  }
  while (mantissa.size() > 1 && mantissa.back() == '0') {
    mantissa.pop_back();
  }
  // mpfr_get_str gives 0.DDD × 10^exponent; written as D.DD × 10^(exponent − 1).
  std::string result = sign + mantissa.substr(0, 1);
  if (mantissa.size() > 1) {
    result += "." + mantissa.substr(1);
  }
  const long power = static_cast<long>(exponent) - 1;
  if (power != 0) {
    result += "e" + std::to_string(power);
  }
  return result;
}

mpfr_prec_t PrecisionForText(std::string_view text) {
  // log2(10) < 3.33 bits a digit; an exponent's digits count too, harmlessly.
  return static_cast<mpfr_prec_t>(text.size() * 10 / 3) + 64;
}

long MpfrNumber::LeadingDigitPower() const {
  if (mpfr_zero_p(value_) != 0) {
    return 0;
  }
  mpfr_exp_t exponent = 0;
  char* digits = mpfr_get_str(nullptr, &exponent, 10, 2, value_, MPFR_RNDN);
  mpfr_free_str(digits);
  return static_cast<long>(exponent) - 1;
}

}  // namespace mengenschau
