// SPDX-License-Identifier: GPL-3.0-or-later
// GIMP gradients (".ggr"): "GIMP Gradient", an optional "Name: …", the number of segments, then
// one segment a line: left, middle and right place, the left and the right colour as RGBA in
// 0..1, the blending (0 linear, 1 curved, 2 sine, 3 sphere increasing, 4 sphere decreasing,
// 5 step) and the colouring (0 RGB, 1 HSV against the clock, 2 HSV with it), and maybe the two
// ends' colour kinds, which name the painter's colours and are taken as fixed here. Alpha has
// no place in a palette and is left out.

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>

#include "mengenschau/palettes/palette_file.h"
#include "palette_text.h"

namespace mengenschau {
namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr std::size_t kMostSegments = 4096;
// Places are written with six decimals: neighbouring segments meet within that.
constexpr double kPlaceTolerance = 1e-6;

struct Segment {
  double left = 0.0;
  double middle = 0.0;
  double right = 0.0;
  std::array<double, 3> leftColour{};
  std::array<double, 3> rightColour{};
  int blending = 0;
  int colouring = 0;
};

std::optional<double> Number(std::string_view word) {
  double value = 0.0;
  const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
  if (error != std::errc{} || end != word.data() + word.size() || !std::isfinite(value)) {
    return std::nullopt;
  }
  return value;
}

// The blend factor at `place` (0..1 within the segment) with the middle at `middle`.
double Factor(int blending, double place, double middle) {
  const auto linear = [&] {
    if (place <= middle) {
      return middle <= 0.0 ? 0.5 : 0.5 * place / middle;
    }
    return middle >= 1.0 ? 0.5 : 0.5 + 0.5 * (place - middle) / (1.0 - middle);
  };
  switch (blending) {
    case 1:
      return std::pow(place, std::log(0.5) / std::log(std::clamp(middle, 1e-10, 1.0 - 1e-10)));
    case 2:
      return (std::sin(-kPi / 2.0 + kPi * linear()) + 1.0) / 2.0;
    case 3: {
      const double t = linear() - 1.0;
      return std::sqrt(std::max(0.0, 1.0 - t * t));
    }
    case 4: {
      const double t = linear();
      return 1.0 - std::sqrt(std::max(0.0, 1.0 - t * t));
    }
    case 5:
      return place >= middle ? 1.0 : 0.0;
    default:
      return linear();
  }
}

std::array<double, 3> ToHsv(const std::array<double, 3>& rgb) {
  const double most = std::max({rgb[0], rgb[1], rgb[2]});
  const double least = std::min({rgb[0], rgb[1], rgb[2]});
  const double span = most - least;
  double hue = 0.0;
  if (span > 0.0) {
    if (most == rgb[0]) {
      hue = std::fmod((rgb[1] - rgb[2]) / span + 6.0, 6.0);
    } else if (most == rgb[1]) {
      hue = (rgb[2] - rgb[0]) / span + 2.0;
    } else {
      hue = (rgb[0] - rgb[1]) / span + 4.0;
    }
  }
  return {hue / 6.0, most > 0.0 ? span / most : 0.0, most};
}

std::array<double, 3> ToRgb(const std::array<double, 3>& hsv) {
  const double h = std::fmod(hsv[0] - std::floor(hsv[0]), 1.0) * 6.0;
  const double s = hsv[1];
  const double v = hsv[2];
  const int sector = static_cast<int>(h) % 6;
  const double f = h - std::floor(h);
  const double p = v * (1.0 - s);
  const double q = v * (1.0 - s * f);
  const double t = v * (1.0 - s * (1.0 - f));
  switch (sector) {
    case 0:
      return {v, t, p};
    case 1:
      return {q, v, p};
    case 2:
      return {p, v, t};
    case 3:
      return {p, q, v};
    case 4:
      return {t, p, v};
    default:
      return {v, p, q};
  }
}

std::array<double, 3> ColourAt(const Segment& segment, double at) {
  const double width = segment.right - segment.left;
  const double place = width > 0.0 ? std::clamp((at - segment.left) / width, 0.0, 1.0) : 0.0;
  const double middle = width > 0.0 ? (segment.middle - segment.left) / width : 0.5;
  const double f = Factor(segment.blending, place, middle);
  if (segment.colouring == 0) {
    std::array<double, 3> rgb{};
    for (int c = 0; c < 3; ++c) {
      rgb[c] = segment.leftColour[c] + f * (segment.rightColour[c] - segment.leftColour[c]);
    }
    return rgb;
  }
  std::array<double, 3> a = ToHsv(segment.leftColour);
  const std::array<double, 3> b = ToHsv(segment.rightColour);
  double turn = b[0] - a[0];
  // Against the clock the hue rises, with it the hue falls.
  if (segment.colouring == 1 && turn < 0.0) {
    turn += 1.0;
  } else if (segment.colouring == 2 && turn > 0.0) {
    turn -= 1.0;
  }
  a[0] += f * turn;
  a[1] += f * (b[1] - a[1]);
  a[2] += f * (b[2] - a[2]);
  return ToRgb(a);
}

std::uint8_t Byte(double value) {
  return static_cast<std::uint8_t>(std::lround(std::clamp(value, 0.0, 1.0) * 255.0));
}

}  // namespace

std::variant<PaletteFile, std::string> ParseGimpGradient(std::string_view text,
                                                         const std::string& name) {
  const std::vector<TextLine> lines = LinesOf(text);
  std::size_t next = 0;
  if (lines.empty() || lines[0].text != "GIMP Gradient") {
    return PaletteWhere(name, 1) + "erwartet „GIMP Gradient“, erhalten " +
           QuotedLine(lines.empty() ? std::string_view() : lines[0].text);
  }
  ++next;
  if (next < lines.size() && lines[next].text.starts_with("Name:")) {
    ++next;
  }
  const std::uint32_t countLine = next < lines.size() ? lines[next].number : next + 1;
  std::size_t count = 0;
  {
    const std::string_view word = next < lines.size() ? lines[next].text : std::string_view();
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), count);
    if (error != std::errc{} || end != word.data() + word.size() || count < 1 ||
        count > kMostSegments) {
      return PaletteWhere(name, countLine) + "erwartet die Zahl der Abschnitte von 1 bis " +
             std::to_string(kMostSegments) + ", erhalten " + QuotedLine(word);
    }
    ++next;
  }
  std::vector<Segment> segments;
  for (; next < lines.size() && segments.size() < count; ++next) {
    const TextLine& line = lines[next];
    const std::vector<std::string_view> words = Words(line.text);
    const std::string accepted =
        "erwartet einen Abschnitt: drei Stellen von 0 bis 1, zwei Farben RGBA von 0 bis 1, "
        "Verlauf 0 bis 5 und Färbung 0 bis 2, erhalten " +
        QuotedLine(line.text);
    if (words.size() != 13 && words.size() != 15) {
      return PaletteWhere(name, line.number) + accepted;
    }
    std::array<double, 15> v{};
    for (std::size_t k = 0; k < words.size(); ++k) {
      const auto number = Number(words[k]);
      if (!number) {
        return PaletteWhere(name, line.number) + accepted;
      }
      v[k] = *number;
    }
    // The kinds are whole numbers in their ranges, checked before they become ints: a larger
    // number would not fit one.
    const auto wholeUpTo = [](double x, double most) {
      return x >= 0.0 && x <= most && x == std::floor(x);
    };
    const bool inRange =
        std::all_of(v.begin(), v.begin() + 11, [](double x) { return x >= 0.0 && x <= 1.0; }) &&
        wholeUpTo(v[11], 5.0) && wholeUpTo(v[12], 2.0);
    if (!inRange || !(v[0] <= v[1]) || !(v[1] <= v[2])) {
      return PaletteWhere(name, line.number) + accepted;
    }
    const Segment segment{v[0],
                          v[1],
                          v[2],
                          {v[3], v[4], v[5]},
                          {v[7], v[8], v[9]},
                          static_cast<int>(v[11]),
                          static_cast<int>(v[12])};
    const double expectedLeft = segments.empty() ? 0.0 : segments.back().right;
    if (std::fabs(segment.left - expectedLeft) > kPlaceTolerance) {
      return PaletteWhere(name, line.number) + "der Abschnitt beginnt bei " +
             std::string(words[0]) + "; erwartet, wo der vorige endet";
    }
    segments.push_back(segment);
  }
  if (segments.size() < count) {
    return PaletteWhere(name, lines.empty() ? 1 : lines.back().number + 1) +
           "die Datei endet nach " + std::to_string(segments.size()) + " von " +
           std::to_string(count) + " Abschnitten";
  }
  if (std::fabs(segments.back().right - 1.0) > kPlaceTolerance) {
    return PaletteWhere(name, lines[next - 1].number) + "der letzte Abschnitt endet nicht bei 1";
  }
  PaletteFile palette;
  std::size_t segment = 0;
  for (std::size_t k = 0; k < kPaletteFileEntries; ++k) {
    const double at = static_cast<double>(k) / (kPaletteFileEntries - 1);
    while (segment + 1 < segments.size() && at > segments[segment].right) {
      ++segment;
    }
    const std::array<double, 3> rgb = ColourAt(segments[segment], at);
    palette.stops.push_back({at, Byte(rgb[0]), Byte(rgb[1]), Byte(rgb[2])});
  }
  palette.tables = TablesOfStops(palette.stops);
  return palette;
}

}  // namespace mengenschau
