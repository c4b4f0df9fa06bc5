// SPDX-License-Identifier: GPL-3.0-or-later
#include "mengenschau/location_file/location_reading.h"

#include <toml++/toml.h>
#include <algorithm>
#include <vector>

#include "key_readers.h"
#include "location_entry.h"
#include "location_keys.h"
#include "mengenschau/palettes/toml_error_text.h"
#include "mengenschau/platform/file_reading.h"

namespace mengenschau {
namespace {

namespace keys = location_keys;

std::string KnownKeys(std::int64_t version) {
  std::string known(keys::kVersion);
  for (const auto& [key, reader] : KeyReaders()) {
    if (keys::VersionOfKey(key) <= version) {
      known += ", " + std::string(key);
    }
  }
  return known;
}

// Locations read every version from the first to this program's.
std::int64_t ReadVersion(const toml::table& table) {
  const toml::node* version = table.get(keys::kVersion);
  if (version == nullptr) {
    throw Refusal{"Schlüssel " + Quoted(keys::kVersion) +
                  " fehlt: erwartet „version = 1“ am Anfang der Datei"};
  }
  const auto* whole = version->as_integer();
  if (whole == nullptr) {
    Entry(keys::kVersion, *version).Refuse("die Version als ganze Zahl, „version = 1“");
  }
  if (whole->get() < kFirstLocationVersion || whole->get() > kLocationVersion) {
    throw Refusal{Where(version->source().begin.line, keys::kVersion) + "Version " +
                  std::to_string(whole->get()) + " liest dieses Programm nicht; erwartet " +
                  std::to_string(kFirstLocationVersion) + " bis " +
                  std::to_string(kLocationVersion)};
  }
  return whole->get();
}

Location Interpret(const toml::table& table) {
  const std::int64_t version = ReadVersion(table);
  // The table is ordered by key; a file is read, and refused, from its top.
  std::vector<std::pair<std::string_view, const toml::node*>> entries;
  for (const auto& [key, node] : table) {
    entries.emplace_back(key.str(), &node);
  }
  std::stable_sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) {
    return a.second->source().begin.line < b.second->source().begin.line;
  });

  Location location;
  std::optional<std::uint32_t> regionLine;
  std::optional<std::uint32_t> centreLine;
  std::optional<std::uint32_t> widthLine;
  for (const auto& [key, node] : entries) {
    if (key == keys::kVersion) {
      continue;
    }
    const Entry entry(key, *node);
    const auto reader = KeyReaders().find(key);
    if (reader == KeyReaders().end() || keys::VersionOfKey(key) > version) {
      throw Refusal{Where(entry.line(), key) + "unbekannter Schlüssel; bekannt sind " +
                    KnownKeys(version)};
    }
    if ((key == keys::kRegion && (centreLine || widthLine)) ||
        ((key == keys::kCentre || key == keys::kWidth) && regionLine)) {
      throw Refusal{Where(entry.line(), key) + "„region“ und „centre“ mit „width“ schließen " +
                    "einander aus; erwartet nur eins von beiden"};
    }
    reader->second(entry, location);
    if (key == keys::kRegion) {
      regionLine = entry.line();
    } else if (key == keys::kCentre) {
      centreLine = entry.line();
    } else if (key == keys::kWidth) {
      widthLine = entry.line();
    }
  }
  if (centreLine.has_value() != widthLine.has_value()) {
    const bool centreGiven = centreLine.has_value();
    throw Refusal{
        Where(centreGiven ? *centreLine : *widthLine, centreGiven ? keys::kCentre : keys::kWidth) +
        "erwartet „centre“ und „width“ zusammen; " +
        Quoted(centreGiven ? keys::kWidth : keys::kCentre) + " fehlt"};
  }
  return location;
}

}  // namespace

std::variant<Location, std::string> ParseLocation(std::string_view text) {
  if (text.size() > kMaxLocationFileSize) {
    return "Die Datei ist mit " + std::to_string(text.size()) +
           " Bytes zu groß für einen Ort; erwartet höchstens " +
           std::to_string(kMaxLocationFileSize) + " Bytes";
  }
  try {
    const toml::table table = toml::parse(text);
    return Interpret(table);
  } catch (const toml::parse_error& error) {
    return SyntaxRefusal(text, error);
  } catch (const Refusal& refusal) {
    return refusal.message;
  }
}

std::variant<Location, std::string> ReadLocationFrom(FileSource& source) {
  const std::optional<std::string> text = source.ReadRest(kMaxLocationFileSize);
  if (!text) {
    if (!source.tooLarge()) {
      return source.failure();
    }
    // Only the limit is known: the rest of the file was never read.
    return source.subject() + " ist zu groß für einen Ort; erwartet höchstens " +
           std::to_string(kMaxLocationFileSize) + " Bytes";
  }
  return ParseLocation(*text);
}

std::variant<Location, std::string> ReadLocationFile(const std::filesystem::path& path) {
  std::variant<FileSource, std::string> opened = FileSource::Open(path);
  if (auto* message = std::get_if<std::string>(&opened)) {
    return std::move(*message);
  }
  return ReadLocationFrom(std::get<FileSource>(opened));
}

}  // namespace mengenschau
