// SPDX-License-Identifier: GPL-3.0-or-later
#include "mengenschau/render_tool/render_options.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <vector>

#include "location_options.h"
#include "mengenschau/engine/deep_threshold.h"
#include "mengenschau/engine/mpfr_number.h"
#include "mengenschau/location_file/view_range.h"
#include "mengenschau/palettes/palette_catalogue.h"
#include "mengenschau/palettes/palette_file.h"
#include "mengenschau/platform/number_text.h"
#include "mengenschau/window_model/location_source.h"
#include "option_table.h"
#include "parse_error_text.h"

namespace mengenschau {
namespace {

const NumberLocale kScriptLocale{".", ","};
const std::string kHelpHint = "\nAlle Optionen zeigt: mengenschau-render --help";

std::string Prefixed(const std::string& message) {
  return std::string(kToolName) + ": " + message;
}

struct BadOption {
  std::string message;
};

[[noreturn]] void Refuse(const std::string& option, const std::string& accepted,
                         const std::string& given) {
  throw BadOption{Prefixed(option + ": erwartet " + accepted + ", erhalten „" + given + "“")};
}

std::vector<std::string> Split(const std::string& text, char separator) {
  std::vector<std::string> parts(1);
  for (const char c : text) {
    if (c == separator) {
      parts.emplace_back();
    } else {
      parts.back() += c;
    }
  }
  return parts;
}

std::int32_t WholeIn(const std::string& text, std::int32_t low, std::int32_t high,
                     const std::string& option, const std::string& accepted,
                     const std::string& given) {
  const auto value = ParseInteger(text);
  if (!value || *value < low || *value > high) {
    Refuse(option, accepted, given);
  }
  return *value;
}

double Decimal(const std::string& text, const std::string& option, const std::string& accepted,
               const std::string& given) {
  const auto value = ParseDecimal(text, kScriptLocale);
  if (!value) {
    Refuse(option, accepted, given);
  }
  return *value;
}

std::vector<double> Decimals(const std::string& text, std::size_t count, const std::string& option,
                             const std::string& accepted) {
  const std::vector<std::string> parts = Split(text, ',');
  if (parts.size() != count) {
    Refuse(option, accepted, text);
  }
  std::vector<double> values;
  for (const std::string& part : parts) {
    values.push_back(Decimal(part, option, accepted, text));
  }
  return values;
}

BgrColour Colour(const std::string& text) {
  const std::string& accepted = AcceptedBy("--set-colour");
  std::uint32_t rgb = 0;
  const char* last = text.data() + text.size();
  const auto [end, error] = std::from_chars(text.data(), last, rgb, 16);
  if (text.size() != 6 || error != std::errc{} || end != last) {
    Refuse("--set-colour", accepted, text);
  }
  return BgrColour{static_cast<std::int32_t>(rgb & 0xFF),
                   static_cast<std::int32_t>((rgb >> 8) & 0xFF),
                   static_cast<std::int32_t>((rgb >> 16) & 0xFF)};
}

// Deep views: --region in decimals of any length, or --centre and --width. A view past the
// threshold of IsDeepView keeps its texts for the deep path; any other goes on as doubles.

// A coordinate text in the range every program accepts, given back as it is.
std::string DecimalText(const std::string& text, const std::string& option,
                        const std::string& accepted, const std::string& given) {
  if (!IsCoordinateInRange(text)) {
    Refuse(option, accepted, given);
  }
  return text;
}

// The power of ten of a decimal text's last digit: −3 for "1.125", 0 for "7", −31 for "5e-31".
long LastDigitPower(const std::string& text) {
  const auto e = text.find_first_of("eE");
  const std::string mantissa = text.substr(0, e);
  const long exponent = e == std::string::npos ? 0 : std::stol(text.substr(e + 1));
  const auto point = mantissa.find('.');
  const long fraction =
      point == std::string::npos ? 0 : static_cast<long>(mantissa.size() - point - 1);
  return exponent - fraction;
}

// The region of --centre=RE,IM and --width=W: W wide, W · height / width high.
DeepRegion RegionAround(const RawOptions& raw, std::int32_t width, std::int32_t height) {
  const std::string centreAccepted = "RE,IM, zwei Dezimalzahlen mit Punkt, beliebig lang";
  const std::vector<std::string> centre = Split(raw.centre, ',');
  if (centre.size() != 2) {
    Refuse("--centre", centreAccepted, raw.centre);
  }
  const std::string widthAccepted =
      "eine positive Dezimalzahl mit Punkt von 1e-20000 bis 1e300, etwa 3e-50 oder 0.0001";
  if (!IsWidthInRange(raw.width)) {
    Refuse("--width", widthAccepted, raw.width);
  }
  for (const std::string& part : centre) {
    DecimalText(part, "--centre", centreAccepted, raw.centre);
  }
  mpfr_prec_t precision = PrecisionForText(raw.width);
  for (const std::string& part : centre) {
    precision = std::max(precision, PrecisionForText(part));
  }
  // Enough for the sums to be exact when the width lies far below the centre's digits.
  const MpfrNumber w = *MpfrNumber::Parse(raw.width, precision);
  long exponentSpan = 0;
  for (const std::string& part : centre) {
    const MpfrNumber value = *MpfrNumber::Parse(part, precision);
    std::int64_t e = 0;
    std::int64_t we = 0;
    value.Mantissa(e);
    w.Mantissa(we);
    exponentSpan = std::max<long>(exponentSpan, static_cast<long>(e - we));
  }
  precision += exponentSpan + 64;
  MpfrNumber halfWidth = *MpfrNumber::Parse(raw.width, precision);
  if (!(mpfr_sgn(halfWidth.get()) > 0)) {
    Refuse("--width", widthAccepted, raw.width);
  }
  mpfr_div_2ui(halfWidth.get(), halfWidth.get(), 1, MPFR_RNDN);
  MpfrNumber halfHeight = halfWidth;
  mpfr_mul_si(halfHeight.get(), halfHeight.get(), height, MPFR_RNDN);
  mpfr_div_si(halfHeight.get(), halfHeight.get(), width, MPFR_RNDN);
  // The digits of a bound: those of the exact decimal sum where it ends (the half width ends
  // one place after W; the half height may never end), but no more than place every pixel of
  // up to 10000 and six digits more.
  const long pixelPower = halfWidth.LeadingDigitPower() - 4;
  const long widthLast = LastDigitPower(raw.width) - 1;
  const auto bound = [&](const std::string& text, const MpfrNumber& half, int sign) {
    const long halfLast = &half == &halfWidth ? widthLast : pixelPower - 6;
    MpfrNumber value = *MpfrNumber::Parse(text, precision);
    if (sign < 0) {
      mpfr_sub(value.get(), value.get(), half.get(), MPFR_RNDN);
    } else {
      mpfr_add(value.get(), value.get(), half.get(), MPFR_RNDN);
    }
    const long last = std::max(std::min(LastDigitPower(text), halfLast), pixelPower - 6);
    const long digits = std::max(1L, value.LeadingDigitPower() - last + 1);
    return value.ToText(static_cast<std::size_t>(digits));
  };
  return DeepRegion{bound(centre[0], halfWidth, -1), bound(centre[0], halfWidth, 1),
                    bound(centre[1], halfHeight, -1), bound(centre[1], halfHeight, 1)};
}

// Keeps the view at full precision when it is deep; a shallow view from --centre and --width
// goes on as the doubles nearest to its bounds.
void InterpretDeepView(const RawOptions& raw, RenderToolOptions& o) {
  RenderParameters& p = o.parameters;
  DeepParameters deep = ToDeepParameters(p);
  if (!raw.centre.empty() || !raw.width.empty()) {
    if (raw.regionGiven) {
      Refuse("--centre", "entweder --centre und --width oder --region", raw.centre);
    }
    if (raw.centre.empty() || raw.width.empty()) {
      Refuse(raw.centre.empty() ? "--centre" : "--width", "--centre=RE,IM zusammen mit --width=W",
             raw.centre.empty() ? "" : raw.width);
    }
    deep.Region = RegionAround(raw, p.ImageWidth, p.ImageHeight);
    const ShallowReading rounded = ToRenderParameters(deep);
    p.Region = rounded.parameters.Region;
  } else {
    const std::vector<std::string> region = Split(raw.region, ',');
    deep.Region = DeepRegion{region[0], region[1], region[2], region[3]};
  }
  const std::vector<std::string> c = Split(raw.c, ',');
  deep.cReal = c[0];
  deep.cImag = c[1];
  o.fullPrecision = deep;
  if (IsDeepView(deep)) {
    o.deep = std::move(deep);
  }
}

std::string Lowered(std::string text) {
  for (char& c : text) {
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  return text;
}

// --format, or the ending of the output's name; a name whose ending is no format the tool
// writes is refused rather than given bytes of another format.
ExportFormat FormatOf(const RawOptions& raw, bool standardOutput) {
  std::optional<ExportFormat> given;
  if (!raw.format.empty()) {
    if (raw.format != "bmp" && raw.format != "png") {
      Refuse("--format", AcceptedBy("--format"), raw.format);
    }
    given = raw.format == "png" ? ExportFormat::Png : ExportFormat::Bmp;
  }
  const std::string ending = standardOutput
                                 ? std::string()
                                 : Lowered(std::filesystem::path(raw.output).extension().string());
  if (ending.empty()) {
    return given.value_or(ExportFormat::Bmp);
  }
  if (ending != ".png" && ending != ".bmp") {
    Refuse("--output",
           "einen Namen auf .bmp oder .png (Bilder im Format „" + ending +
               "“ schreibt das Programm nicht)",
           raw.output);
  }
  const ExportFormat named = ending == ".png" ? ExportFormat::Png : ExportFormat::Bmp;
  if (given && *given != named) {
    Refuse("--format", "das Format der Endung von --output („" + ending + "“)", raw.format);
  }
  return named;
}

RenderToolOptions Interpret(const RawOptions& raw) {
  RenderToolOptions o;
  RenderParameters& p = o.parameters;

  if (raw.set != "mandelbrot" && raw.set != "julia") {
    Refuse("--set", AcceptedBy("--set"), raw.set);
  }
  p.JuliaMode = raw.set == "julia";

  p.FormulaNumber = WholeIn(raw.formula, kFirstFormula, kLastFormula, "--formula",
                            AcceptedBy("--formula"), raw.formula);
  p.SmoothColouring = p.FormulaNumber == kSmoothFormula;
  p.Exponent = Decimal(raw.exponent, "--exponent", AcceptedBy("--exponent"), raw.exponent);

  const std::string& sizeAccepted = AcceptedBy("--size");
  const std::vector<std::string> size = Split(raw.size, 'x');
  if (size.size() != 2) {
    Refuse("--size", sizeAccepted, raw.size);
  }
  p.ImageWidth = WholeIn(size[0], 1, kMaxToolExportSize, "--size", sizeAccepted, raw.size);
  p.ImageHeight = WholeIn(size[1], 1, kMaxToolExportSize, "--size", sizeAccepted, raw.size);

  p.IterationLimit = WholeIn(raw.iterations, 1, kMaxToolIterations, "--iterations",
                             AcceptedBy("--iterations"), raw.iterations);

  const std::vector<double> region = Decimals(raw.region, 4, "--region", AcceptedBy("--region"));
  p.Region = ViewRegion{region[0], region[1], region[2], region[3]};

  const std::vector<double> c = Decimals(raw.c, 2, "--c", AcceptedBy("--c"));
  p.c = Complex{c[0], c[1]};
  InterpretDeepView(raw, o);

  o.PaletteNumber =
      WholeIn(raw.palette, 1, kPaletteCount, "--palette", AcceptedBy("--palette"), raw.palette);

  if (!raw.seed.empty()) {
    std::uint64_t seed = 0;
    const char* last = raw.seed.data() + raw.seed.size();
    const auto [end, error] = std::from_chars(raw.seed.data(), last, seed);
    if (error != std::errc{} || end != last) {
      Refuse("--seed", AcceptedBy("--seed"), raw.seed);
    }
    o.seed = seed;
  }

  o.PaletteOffset = WholeIn(raw.offset, 0, 100, "--offset", AcceptedBy("--offset"), raw.offset);
  o.SetColour = Colour(raw.setColour);
  o.PaintSetWithPalette = raw.paintSetWithPalette;
  // "auto": chosen from the picture past the double threshold.
  const bool automatic = raw.density == "auto";
  const double density =
      automatic ? 1.0 : Decimal(raw.density, "--density", AcceptedBy("--density"), raw.density);
  if (!IsColourDensity(density)) {
    Refuse("--density", AcceptedBy("--density"), raw.density);
  }
  const auto transfer = TransferNamed(raw.transfer);
  if (!transfer) {
    Refuse("--transfer", AcceptedBy("--transfer"), raw.transfer);
  }
  const auto shading = ShadingNamed(raw.shading);
  if (!shading) {
    Refuse("--shading", AcceptedBy("--shading"), raw.shading);
  }
  o.colourScale =
      ColourScale{density, *transfer, raw.smooth, *shading, raw.boundaryLine, automatic};
  o.threads = WholeIn(raw.threads, 0, 1024, "--threads", AcceptedBy("--threads"), raw.threads);
  if (!raw.output.empty()) {
    o.output = std::filesystem::path(raw.output);
  }
  o.standardOutput = raw.output == "-" || raw.output == "/dev/stdout";
  o.format = FormatOf(raw, o.standardOutput);
  o.quiet = raw.quiet;
  o.adaptive = raw.supersampleAdaptive;
  o.supersample = WholeIn(raw.supersample, 1, kLargestSupersampling, "--supersample",
                          AcceptedBy("--supersample"), raw.supersample);
  if (!raw.saveLocation.empty()) {
    if (std::max(p.ImageWidth, p.ImageHeight) > kMaxToolImageSize) {
      Refuse("--size",
             "BREITExHÖHE, jede von 1 bis " + std::to_string(kMaxToolImageSize) +
                 ", mit --save-location",
             raw.size);
    }
    o.saveLocation = std::filesystem::path(raw.saveLocation);
  }
  if (!raw.movie.empty()) {
    o.movie = std::filesystem::path(raw.movie);
  }
  o.frames = raw.frames;
  o.frameCount = raw.frameCount;
  if (!raw.video.empty()) {
    o.video = std::filesystem::path(raw.video);
  }
  if (IsStandardOutput(raw.saveLocation) && IsStandardOutput(raw.output)) {
    Refuse("--save-location", "eine Datei, wenn das Bild zur Standardausgabe geht",
           raw.saveLocation);
  }
  o.location = LocationOfOptions(raw, p, o.PaletteNumber, o.PaletteOffset, o.SetColour,
                                 o.PaintSetWithPalette);
  o.location.seed = o.seed;
  o.location.Colouring = o.colourScale;
  return o;
}

// A movie's frames take every value from the movie file: of the options only those that say
// where and how the frames are made go with --movie, and the movie's own go with nothing else.
void CheckMovieOptions(const CLI::App& app, const RawOptions& raw) {
  static const std::vector<std::string> withMovie = {"--movie",         "--frames",     "--video",
                                                     "--output",        "--threads",    "--quiet",
                                                     "--save-location", "--frame-count"};
  for (const OptionRow& option : OptionTable()) {
    if (app.count(option.name) == 0) {
      continue;
    }
    const bool movieOnly = option.name == "--movie" || option.name == "--frames" ||
                           option.name == "--video" || option.name == "--frame-count";
    if (raw.movie.empty() && movieOnly) {
      throw BadOption{Prefixed(option.name + ": nur zusammen mit --movie=DATEI")};
    }
    if (!raw.movie.empty() &&
        std::find(withMovie.begin(), withMovie.end(), option.name) == withMovie.end()) {
      throw BadOption{Prefixed(option.name +
                               ": nicht zusammen mit --movie; die Werte der Bilder stehen in "
                               "der Filmdatei")};
    }
  }
}

// CLI11 takes the argument after an empty "--name=" as the value, so an empty value is refused
// before it can swallow the next option.
void RefuseEmptyValues(int argc, const char* const* argv) {
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    if (argument == "--") {
      return;
    }
    for (const OptionRow& option : OptionTable()) {
      const bool emptyJoined = argument.size() == option.name.size() + 1 &&
                               argument.starts_with(option.name) && argument.back() == '=';
      const bool emptyNext = argument == option.name && i + 1 < argc && *argv[i + 1] == '\0';
      if (option.text != nullptr && (emptyJoined || emptyNext)) {
        throw BadOption{Prefixed(ValueMissing(option.name)) + kHelpHint};
      }
    }
  }
}

}  // namespace

std::variant<RenderToolOptions, std::string> OptionsOfLocation(const Location& location,
                                                               std::int32_t supersample) {
  RawOptions raw;
  FillFromLocation(
      location, [](const std::string&) { return false; }, raw);
  raw.supersample = std::to_string(supersample);
  try {
    RenderToolOptions options = Interpret(raw);
    // As --location reads a file's own stops.
    if (!location.paletteStops.empty()) {
      options.paletteFile =
          PaletteFile{TablesOfStops(location.paletteStops), location.paletteStops};
      options.location.paletteStops = location.paletteStops;
    }
    return options;
  } catch (const BadOption& error) {
    return error.message;
  }
}

bool IsStandardOutput(const std::filesystem::path& path) {
  return path == "-" || path == "/dev/stdout";
}

OptionsParse ParseRenderToolOptions(int argc, const char* const* argv) {
  CLI::App app{"", std::string(kToolName)};
  app.set_help_flag("-h,--help");
  RawOptions raw;
  for (const OptionRow& option : OptionTable()) {
    if (option.flag != nullptr) {
      app.add_flag(option.name, raw.*option.flag)
          ->disable_flag_override()
          ->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
    } else {
      app.add_option(option.name, raw.*option.text)
          ->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
    }
  }

  OptionsParse result;
  try {
    RefuseEmptyValues(argc, argv);
    app.parse(argc, argv);
    if (raw.version) {
      result.outcome = OptionsOutcome::ShowVersion;
      result.message = std::string(kToolName) + " " + MENGENSCHAU_VERSION + "\n";
      return result;
    }
    raw.regionGiven = app.count("--region") > 0;
    CheckMovieOptions(app, raw);
    std::vector<ColourStop> locationStops;
    if (!raw.location.empty()) {
      // Every option given explicitly stands before the file's value, wherever it is given:
      // the file fills in what the command line leaves out.
      std::variant<Location, std::string> read = ReadLocationOrPicture(raw.location);
      if (const auto* message = std::get_if<std::string>(&read)) {
        throw BadOption{Prefixed("--location: " + *message)};
      }
      FillFromLocation(
          std::get<Location>(read), [&app](const std::string& name) { return app.count(name) > 0; },
          raw);
      // A palette of one's own stands unless --palette or --palette-file is given.
      if (app.count("--palette") == 0) {
        locationStops = std::get<Location>(read).paletteStops;
      }
    }
    result.options = Interpret(raw);
    if (!raw.paletteFile.empty()) {
      std::variant<PaletteFile, std::string> palette = ReadPaletteFile(raw.paletteFile);
      if (const auto* message = std::get_if<std::string>(&palette)) {
        throw BadOption{Prefixed("--palette-file: " + *message)};
      }
      result.options.paletteFile = std::move(std::get<PaletteFile>(palette));
      result.options.location.paletteStops = result.options.paletteFile->stops;
    } else if (!locationStops.empty()) {
      result.options.paletteFile = PaletteFile{TablesOfStops(locationStops), locationStops};
      result.options.location.paletteStops = std::move(locationStops);
    }
    result.outcome = OptionsOutcome::Render;
  } catch (const CLI::CallForHelp&) {
    result.outcome = OptionsOutcome::ShowHelp;
    result.message = HelpText();
  } catch (const CLI::ParseError& error) {
    result.outcome = OptionsOutcome::BadOption;
    const std::vector<std::string> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
    result.message = Prefixed(DescribeParseError(error, app, arguments)) + kHelpHint;
  } catch (const BadOption& error) {
    result.outcome = OptionsOutcome::BadOption;
    result.message = error.message;
  }
  return result;
}

}  // namespace mengenschau
