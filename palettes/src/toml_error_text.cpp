// SPDX-License-Identifier: GPL-3.0-or-later
#include "mengenschau/palettes/toml_error_text.h"

#include <utility>

namespace mengenschau {
namespace {

// toml++ starts each description with "Error while parsing SCOPE: ".
constexpr std::pair<std::string_view, std::string_view> kScopes[] = {
    {"comment", "in einem Kommentar"},
    {"literal string", "in einem Text"},
    {"string", "in einem Text"},
    {"unicode scalar sequence", "in einem Text"},
    {"boolean", "in einem Wahrheitswert"},
    {"hexadecimal floating-point", "in einer Zahl"},
    {"floating-point", "in einer Zahl"},
    {"date-time offset", "in einem Datum oder einer Uhrzeit"},
    {"date-time", "in einem Datum oder einer Uhrzeit"},
    {"date", "in einem Datum oder einer Uhrzeit"},
    {"time", "in einem Datum oder einer Uhrzeit"},
    {"value", "in einem Wert"},
    {"key-value pair", "in einer Zeile „Schlüssel = Wert“"},
    {"key", "in einem Schlüssel"},
    {"table header", "in einer Tabellenüberschrift"},
    {"root table", ""},
    {"array", "in einer Liste"},
    {"inline table", "in einer Tabelle"},
};

constexpr std::pair<std::string_view, std::string_view> kReasons[] = {
    {"utf-8", "keine gültige UTF-8-Folge"},
    {"end-of-file", "die Datei endet zu früh"},
    {"EOF", "die Datei endet zu früh"},
    {"cannot redefine", "der Schlüssel steht schon früher in der Datei"},
    {"escape sequence", "unbekannte Escape-Folge nach „\\“"},
    {"leading zeroes", "führende Nullen sind nicht erlaubt"},
    {"underscores", "ein Unterstrich steht nicht zwischen zwei Ziffern"},
    {"U+", "ein Zeichen, das in TOML nicht erlaubt ist"},
    {"control character", "ein Steuerzeichen, das in TOML nicht erlaubt ist"},
    {"saw", "ein Zeichen an einer Stelle, an der es nicht stehen darf"},
};

}  // namespace

std::string GermanTomlProblem(std::string_view description) {
  std::string_view scope;
  constexpr std::string_view kLead = "Error while parsing ";
  if (description.starts_with(kLead)) {
    const std::string_view rest = description.substr(kLead.size());
    for (const auto& [english, german] : kScopes) {
      if (rest.starts_with(english) && rest.substr(english.size()).starts_with(':')) {
        scope = german;
        break;
      }
    }
  }
  std::string_view reason;
  for (const auto& [english, german] : kReasons) {
    if (description.find(english) != std::string_view::npos) {
      reason = german;
      break;
    }
  }
  if (scope.empty() || reason.empty()) {
    return std::string(scope.empty() ? reason : scope);
  }
  return std::string(scope) + ": " + std::string(reason);
}

}  // namespace mengenschau
