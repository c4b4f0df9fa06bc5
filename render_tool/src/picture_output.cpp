// SPDX-License-Identifier: GPL-3.0-or-later
#include "picture_output.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <mutex>
#include <string>
#include <variant>
#include <vector>

#include "memory_need.h"
#include "mengenschau/engine/deep_threshold.h"
#include "mengenschau/engine/render_picture.h"
#include "mengenschau/location_file/location_writing.h"
#include "mengenschau/palettes/palette_catalogue.h"
#include "mengenschau/palettes/random_palette.h"
#include "mengenschau/picture_file/picture_colouring.h"
#include "mengenschau/picture_file/picture_export.h"
#include "mengenschau/picture_file/picture_file.h"
#include "mengenschau/picture_file/png_from_bitmap.h"
#include "mengenschau/picture_file/png_text_reading.h"
#include "mengenschau/picture_file/png_writer.h"
#include "mengenschau/platform/file_writing.h"
#include "progress_line.h"
#include "tool_messages.h"

namespace mengenschau {
namespace {

// "Spezial" renders in two passes over the pixels: their orbits, then the blend of their colours,
// a few operations a pixel against the orbits' hundreds of iterations and more.
const std::vector<double> kSmoothPassShares{0.99, 0.01};

// --save-location: the location file, or standard output for "-".
int SaveLocation(const RenderToolOptions& options) {
  if (!options.saveLocation) {
    return kWritten;
  }
  if (!IsStandardOutput(*options.saveLocation)) {
    const auto failure = WriteLocationFile(*options.saveLocation, options.location);
    return failure ? Fail(failure->description) : kWritten;
  }
  const std::string text = FormatLocation(options.location);
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
  const auto failure = ReplacingFile::StandardOutput().Commit({bytes, text.size()});
  return failure ? Fail(failure->description) : kWritten;
}

std::string SizeText(const RenderParameters& parameters) {
  return std::to_string(parameters.ImageWidth) + "x" + std::to_string(parameters.ImageHeight);
}

// The options' palette: its own file's, or a numbered one's. The tool writes no preview strip
// of the random palette: its tables are all it needs.
PaletteTables PaletteOf(const RenderToolOptions& options) {
  if (options.paletteFile) {
    return options.paletteFile->tables;
  }
  RandomPalette randomPalette;
  if (options.PaletteNumber == kRandomPaletteNumber) {
    BuildRandomPaletteWithoutPreview(randomPalette, *options.seed);
  }
  return LookUpPalette(options.PaletteNumber, randomPalette.tables);
}

// A supersampled picture goes through the export, which renders, averages and writes it in
// stripes, so that its memory stays bounded at any size.
int ExportSupersampled(const RenderToolOptions& options, const std::filesystem::path& output) {
  const PaletteTables palette = PaletteOf(options);
  ExportRequest request;
  request.view = options.parameters;
  request.deep = options.fullPrecision;
  request.colouring =
      ColouringFor(palette, options.PaletteOffset, options.SetColour, options.PaintSetWithPalette);
  request.blend = SmoothPalette{palette.blue, palette.green, palette.red, options.PaletteOffset,
                                options.colourScale};
  request.supersampling = options.supersample;
  request.adaptive = options.adaptive;
  request.format = options.format;
  request.path = output;
  request.standardOutput = options.standardOutput;
  if (request.format == ExportFormat::Png) {
    request.texts.push_back({std::string(kPngLocationKeyword), FormatLocation(options.location)});
  }
  std::optional<ExportFailure> failure;
  {
    ProgressLine progress(ExportPixelCount(request), {1.0}, !options.quiet);
    request.computingReference = &progress.computingReference();
    RenderControl control;
    control.threads = options.threads;
    control.finishedPixels = &progress.finished();
    failure = ExportPicture(request, control);
  }
  if (failure) {
    return Fail(failure->message.empty() ? std::string("Die Berechnung wurde abgebrochen.")
                                         : failure->message);
  }
  return SaveLocation(options);
}

}  // namespace

int WritePicture(RenderToolOptions& options, const std::filesystem::path& output,
                 const DeepOptions& deep) {
  const RenderParameters& parameters = options.parameters;
  // A colour scale holds its colours as the smooth colouring does, and its export the whole
  // picture of sub-pixels, as a render of that size.
  const bool whole = !options.colourScale.IsPlain();
  RenderParameters held = parameters;
  if (whole) {
    held.ImageWidth *= options.supersample;
    held.ImageHeight *= options.supersample;
    held.SmoothColouring = true;
  }
  // Before anything is allocated: a render that cannot get its memory is refused whole.
  const std::uint64_t need = RenderMemoryNeed(held, options.threads);
  const std::string needText = "ein Bild von " + SizeText(held) + " Pixeln braucht etwa " +
                               MegabytesText(need) + " Arbeitsspeicher";
  // A supersampled or larger picture is made in stripes and needs no more than a few of them.
  const bool inStripes =
      options.supersample > 1 ||
      std::max(parameters.ImageWidth, parameters.ImageHeight) > kMaxToolImageSize;
  if (const auto available = AvailableMemory();
      (!inStripes || whole) && available && need > *available) {
    return Fail(needText + ", verfügbar sind nur etwa " + MegabytesText(*available) + ".");
  }
  {
    // The frames of a movie in flight at once are all of one size and say the same.
    static std::mutex messageMutex;
    const std::scoped_lock lock(messageMutex);
    std::snprintf(outOfMemoryMessage, sizeof outOfMemoryMessage,
                  "%s: nicht genug Arbeitsspeicher: %s.", std::string(kToolName).c_str(),
                  needText.c_str());
  }

  // The seed the clock gives goes into the location too, so that it names this very picture.
  if (options.PaletteNumber == kRandomPaletteNumber && !options.seed) {
    options.seed = UniformSource::ClockSeed();
    options.location.seed = options.seed;
  }

  if (inStripes) {
    return ExportSupersampled(options, output);
  }

  // Opened before the render, so that a place that cannot be written is known at once. A PNG
  // carries its location as text, so that the window opens it as that location.
  std::variant<ReplacingFile, WriteFailure> opened = WriteFailure{};
  std::optional<PngWriter> png;
  opened = options.standardOutput ? ReplacingFile::StandardOutput() : ReplacingFile::Open(output);
  if (const WriteFailure* failure = std::get_if<WriteFailure>(&opened)) {
    return Fail(failure->description);
  }
  if (options.format == ExportFormat::Png) {
    const PngText text{std::string(kPngLocationKeyword), FormatLocation(options.location)};
    std::variant<PngWriter, WriteFailure> begun =
        PngWriter::Begin(std::move(std::get<ReplacingFile>(opened)), output, parameters.ImageWidth,
                         parameters.ImageHeight, std::span(&text, 1));
    if (const WriteFailure* failure = std::get_if<WriteFailure>(&begun)) {
      return Fail(failure->description);
    }
    png.emplace(std::move(std::get<PngWriter>(begun)));
  }

  const PaletteTables palette = PaletteOf(options);

  RenderedPicture render;
  {
    ProgressLine progress(static_cast<std::int64_t>(parameters.ImageWidth) * parameters.ImageHeight,
                          parameters.SmoothColouring && options.colourScale.IsPlain()
                              ? kSmoothPassShares
                              : std::vector{1.0},
                          !options.quiet, options.deep && IsDeepView(*options.deep));
    RenderControl control;
    control.threads = options.threads;
    control.finishedPixels = &progress.finished();
    const SmoothPalette smoothPalette{palette.blue, palette.green, palette.red,
                                      options.PaletteOffset, options.colourScale};
    render = options.deep ? RenderPictureAtAnyDepth(*options.deep, smoothPalette, control, deep)
                          : RenderPicture(parameters, smoothPalette, control);
  }
  if (render.failure) {
    return Fail("Die Berechnung ist fehlgeschlagen: " + DescribeRenderFailure(*render.failure));
  }

  const PictureColouring colouring =
      ColouringFor(palette, options.PaletteOffset, options.SetColour, options.PaintSetWithPalette);
  EncodedPicture picture =
      EncodePicture(render.grid, render.channels ? &*render.channels : nullptr, colouring);
  render = {};  // the grids' memory back before the file is written
  if (picture.failure) {
    return Fail(picture.failure->description);
  }
  if (png) {
    if (const auto failure = WriteBitmapRows(*png, picture.bytes)) {
      return Fail(failure->description);
    }
  } else if (const auto failure = std::get<ReplacingFile>(opened).Commit(picture.bytes)) {
    return Fail(failure->description);
  }
  return SaveLocation(options);
}

}  // namespace mengenschau
