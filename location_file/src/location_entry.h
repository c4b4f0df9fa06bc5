// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <toml++/toml.h>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace mengenschau {

// Why a location file is refused: the German message, with its line and key.
struct Refusal {
  std::string message;
};

// „text“, as ShownText shows it
std::string Quoted(std::string_view text);

// "Zeile 4, Schlüssel „iterations“: "
std::string Where(std::uint32_t line, std::string_view key);

// The message for a text that is no TOML: the line, the key it begins with if any, the column.
std::string SyntaxRefusal(std::string_view text, const toml::parse_error& error);

// The key every file of this folder begins with.
inline constexpr std::string_view kVersionKey = "version";

// Throws the Refusal for a version that is missing, no whole number or not `expected`.
void RequireVersion(const toml::table& table, std::int64_t expected);

// What a value is, for "erhalten …".
std::string Describe(const toml::node& node);

// One key's value, with the line to name when it is refused.
class Entry {
 public:
  Entry(std::string_view key, const toml::node& node) : key_(key), node_(node) {}

  std::uint32_t line() const { return node_.source().begin.line; }
  std::string_view key() const { return key_; }
  const toml::node& node() const { return node_; }

  // Throws the Refusal "Zeile …, Schlüssel …: erwartet ACCEPTED, erhalten …" for the value,
  // or for `value` of its list at `place` (" an Stelle 3").
  [[noreturn]] void Refuse(const std::string& accepted) const;
  [[noreturn]] void Refuse(const toml::node& value, const std::string& accepted,
                           const std::string& place) const;

  // The value, or a Refusal naming what is accepted.

  std::int64_t WholeIn(std::int64_t low, std::int64_t high, const std::string& accepted) const;
  const std::string& Text(const std::string& accepted) const;
  // A list of `count` coordinate texts.
  std::vector<std::string> Coordinates(std::size_t count, const std::string& accepted) const;
  // A coordinate text: `value` is this entry's value or one of its list's.
  std::string Coordinate(const toml::node& value, const std::string& accepted,
                         const std::string& place) const;

 private:
  std::string_view key_;
  const toml::node& node_;
};

}  // namespace mengenschau
