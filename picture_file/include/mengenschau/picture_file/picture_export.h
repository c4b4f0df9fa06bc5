// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "mengenschau/engine/deep_parameters.h"
#include "mengenschau/engine/render_parameters.h"
#include "mengenschau/engine/render_pass.h"
#include "mengenschau/engine/smooth_colouring.h"
#include "mengenschau/picture_file/picture_file.h"
#include "mengenschau/picture_file/png_writer.h"

namespace mengenschau {

enum class ExportFormat { Png, Bmp };

inline constexpr std::int32_t kLargestExportSide = 65536;
inline constexpr std::int32_t kLargestSupersampling = 8;
// How far, in stored bytes of a channel, a pixel's one sample may lie from its neighbours'
// before an adaptive export computes its sub-pixels; smaller steps are taken for none.
inline constexpr int kAdaptiveThreshold = 2;
// Sub-pixels rendered at a time by default: 16 MiB of escape values, a few dozen output rows of
// a wide picture.
inline constexpr std::int64_t kStripeSubPixels = std::int64_t{1} << 22;

// A picture rendered and written a stripe of rows at a time, so that its size does not bound
// the memory it takes.
struct ExportRequest {
  // The view: ImageWidth × ImageHeight is the size of the file (each 1 to kLargestExportSide).
  // SmoothColouring chooses the "Spezial" colouring, which computes formula 5 whatever
  // FormulaNumber says, as the render does.
  RenderParameters view;
  // The same view at the full precision of its texts, when there is one. Where the
  // (s·W) × (s·H) picture is deep at its own pixel spacing (IsDeepView), its rows come from the
  // deep render of it, one reference orbit and table computed once for the whole export;
  // otherwise `view` is rendered as it is.
  std::optional<DeepParameters> deep;
  // The colouring, as the picture file writer takes it.
  PictureColouring colouring;
  // The tables and offset that "Spezial" blends from, as RenderSmooth takes them; a scale that
  // is not plain colours every sub-pixel as RenderPictureAtAnyDepth colours it, in stripes too
  // (see ExportScaledPicture).
  SmoothPalette blend;
  // s: each pixel of the file is the mean, in linear light, of the colours of the s × s pixels
  // at its place in the (s·W) × (s·H) picture of the same region. 1 to kLargestSupersampling.
  std::int32_t supersampling = 1;
  // Adaptive supersampling: first one sample a pixel (its sub-pixel s·(x − 1) + ⌈s / 2⌉,
  // s·(y − 1) + ⌈s / 2⌉, at its centre for odd s), then the other sub-pixels only of a pixel
  // whose sample differs from one of its eight neighbours' by more than kAdaptiveThreshold in a
  // channel: that pixel is the full export's, the others keep the colour of their one sample.
  // "Spezial" then blends with the band ranges of the one samples.
  bool adaptive = false;
  // When set, receives the pixels averaged from their sub-pixels (all of them without
  // `adaptive`).
  std::int64_t* refinedPixels = nullptr;
  // When set, true while a deep export computes its reference orbits and tables, before its
  // first pixel (seconds of a deep view of many iterations), false otherwise.
  std::atomic<bool>* computingReference = nullptr;
  ExportFormat format = ExportFormat::Png;
  std::filesystem::path path;
  // Written into standard output, which stays open, instead of `path`.
  bool standardOutput = false;
  std::vector<PngText> texts;  // PNG only
  // At most this many sub-pixels are rendered at a time (but always one output row): what
  // bounds the memory of an export of any size.
  std::int64_t stripeSubPixels = kStripeSubPixels;
};

struct ExportFailure {
  bool cancelled = false;  // stopped through the control; nothing to tell the user
  std::string message;     // German, for the user; empty when cancelled
};

// The pixels an export computes: s² · W · H, twice for "Spezial", whose first pass gathers
// each band's range over the whole picture before the second colours it, and twice for a
// colour scale (blend.scale) "automatisch" on a deep picture, whose first pass gathers the steps
// between neighbouring escape values that choose its density. The control's finished-pixel count
// rises by that much in all (it is added to, never reset) and has reached it when the file is put
// in place.
std::int64_t ExportPixelCount(const ExportRequest& request);

// Renders and writes the picture of `request`, spreading every step over the control's
// threads. The result equals the picture file of the same view pixel for pixel (the BMP byte
// for byte) when s = 1, the deep picture too. The file replaces `path` whole when everything
// succeeded; a stop request (looked at between blocks of columns), a failed render or a failed
// write leaves the old file as it was and no temporary file behind.
std::optional<ExportFailure> ExportPicture(const ExportRequest& request,
                                           const RenderControl& control = {});

}  // namespace mengenschau
