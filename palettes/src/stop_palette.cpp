// SPDX-License-Identifier: GPL-3.0-or-later
// The program's own palette files: colour stops in TOML.
//
//   # Mengenschau: eine Palette
//   version = 1
//   stops = [
//     [0.0, "000000"],
//     [1.0, "FFFFFF"],
//   ]

#include <toml++/toml.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

#include "mengenschau/palettes/palette_file.h"
#include "mengenschau/palettes/toml_error_text.h"
#include "palette_text.h"

namespace mengenschau {
namespace {

constexpr std::int64_t kStopPaletteVersion = 1;
constexpr std::size_t kMostStops = 4096;

struct Refused {
  std::string message;
};

std::string Shortest(double value) {
  char buffer[32];
  const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
  std::string text(buffer, end);
  if (text.find_first_of(".en") == std::string::npos) {
    text += ".0";
  }
  return text;
}

std::uint32_t LineOf(const toml::node& node) {
  return node.source().begin.line;
}

ColourStop StopOf(const toml::node& node, const std::string& name) {
  const std::string accepted =
      "erwartet eine Farbmarke [STELLE, \"RRGGBB\"] mit einer Stelle von 0 bis 1";
  const toml::array* pair = node.as_array();
  if (pair == nullptr || pair->size() != 2) {
    throw Refused{PaletteWhere(name, LineOf(node)) + accepted};
  }
  const toml::node& place = *pair->get(0);
  double position = -1.0;
  if (const auto* number = place.as_floating_point()) {
    position = number->get();
  } else if (const auto* whole = place.as_integer()) {
    position = static_cast<double>(whole->get());
  }
  const auto* colour = pair->get(1)->as_string();
  std::uint32_t rgb = 0;
  bool colourReads = false;
  if (colour != nullptr) {
    const std::string& text = colour->get();
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), rgb, 16);
    colourReads = text.size() == 6 && error == std::errc{} && end == text.data() + text.size();
  }
  if (!(position >= 0.0 && position <= 1.0) || !colourReads) {
    throw Refused{PaletteWhere(name, LineOf(node)) + accepted};
  }
  return {position, static_cast<std::uint8_t>(rgb >> 16), static_cast<std::uint8_t>(rgb >> 8),
          static_cast<std::uint8_t>(rgb)};
}

std::vector<ColourStop> StopsOf(const toml::table& table, const std::string& name) {
  const toml::node* version = table.get("version");
  if (version == nullptr || version->as_integer() == nullptr ||
      version->as_integer()->get() != kStopPaletteVersion) {
    throw Refused{PaletteWhere(name, version ? LineOf(*version) : 1) + "erwartet „version = 1“"};
  }
  for (const auto& [key, node] : table) {
    if (key.str() != "version" && key.str() != "stops") {
      throw Refused{PaletteWhere(name, LineOf(node)) + "unbekannter Schlüssel „" +
                    std::string(key.str()) + "“; bekannt sind version, stops"};
    }
  }
  const toml::node* list = table.get("stops");
  if (list == nullptr || list->as_array() == nullptr) {
    throw Refused{PaletteWhere(name, list ? LineOf(*list) : 1) +
                  "erwartet „stops = [[0.0, \"RRGGBB\"], …, [1.0, \"RRGGBB\"]]“"};
  }
  const toml::array& array = *list->as_array();
  std::vector<ColourStop> stops;
  for (const toml::node& node : array) {
    if (stops.size() > kMostStops) {
      break;
    }
    stops.push_back(StopOf(node, name));
    if (stops.size() > 1 && stops.back().position < stops[stops.size() - 2].position) {
      throw Refused{PaletteWhere(name, LineOf(node)) + *StopsFault(stops)};
    }
  }
  if (const auto fault = StopsFault(stops)) {
    throw Refused{PaletteWhere(name, LineOf(*list)) + *fault};
  }
  return stops;
}

}  // namespace

std::optional<std::string> StopsFault(const std::vector<ColourStop>& stops) {
  if (stops.size() < 2 || stops.size() > kMostStops) {
    return "erwartet 2 bis " + std::to_string(kMostStops) + " Farbmarken, erhalten " +
           (stops.size() > kMostStops ? "mehr" : std::to_string(stops.size()));
  }
  for (std::size_t k = 1; k < stops.size(); ++k) {
    if (!(stops[k].position >= stops[k - 1].position)) {
      return std::string("die Stellen der Farbmarken müssen steigen");
    }
  }
  if (stops.front().position != 0.0 || stops.back().position != 1.0) {
    return std::string("die erste Farbmarke steht bei 0, die letzte bei 1");
  }
  return std::nullopt;
}

PaletteTables TablesOfStops(const std::vector<ColourStop>& stops) {
  PaletteTables tables;
  if (stops.empty()) {
    return tables;
  }
  std::size_t last = 0;  // the last stop at or before the entry; of two at one place the later
  for (std::size_t k = 0; k < kPaletteFileEntries; ++k) {
    const double at = static_cast<double>(k) / (kPaletteFileEntries - 1);
    while (last + 1 < stops.size() && stops[last + 1].position <= at) {
      ++last;
    }
    const ColourStop& a = stops[last];
    if (a.position >= at || last + 1 == stops.size()) {
      tables.red.push_back(a.red);
      tables.green.push_back(a.green);
      tables.blue.push_back(a.blue);
      continue;
    }
    const ColourStop& b = stops[last + 1];
    const double w = (at - a.position) / (b.position - a.position);
    const auto mix = [w](std::uint8_t x, std::uint8_t y) {
      return static_cast<std::uint8_t>(
          std::lround(static_cast<double>(x) + w * (static_cast<double>(y) - x)));
    };
    tables.red.push_back(mix(a.red, b.red));
    tables.green.push_back(mix(a.green, b.green));
    tables.blue.push_back(mix(a.blue, b.blue));
  }
  return tables;
}

std::vector<ColourStop> StopsOfTables(const PaletteTables& tables) {
  const std::size_t count = tables.red.size();
  std::vector<ColourStop> stops;
  if (count == 0 || tables.green.size() != count || tables.blue.size() != count) {
    return stops;
  }
  for (std::size_t k = 0; k < count; ++k) {
    const double position = count == 1 ? 0.0 : static_cast<double>(k) / (count - 1);
    stops.push_back({position, tables.red[k], tables.green[k], tables.blue[k]});
  }
  if (count == 1) {
    stops.push_back({1.0, tables.red[0], tables.green[0], tables.blue[0]});
  }
  return stops;
}

std::variant<PaletteFile, std::string> ParseStopPalette(std::string_view text,
                                                        const std::string& name) {
  try {
    const toml::table table = toml::parse(text);
    PaletteFile palette;
    palette.stops = StopsOf(table, name);
    palette.tables = TablesOfStops(palette.stops);
    return palette;
  } catch (const toml::parse_error& error) {
    // toml++'s own words are English and may quote the offending character.
    const std::string problem = GermanTomlProblem(error.description());
    return PaletteWhere(name, error.source().begin.line) + "kein gültiges TOML" +
           (problem.empty() ? "" : " (" + problem + ")");
  } catch (const Refused& refused) {
    return refused.message;
  }
}

std::string FormatStopPalette(const std::vector<ColourStop>& stops) {
  std::string text = "# Mengenschau: eine Palette\nversion = 1\nstops = [\n";
  for (const ColourStop& stop : stops) {
    char colour[8];
    std::snprintf(colour, sizeof colour, "%02X%02X%02X", stop.red, stop.green, stop.blue);
    text += "  [" + Shortest(stop.position) + ", \"" + colour + "\"],\n";
  }
  return text + "]\n";
}

}  // namespace mengenschau
