// SPDX-License-Identifier: GPL-3.0-or-later
#include "mengenschau/engine/colour_scale.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "mengenschau/engine/neighbour_steps.h"

namespace mengenschau {
namespace {

double Transferred(ColourTransfer transfer, double value) {
  const double v = value > 0.0 ? value : 0.0;
  switch (transfer) {
    case ColourTransfer::SquareRoot:
      return std::sqrt(v);
    case ColourTransfer::CubeRoot:
      return std::cbrt(v);
    case ColourTransfer::Logarithm:
      return std::log1p(v);
    case ColourTransfer::Linear:
      break;
  }
  return v;
}

// Far enough out that the dropped c changes ν by less than 2^-60.
constexpr double kFarSquaredModulus = 0x1p64;
constexpr int kMostExtraSteps = 64;

Complex Power(Complex z, double p) {
  const double modulus = std::pow(std::hypot(z.x, z.y), p);
  const double angle = std::atan2(z.y, z.x) * p;
  return {modulus * std::cos(angle), modulus * std::sin(angle)};
}

Complex Times(Complex a, Complex b) {
  return {a.x * b.x - a.y * b.y, a.x * b.y + a.y * b.x};
}

Complex MapOf(std::int32_t formula, double p, Complex z, Complex c) {
  Complex next;
  switch (formula) {
    case 2:
      next = Times(Times(z, z), z);
      break;
    case 3: {
      const Complex square = Times(z, z);
      next = Times(square, square);
      break;
    }
    case 4:
      next = Power(z, p);
      break;
    default:
      next = Times(z, z);
      break;
  }
  return {next.x + c.x, next.y + c.y};
}

}  // namespace

std::string_view TransferName(ColourTransfer transfer) {
  switch (transfer) {
    case ColourTransfer::SquareRoot:
      return "sqrt";
    case ColourTransfer::CubeRoot:
      return "cbrt";
    case ColourTransfer::Logarithm:
      return "log";
    case ColourTransfer::Linear:
      break;
  }
  return "linear";
}

std::optional<ColourTransfer> TransferNamed(std::string_view name) {
  for (const ColourTransfer transfer : {ColourTransfer::Linear, ColourTransfer::SquareRoot,
                                        ColourTransfer::CubeRoot, ColourTransfer::Logarithm}) {
    if (TransferName(transfer) == name) {
      return transfer;
    }
  }
  return std::nullopt;
}

std::string_view ShadingName(Shading shading) {
  switch (shading) {
    case Shading::Distance:
      return "distance";
    case Shading::Relief:
      return "relief";
    case Shading::None:
      break;
  }
  return "none";
}

std::optional<Shading> ShadingNamed(std::string_view name) {
  for (const Shading shading : {Shading::None, Shading::Distance, Shading::Relief}) {
    if (ShadingName(shading) == name) {
      return shading;
    }
  }
  return std::nullopt;
}

ColourScale AutomaticScale(std::span<const float> values, std::int32_t height, std::int32_t n,
                           ColourScale scale) {
  NeighbourSteps steps(n);
  steps.AddColumns(values, height);
  return steps.Chosen(scale);
}

bool IsColourDensity(double density) {
  return density >= kSmallestColourDensity && density <= kLargestColourDensity;
}

double PalettePosition(const ColourScale& scale, std::int32_t n, double nu) {
  const double top = static_cast<double>(n) + 1.0;
  if (scale.transfer == ColourTransfer::Linear) {
    return scale.density * (top - nu);
  }
  return scale.density * (Transferred(scale.transfer, top) - Transferred(scale.transfer, nu));
}

double MapDegree(std::int32_t formula, double p) {
  switch (formula) {
    case 2:
      return 3.0;
    case 3:
      return 4.0;
    case 4:
      return p > 1.0 && std::isfinite(p) ? p : 0.0;
    default:
      return 2.0;
  }
}

double ContinuousEscape(float escapeValue, Complex escaped, Complex c, std::int32_t formula,
                        double p) {
  const double iteration = std::floor(static_cast<double>(escapeValue));
  const double degree = MapDegree(formula, p);
  const double radius = formula == kSmoothFormula ? 9.0 : 4.0;
  Complex z = escaped;
  double norm = z.x * z.x + z.y * z.y;
  if (degree == 0.0 || !(norm > radius * radius) || !std::isfinite(norm)) {
    return iteration;
  }
  // z is z_m with m = i − 1.
  double m = iteration - 1.0;
  for (int step = 0; step < kMostExtraSteps && norm < kFarSquaredModulus; ++step) {
    const Complex next = MapOf(formula, p, z, c);
    const double nextNorm = next.x * next.x + next.y * next.y;
    if (!std::isfinite(nextNorm)) {
      break;
    }
    z = next;
    norm = nextNorm;
    m += 1.0;
  }
  return m + 1.0 - std::log(0.5 * std::log(norm) / std::log(radius)) / std::log(degree);
}

}  // namespace mengenschau
