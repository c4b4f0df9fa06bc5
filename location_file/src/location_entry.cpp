// SPDX-License-Identifier: GPL-3.0-or-later
#include "location_entry.h"

#include <algorithm>
#include <charconv>

#include "mengenschau/location_file/view_range.h"
#include "mengenschau/palettes/toml_error_text.h"
#include "mengenschau/platform/shown_text.h"

namespace mengenschau {
namespace {

// The bare key a line of the text begins with, if any: the parser's errors name no key.
std::string KeyOnLine(std::string_view text, std::uint32_t line) {
  std::size_t start = 0;
  for (std::uint32_t i = 1; i < line && start != std::string_view::npos; ++i) {
    start = text.find('\n', start);
    start = start == std::string_view::npos ? start : start + 1;
  }
  if (start == std::string_view::npos) {
    return "";
  }
  std::string_view rest = text.substr(start, text.find('\n', start) - start);
  rest.remove_prefix(std::min(rest.find_first_not_of(" \t"), rest.size()));
  const auto isKeyCharacter = [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '_';
  };
  const std::size_t end = std::find_if_not(rest.begin(), rest.end(), isKeyCharacter) - rest.begin();
  std::string_view after = rest.substr(end);
  after.remove_prefix(std::min(after.find_first_not_of(" \t"), after.size()));
  return end > 0 && after.starts_with('=') ? std::string(rest.substr(0, end)) : "";
}

}  // namespace

std::string Quoted(std::string_view text) {
  return "„" + ShownText(text) + "“";
}

std::string Where(std::uint32_t line, std::string_view key) {
  return "Zeile " + std::to_string(line) + ", Schlüssel " + Quoted(key) + ": ";
}

std::string SyntaxRefusal(std::string_view text, const toml::parse_error& error) {
  const toml::source_position where = error.source().begin;
  const std::string key = KeyOnLine(text, where.line);
  const std::string place =
      key.empty() ? "Zeile " + std::to_string(where.line) + ": " : Where(where.line, key);
  const std::string problem = GermanTomlProblem(error.description());
  return place + "kein gültiges TOML an Spalte " + std::to_string(where.column) +
         (problem.empty() ? "" : " (" + problem + ")");
}

std::string Describe(const toml::node& node) {
  constexpr std::size_t kLongestShown = 60;
  if (const auto* text = node.as_string()) {
    const std::string& value = text->get();
    return "„" + ShownText(value, kLongestShown) + "“";
  }
  if (const auto* whole = node.as_integer()) {
    return std::to_string(whole->get());
  }
  if (const auto* number = node.as_floating_point()) {
    char buffer[32];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, number->get()).ptr;
    return std::string(buffer, end);
  }
  if (const auto* truth = node.as_boolean()) {
    return truth->get() ? "true" : "false";
  }
  if (const auto* list = node.as_array()) {
    return "eine Liste mit " + std::to_string(list->size()) + " Einträgen";
  }
  if (node.is_table()) {
    return "eine Tabelle";
  }
  return "ein Datum oder eine Uhrzeit";
}

void RequireVersion(const toml::table& table, std::int64_t expected) {
  const toml::node* version = table.get(kVersionKey);
  if (version == nullptr) {
    throw Refusal{"Schlüssel " + Quoted(kVersionKey) + " fehlt: erwartet „version = " +
                  std::to_string(expected) + "“ am Anfang der Datei"};
  }
  const auto* whole = version->as_integer();
  if (whole == nullptr) {
    Entry(kVersionKey, *version)
        .Refuse("die Version als ganze Zahl, „version = " + std::to_string(expected) + "“");
  }
  if (whole->get() != expected) {
    throw Refusal{Where(version->source().begin.line, kVersionKey) + "Version " +
                  std::to_string(whole->get()) + " liest dieses Programm nicht; erwartet " +
                  std::to_string(expected)};
  }
}

void Entry::Refuse(const std::string& accepted) const {
  Refuse(node_, accepted, "");
}

void Entry::Refuse(const toml::node& value, const std::string& accepted,
                   const std::string& place) const {
  throw Refusal{Where(value.source().begin.line, key_) + "erwartet " + accepted + ", erhalten " +
                Describe(value) + place};
}

std::int64_t Entry::WholeIn(std::int64_t low, std::int64_t high,
                            const std::string& accepted) const {
  const auto* whole = node_.as_integer();
  if (whole == nullptr || whole->get() < low || whole->get() > high) {
    Refuse(accepted);
  }
  return whole->get();
}

const std::string& Entry::Text(const std::string& accepted) const {
  const auto* text = node_.as_string();
  if (text == nullptr) {
    Refuse(accepted);
  }
  return text->get();
}

std::vector<std::string> Entry::Coordinates(std::size_t count, const std::string& accepted) const {
  const auto* list = node_.as_array();
  if (list == nullptr || list->size() != count) {
    Refuse(accepted);
  }
  std::vector<std::string> texts;
  for (std::size_t i = 0; i < count; ++i) {
    texts.push_back(Coordinate((*list)[i], accepted, " an Stelle " + std::to_string(i + 1)));
  }
  return texts;
}

std::string Entry::Coordinate(const toml::node& value, const std::string& accepted,
                              const std::string& place) const {
  const auto* text = value.as_string();
  if (text == nullptr || !IsCoordinateInRange(text->get())) {
    Refuse(value, accepted, place);
  }
  return text->get();
}

}  // namespace mengenschau
