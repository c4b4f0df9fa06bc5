// SPDX-License-Identifier: GPL-3.0-or-later
#include "mengenschau/picture_file/picture_export.h"

#include <algorithm>
#include <functional>
#include <future>
#include <system_error>
#include <utility>
#include <vector>

#include "adaptive_stripe.h"
#include "bitmap_layout.h"
#include "export_sinks.h"
#include "mengenschau/engine/deep_threshold.h"
#include "mengenschau/engine/render_rows.h"
#include "pixel_colours.h"
#include "pixel_source.h"
#include "reference_phase.h"
#include "scaled_export.h"
#include "stripe_colouring.h"

namespace mengenschau {
namespace {

ExportFailure Failed(std::string message) {
  return {false, std::move(message)};
}

std::optional<std::string> CheckRequest(const ExportRequest& request) {
  const RenderParameters& view = request.view;
  for (const std::int32_t side : {view.ImageWidth, view.ImageHeight}) {
    if (side < 1 || side > kLargestExportSide) {
      return "Die Bildgröße " + std::to_string(view.ImageWidth) + " × " +
             std::to_string(view.ImageHeight) + " liegt außerhalb von 1 bis " +
             std::to_string(kLargestExportSide);
    }
  }
  if (request.supersampling < 1 || request.supersampling > kLargestSupersampling) {
    return "Die Kantenglättung " + std::to_string(request.supersampling) +
           " liegt außerhalb von 1 bis " + std::to_string(kLargestSupersampling);
  }
  if (request.format == ExportFormat::Bmp) {
    return CheckBitmapSize(view.ImageWidth, view.ImageHeight);
  }
  return std::nullopt;
}

// Output rows split into stripes of R rows from the bottom, stripe 0 the lowest; the one stripe
// of fewer rows lies at the end of the file's order (at the top for BMP, at the bottom for PNG),
// so that the colouring and writing left after the last render is the least.
struct Stripes {
  std::int32_t height = 0;
  std::int32_t rows = 0;  // R
  std::int32_t count = 0;
  bool shortAtBottom = false;

  RowSpan Output(std::int32_t i) const {
    if (!shortAtBottom) {
      const std::int32_t first = i * rows + 1;
      return {first, std::min(rows, height - first + 1)};
    }
    const std::int32_t rest = height - (count - 1) * rows;
    return i == 0 ? RowSpan{1, rest} : RowSpan{rest + (i - 1) * rows + 1, rows};
  }
  static RowSpan Sub(RowSpan output, std::int32_t s) {
    return {s * (output.first - 1) + 1, s * output.count};
  }
};

Stripes StripesOf(const ExportRequest& request, bool topFirst) {
  const std::int64_t s = request.supersampling;
  const std::int64_t perRow = s * s * request.view.ImageWidth;
  const std::int32_t height = request.view.ImageHeight;
  const auto rows = static_cast<std::int32_t>(
      std::clamp<std::int64_t>(request.stripeSubPixels / perRow, 1, height));
  return {height, rows, (height + rows - 1) / rows, topFirst};
}

// Finishes stripes (colours them where that is left to do, and writes them) on a thread of
// their own while the next stripe renders, so that the colouring too fills the threads the end
// of a render leaves idle. At most one stripe is finished at a time, so two row buffers and
// two grids of escape values suffice.
class StripeFinisher {
 public:
  // Why a stripe could not be finished: a colour that cannot be stored, or a failed write.
  using Job = std::function<std::optional<ExportFailure>()>;

  ~StripeFinisher() { Wait(); }

  // Waits for the stripe under way; returns its failure, or the first one seen earlier.
  std::optional<ExportFailure> Wait() {
    if (pending_.valid()) {
      auto failure = pending_.get();
      if (failure && !failure_) {
        failure_ = std::move(failure);
      }
    }
    return failure_;
  }

  std::optional<ExportFailure> Start(Job job) {
    if (auto failure = Wait()) {
      return failure;
    }
    try {
      pending_ = std::async(std::launch::async, job);  // a copy: job stays whole for below
    } catch (const std::system_error&) {
      failure_ = job();  // no thread to spare: finish it here
    }
    return failure_;
  }

 private:
  std::future<std::optional<ExportFailure>> pending_;
  std::optional<ExportFailure> failure_;
};

std::optional<ExportFailure> RenderFailed(const RenderFailure& failure) {
  if (failure.kind == RenderFailureKind::Cancelled) {
    return ExportFailure{true, {}};
  }
  return Failed(DescribeRenderFailure(failure));
}

void AddPixels(const RenderControl& control, std::int64_t pixels) {
  if (control.finishedPixels != nullptr) {
    control.finishedPixels->fetch_add(pixels, std::memory_order_relaxed);
  }
}

}  // namespace

std::int64_t ExportPixelCount(const ExportRequest& request) {
  if (!request.blend.scale.IsPlain()) {
    return ScaledExportPixelCount(request);
  }
  const std::int64_t s = request.supersampling;
  const std::int64_t pixels =
      s * s * request.view.ImageWidth * static_cast<std::int64_t>(request.view.ImageHeight);
  return request.view.SmoothColouring ? 2 * pixels : pixels;
}

std::optional<ExportFailure> ExportPicture(const ExportRequest& request,
                                           const RenderControl& control) {
  if (auto failure = CheckRequest(request)) {
    return Failed(std::move(*failure));
  }
  if (!request.blend.scale.IsPlain()) {
    return ExportScaledPicture(request, control);
  }
  const std::int32_t s = request.supersampling;
  const bool smooth = request.view.SmoothColouring;
  const bool adaptive = request.adaptive && s > 1;
  RenderParameters picture = request.view;
  if (smooth) {
    picture.FormulaNumber = kSmoothFormula;
  }
  RenderParameters sub = picture;
  sub.ImageWidth *= s;
  sub.ImageHeight *= s;

  // The sub-pixels from the deep render where their picture is deep at its own pixel spacing,
  // its reference orbit and table computed once for the whole export.
  const std::optional<DeepParameters> deepSub = DeepOf(request, sub);
  ReferencePhase reference(request.computingReference, deepSub && IsDeepView(*deepSub));
  std::variant<PixelSource, RenderFailure> subSource = PixelSource::For(sub, deepSub, control);
  reference.End();
  if (auto* failure = std::get_if<RenderFailure>(&subSource)) {
    return RenderFailed(*failure);
  }
  const PixelSource& subPixels = std::get<PixelSource>(subSource);
  // An adaptive export counts its progress by the sub-pixels each stripe stands for, whatever
  // it computed of them.
  RenderControl quiet = control;
  quiet.finishedPixels = nullptr;
  const RenderControl& renders = adaptive ? quiet : control;
  // One grid is coloured while the next stripe renders into the other.
  Grid<float> grids[2];
  Grid<float>& values = grids[0];

  const PixelColours colours(request.colouring, sub.ImageWidth, sub.ImageHeight);
  if (colours.failure()) {
    return Failed(*colours.failure());
  }
  if (control.stop.stop_requested()) {
    return ExportFailure{true, {}};
  }
  // Only single samples of the plain colouring are known to keep to the palette's colours.
  auto begun = BeginExportSink(request, control.threads,
                               s == 1 && !smooth ? colours.FewColours() : std::nullopt);
  if (auto* failure = std::get_if<WriteFailure>(&begun)) {
    return Failed(std::move(failure->description));
  }
  ExportSink& sink = *std::get<std::unique_ptr<ExportSink>>(begun);

  const Stripes stripes = StripesOf(request, sink.Layout().topFirst);
  const RowLayout layout = sink.Layout();
  // The file's order: BMP from the bottom stripe up, PNG from the top down.
  auto stripeAt = [&](std::int32_t k) { return layout.topFirst ? stripes.count - 1 - k : k; };
  const auto stripeSubPixels = [&](RowSpan output) {
    return std::int64_t{s} * s * output.count * picture.ImageWidth;
  };

  AdaptivePictures pictures;
  pictures.sub = &subPixels;
  pictures.s = s;
  pictures.width = picture.ImageWidth;
  pictures.height = picture.ImageHeight;

  std::vector<BandRange> ranges;
  std::optional<std::int32_t> kept;  // the stripe whose values the first pass left in `values`
  if (smooth) {
    // The first pass runs against the file's order, so that its last stripe is the first
    // one the second pass needs. An adaptive export takes the ranges of its one samples.
    BandRangeCollector collector(sub.IterationLimit, control.threads);
    for (std::int32_t k = stripes.count - 1; k >= 0; --k) {
      const RowSpan output = stripes.Output(stripeAt(k));
      if (adaptive) {
        if (auto failure = OneSamples(pictures, output, values, renders)) {
          return RenderFailed(*failure);
        }
        AddPixels(control, stripeSubPixels(output));
      } else if (auto failure = subPixels.Rows(Stripes::Sub(output, s), values, renders)) {
        return RenderFailed(*failure);
      }
      collector.Add(values);
    }
    ranges = collector.Merged();
    kept = adaptive ? std::nullopt : std::optional(stripeAt(0));
  }

  SubPixelColouring colouring;
  colouring.colours = &colours;
  colouring.n = sub.IterationLimit;
  colouring.smooth = smooth;
  colouring.ranges = &ranges;
  colouring.palette = &request.blend;
  colouring.juliaMode = sub.JuliaMode;
  if (request.blend.green.size() == request.blend.blue.size() &&
      request.blend.red.size() == request.blend.blue.size()) {
    colouring.paletteLength = static_cast<std::int32_t>(request.blend.blue.size()) - 1;
  }
  pictures.subColouring = colouring;
  std::int64_t refined = 0;

  std::vector<std::uint8_t> buffers[2];
  for (auto& buffer : buffers) {
    buffer.assign(layout.rowBytes * static_cast<std::size_t>(stripes.rows), 0);
  }
  const auto written = [&sink](std::span<const std::uint8_t> rows,
                               std::int32_t count) -> std::optional<ExportFailure> {
    if (auto failure = sink.Write(rows, count)) {
      return Failed(std::move(failure->description));
    }
    return std::nullopt;
  };
  StripeFinisher finisher;
  for (std::int32_t k = 0; k < stripes.count; ++k) {
    const std::int32_t i = stripeAt(k);
    const RowSpan output = stripes.Output(i);
    const RowSpan rows = Stripes::Sub(output, s);
    std::vector<std::uint8_t>& buffer = buffers[k % 2];
    // The first pass of "Spezial" left the values of the stripe it ended with in grids[0].
    Grid<float>& grid = grids[k % 2];
    StripeFinisher::Job finish;
    if (adaptive) {
      if (auto failure = AdaptiveStripe(pictures, output, layout, buffer, refined, renders)) {
        return failure->render ? RenderFailed(*failure->render)
                               : Failed(std::move(failure->colour));
      }
      AddPixels(control, stripeSubPixels(output));
      finish = [&written, out = &buffer, output] { return written(*out, output.count); };
    } else {
      if (kept == i) {
        if (control.stop.stop_requested()) {
          return ExportFailure{true, {}};
        }
        AddPixels(control, std::int64_t{rows.count} * sub.ImageWidth);
      } else if (auto failure = subPixels.Rows(rows, grid, renders)) {
        return RenderFailed(*failure);
      }
      finish = [&written, &colouring, &layout, threads = control.threads, in = &grid, out = &buffer,
                output, s]() -> std::optional<ExportFailure> {
        if (auto failure = ColourStripe(*in, output, s, colouring, layout, *out, threads)) {
          return Failed(std::move(*failure));
        }
        return written(*out, output.count);
      };
    }
    if (auto failure = finisher.Start(std::move(finish))) {
      return failure;
    }
  }
  if (auto failure = finisher.Wait()) {
    return failure;
  }
  if (auto failure = sink.Finish()) {
    return Failed(std::move(failure->description));
  }
  if (request.refinedPixels != nullptr) {
    *request.refinedPixels =
        adaptive ? refined : picture.ImageWidth * std::int64_t{picture.ImageHeight};
  }
  return std::nullopt;
}

}  // namespace mengenschau
