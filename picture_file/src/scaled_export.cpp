// SPDX-License-Identifier: GPL-3.0-or-later
#include "scaled_export.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "export_sinks.h"
#include "mengenschau/engine/deep_threshold.h"
#include "mengenschau/engine/neighbour_steps.h"
#include "mengenschau/engine/scaled_rows.h"
#include "mengenschau/picture_file/linear_light.h"
#include "parallel_items.h"
#include "pixel_colours.h"
#include "reference_phase.h"

namespace mengenschau {
namespace {

using Colour = std::array<std::uint8_t, 3>;

constexpr std::int32_t kColumnsPerItem = 16;
// A stripe of a colour scale may take this many times the bytes of the request's stripe of
// escape values (the own colourings hold two grids of them, 8 bytes a sub-pixel): 128 MiB by
// default, so that its one or two rows of relief and of neighbouring samples are a small share.
constexpr std::int64_t kBytesPerStripeSubPixel = 32;

RenderParameters SubView(const ExportRequest& request) {
  RenderParameters sub = request.view;
  sub.ImageWidth *= request.supersampling;
  sub.ImageHeight *= request.supersampling;
  return sub;
}

std::int64_t SubPixels(const ExportRequest& request) {
  const std::int64_t s = request.supersampling;
  return s * s * request.view.ImageWidth * std::int64_t{request.view.ImageHeight};
}

// Whether "automatisch" needs a pass of its own over the whole picture's escape values.
bool ChoosesScale(const ExportRequest& request) {
  if (!request.blend.scale.automatic) {
    return false;
  }
  const std::optional<DeepParameters> deep = DeepOf(request, SubView(request));
  return deep && IsDeepView(*deep);
}

// The bytes a stripe holds of each sub-pixel at its peak: the band (4), three channels of
// doubles (24), the stored colour (3), and for a deep picture its escape value (4), the value
// its escape test saw when smooth (16) and the distance when shaded (4).
std::int64_t StripeBytesPerSubPixel(const ExportRequest& request) {
  const ColourScale& scale = request.blend.scale;
  return 4 + 24 + 3 + 4 + (scale.smooth ? 16 : 0) + (scale.NeedsDistance() ? 4 : 0);
}

// The coloured sub-pixels of rows first.. of a stripe, as the picture file stores them: blue
// first, row after row.
class StripeColours {
 public:
  void Reset(std::int32_t first, std::int32_t rows, std::int32_t width) {
    first_ = first;
    width_ = width;
    bytes_.resize(3 * static_cast<std::size_t>(rows) * static_cast<std::size_t>(width));
  }
  // Sub-pixel (x, y) of the whole sub-picture, each from 1, row 1 at the bottom.
  std::uint8_t* Place(std::int32_t x, std::int32_t y) { return bytes_.data() + Offset(x, y); }
  Colour At(std::int32_t x, std::int32_t y) const {
    const std::uint8_t* p = bytes_.data() + Offset(x, y);
    return {p[0], p[1], p[2]};
  }

 private:
  std::size_t Offset(std::int32_t x, std::int32_t y) const {
    return 3 * (static_cast<std::size_t>(y - first_) * static_cast<std::size_t>(width_) +
                static_cast<std::size_t>(x - 1));
  }
  std::int32_t first_ = 1;
  std::int32_t width_ = 0;
  std::vector<std::uint8_t> bytes_;
};

// Rows rows.first.. of the rendered stripe as the picture file writer colours them (the set's
// colour by the diagonal of the whole sub-picture); why a pixel cannot be stored, or nothing.
std::optional<std::string> StoreColours(const ScaledStripe& stripe, RowSpan rows,
                                        const PixelColours& colours, StripeColours& out,
                                        std::int32_t threads) {
  const SmoothRender& render = stripe.render;
  const std::int32_t width = render.grid.width();
  out.Reset(rows.first, rows.count, width);
  const Bgr* setColours = colours.SetColoursByDiagonal();
  const std::int64_t items = (width + kColumnsPerItem - 1) / kColumnsPerItem;
  std::vector<std::optional<std::string>> failures(static_cast<std::size_t>(items));
  ForEachItem(items, ItemWorkers(threads, items), [&](std::int32_t, std::int64_t item) {
    const auto first = static_cast<std::int32_t>(item) * kColumnsPerItem + 1;
    const std::int32_t last = std::min(first + kColumnsPerItem - 1, width);
    for (std::int32_t x = first; x <= last; ++x) {
      for (std::int32_t y = rows.first; y < rows.first + rows.count; ++y) {
        const std::int32_t held = y - stripe.held.first + 1;
        const std::int32_t band = render.grid.at(x, held);
        std::uint8_t* pixel = out.Place(x, y);
        if (band == 0) {
          std::memcpy(pixel, setColours[x + y].data(), 3);
          continue;
        }
        if (band < 0) {
          failures[static_cast<std::size_t>(item)] = NegativeBand(band, x, y);
          return;
        }
        const double values[3] = {render.channels.blue.at(x, held),
                                  render.channels.green.at(x, held),
                                  render.channels.red.at(x, held)};
        for (int channel = 0; channel < 3; ++channel) {
          const double rounded = RoundedColour(values[channel]);
          if (!(rounded >= 0.0 && rounded <= 255.0)) {  // also catches NaN
            failures[static_cast<std::size_t>(item)] = ColourValueOutOfRange(rounded);
            return;
          }
          pixel[channel] = static_cast<std::uint8_t>(rounded);
        }
      }
    }
  });
  for (auto& failure : failures) {
    if (failure) {
      return std::move(failure);
    }
  }
  return std::nullopt;
}

Colour MeanOf(const StripeColours& sub, std::int32_t s, std::int32_t x, std::int32_t y) {
  std::uint32_t light[3] = {0, 0, 0};
  for (std::int32_t i = 1; i <= s; ++i) {
    for (std::int32_t j = 1; j <= s; ++j) {
      const Colour c = sub.At(s * (x - 1) + i, s * (y - 1) + j);
      for (int channel = 0; channel < 3; ++channel) {
        light[channel] += LinearLight(c[channel]);
      }
    }
  }
  const auto count = static_cast<std::uint32_t>(s * s);
  return {StoredValue(RoundedMean(light[0], count)), StoredValue(RoundedMean(light[1], count)),
          StoredValue(RoundedMean(light[2], count))};
}

bool Differs(const Colour& a, const Colour& b) {
  for (int channel = 0; channel < 3; ++channel) {
    if (std::abs(int{a[channel]} - int{b[channel]}) > kAdaptiveThreshold) {
      return true;
    }
  }
  return false;
}

std::optional<ExportFailure> RenderFailed(const RenderFailure& failure) {
  if (failure.kind == RenderFailureKind::Cancelled) {
    return ExportFailure{true, {}};
  }
  return ExportFailure{false, DescribeRenderFailure(failure)};
}

void AddPixels(const RenderControl& control, std::int64_t pixels) {
  if (control.finishedPixels != nullptr) {
    control.finishedPixels->fetch_add(pixels, std::memory_order_relaxed);
  }
}

// The first pass of "automatisch" on a deep picture: the steps between the escape values of
// every two neighbours in a column, a stripe of rows at a time, the pairs across two stripes
// from the row each stripe leaves behind.
std::optional<ExportFailure> ChooseScale(ScaledRows& rows, const ExportRequest& request,
                                         const RenderParameters& sub, const RenderControl& quiet,
                                         const RenderControl& control) {
  const std::int32_t width = sub.ImageWidth;
  const auto perStripe = static_cast<std::int32_t>(
      std::clamp<std::int64_t>(request.stripeSubPixels / std::max(width, 1), 1, sub.ImageHeight));
  NeighbourSteps steps(rows.IterationLimit());
  Grid<float> values;
  std::vector<float> below;  // the top row of the stripe before
  for (std::int32_t first = 1; first <= sub.ImageHeight; first += perStripe) {
    const std::int32_t count = std::min(perStripe, sub.ImageHeight - first + 1);
    if (auto failure = rows.Escapes({first, count}, values, quiet)) {
      return RenderFailed(*failure);
    }
    steps.AddColumns(std::span(values.column(1).data(),
                               static_cast<std::size_t>(width) * static_cast<std::size_t>(count)),
                     count);
    below.resize(static_cast<std::size_t>(width));
    for (std::int32_t x = 1; x <= width; ++x) {
      if (first > 1) {
        steps.AddPair(below[static_cast<std::size_t>(x - 1)], values.at(x, 1));
      }
      below[static_cast<std::size_t>(x - 1)] = values.at(x, count);
    }
    AddPixels(control, std::int64_t{count} * width);
  }
  rows.ChooseScale(steps);
  return std::nullopt;
}

}  // namespace

std::int64_t ScaledExportPixelCount(const ExportRequest& request) {
  return (ChoosesScale(request) ? 2 : 1) * SubPixels(request);
}

std::optional<ExportFailure> ExportScaledPicture(const ExportRequest& request,
                                                 const RenderControl& control) {
  const std::int32_t s = request.supersampling;
  const bool adaptive = request.adaptive && s > 1;
  const std::int32_t width = request.view.ImageWidth;
  const std::int32_t height = request.view.ImageHeight;
  const RenderParameters sub = SubView(request);
  const std::optional<DeepParameters> deep = DeepOf(request, sub);

  const PixelColours colours(request.colouring, sub.ImageWidth, sub.ImageHeight);
  if (colours.failure()) {
    return ExportFailure{false, *colours.failure()};
  }
  // The progress is counted a stripe at a time, the rows of relief and samples besides not.
  RenderControl quiet = control;
  quiet.finishedPixels = nullptr;
  ReferencePhase reference(request.computingReference, deep && IsDeepView(*deep));
  std::variant<ScaledRows, RenderFailure> prepared =
      ScaledRows::Prepare(sub, deep, request.blend, quiet);
  reference.End();
  if (auto* failure = std::get_if<RenderFailure>(&prepared)) {
    return RenderFailed(*failure);
  }
  ScaledRows& rows = std::get<ScaledRows>(prepared);
  if (rows.ChoosesScale()) {
    if (auto failure = ChooseScale(rows, request, sub, quiet, control)) {
      return failure;
    }
  }
  if (control.stop.stop_requested()) {
    return ExportFailure{true, {}};
  }

  auto begun = BeginExportSink(request, control.threads, std::nullopt);
  if (auto* failure = std::get_if<WriteFailure>(&begun)) {
    return ExportFailure{false, std::move(failure->description)};
  }
  ExportSink& sink = *std::get<std::unique_ptr<ExportSink>>(begun);
  const RowLayout layout = sink.Layout();

  // A pixel's one sample, as the adaptive export of the own colouring takes it; an adaptive
  // stripe colours the samples of the output rows next to it too.
  const std::int32_t k = (s + 1) / 2;
  const std::int32_t extraRows = (adaptive ? 2 * s : 0) + 2;
  const std::int64_t subRows = std::max<std::int64_t>(
      1, request.stripeSubPixels * kBytesPerStripeSubPixel /
             (StripeBytesPerSubPixel(request) * std::max(sub.ImageWidth, 1)));
  const auto stripeRows =
      static_cast<std::int32_t>(std::clamp<std::int64_t>((subRows - extraRows) / s, 1, height));
  const std::int32_t stripes = (height + stripeRows - 1) / stripeRows;

  ScaledStripe stripe;
  StripeColours picture;
  const auto sample = [&](std::int32_t x, std::int32_t y) {
    return picture.At(s * (x - 1) + k, s * (y - 1) + k);
  };
  const auto refine = [&](std::int32_t x, std::int32_t y) {
    if (!adaptive) {
      return true;
    }
    const Colour own = sample(x, y);
    for (std::int32_t dx = -1; dx <= 1; ++dx) {
      for (std::int32_t dy = -1; dy <= 1; ++dy) {
        const std::int32_t nx = x + dx;
        const std::int32_t ny = y + dy;
        if (nx >= 1 && nx <= width && ny >= 1 && ny <= height && Differs(own, sample(nx, ny))) {
          return true;
        }
      }
    }
    return false;
  };

  std::atomic<std::int64_t> refined{0};
  std::vector<std::uint8_t> out(layout.rowBytes * static_cast<std::size_t>(stripeRows), 0);
  const std::int64_t items = (width + kColumnsPerItem - 1) / kColumnsPerItem;
  const std::int32_t workers = ItemWorkers(control.threads, items);
  for (std::int32_t i = 0; i < stripes; ++i) {
    // The file's order: BMP from the bottom stripe up, PNG from the top down.
    const std::int32_t bottom = (layout.topFirst ? stripes - 1 - i : i) * stripeRows + 1;
    const std::int32_t count = std::min(stripeRows, height - bottom + 1);
    const std::int32_t top = bottom + count - 1;
    const std::int32_t low = adaptive && bottom > 1 ? s * (bottom - 2) + k : s * (bottom - 1) + 1;
    const std::int32_t high = adaptive && top < height ? s * top + k : s * top;
    const RowSpan needed{low, high - low + 1};
    if (auto failure = rows.Render(needed, stripe, quiet)) {
      return RenderFailed(*failure);
    }
    if (auto failure = StoreColours(stripe, needed, colours, picture, control.threads)) {
      return ExportFailure{false, std::move(*failure)};
    }
    ForEachItem(items, workers, [&](std::int32_t, std::int64_t item) {
      const auto first = static_cast<std::int32_t>(item) * kColumnsPerItem + 1;
      const std::int32_t last = std::min(first + kColumnsPerItem - 1, width);
      std::int64_t mine = 0;
      for (std::int32_t f = 0; f < count; ++f) {
        const std::int32_t y = layout.topFirst ? top - f : bottom + f;
        std::uint8_t* row = out.data() + static_cast<std::size_t>(f) * layout.rowBytes;
        for (std::int32_t x = first; x <= last; ++x) {
          Colour bgr = sample(x, y);
          if (s > 1 && refine(x, y)) {
            bgr = MeanOf(picture, s, x, y);
            ++mine;
          }
          std::uint8_t* pixel = row + 3 * static_cast<std::size_t>(x - 1);
          layout.Put(pixel, bgr.data());
        }
      }
      refined.fetch_add(mine, std::memory_order_relaxed);
    });
    if (auto failure = sink.Write(std::span(out.data(), layout.rowBytes * count), count)) {
      return ExportFailure{false, std::move(failure->description)};
    }
    AddPixels(control, std::int64_t{s} * s * width * count);
  }
  if (auto failure = sink.Finish()) {
    return ExportFailure{false, std::move(failure->description)};
  }
  if (request.refinedPixels != nullptr) {
    *request.refinedPixels = s > 1 ? refined.load() : std::int64_t{width} * height;
  }
  return std::nullopt;
}

std::optional<DeepParameters> DeepOf(const ExportRequest& request, const RenderParameters& view) {
  if (!request.deep) {
    return std::nullopt;
  }
  DeepParameters deep = *request.deep;
  deep.ImageWidth = view.ImageWidth;
  deep.ImageHeight = view.ImageHeight;
  deep.SmoothColouring = view.SmoothColouring;
  deep.FormulaNumber = view.FormulaNumber;
  return deep;
}

}  // namespace mengenschau
