#include "mengenschau/engine/render_pass.h"

#include <cmath>

#include "mengenschau/engine/iterate_point.h"

namespace mengenschau {

PixelSteps StepsOf(const RenderParameters& parameters) {
  const ViewRegion& region = parameters.Region;
  return {(region.realMax - region.realMin) / parameters.ImageWidth,
          (region.imagMax - region.imagMin) / parameters.ImageHeight};
}

std::int32_t BandOf(std::int32_t n, float escapeValue) {
  const double band =
      std::nearbyint(static_cast<double>(n) + 1.0 - static_cast<double>(escapeValue));
  // Only a failed iteration, which abandons the render, leaves a value outside the range.
  return band >= 0.0 && band <= static_cast<double>(n) ? static_cast<std::int32_t>(band) : 0;
}

PlainRender RenderPlain(const RenderParameters& parameters, const RenderControl& control) {
  PlainRender result{BandGrid(parameters.ImageWidth, parameters.ImageHeight), std::nullopt};
  const ViewRegion& region = parameters.Region;
  const std::int32_t n = parameters.IterationLimit;
  ClearFloatingPointFailure();
  const PixelSteps steps = StepsOf(parameters);
  std::int64_t pixels = 0;
  for (std::int32_t x = 1; x <= parameters.ImageWidth; ++x) {
    if (control.stop.stop_requested()) {
      result.failure = RenderFailure{RenderFailureKind::Cancelled, {}, {}};
      return result;
    }
    const double re = PlaneCoordinate(x, steps.real, region.realMin);
    auto column = result.grid.column(x);
    for (std::int32_t y = 1; y <= parameters.ImageHeight; ++y) {
      const double im = PlaneCoordinate(y, steps.imag, region.imagMin);
      const Complex pixel{re, im};
      const float v =
          parameters.JuliaMode
              ? IteratePoint(pixel, parameters.c, n, parameters.FormulaNumber, parameters.Exponent)
              : IteratePoint({0.0, 0.0}, pixel, n, parameters.FormulaNumber, parameters.Exponent);
      column[y - 1] = BandOf(n, v);
    }
    // The column is stored before the flags are read, so no arithmetic of it can be moved
    // past the test.
    if (const auto failure = TakeFloatingPointFailure()) {
      result.failure = RenderFailure{*failure, {}, {}};
      return result;
    }
    pixels += parameters.ImageHeight;
    if (control.finishedPixels != nullptr) {
      control.finishedPixels->fetch_add(parameters.ImageHeight, std::memory_order_relaxed);
    }
    if (control.progress) {
      control.progress(pixels);
    }
  }
  return result;
}

}  // namespace mengenschau
