// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What the readers of palette files share: the lines of the text and the messages.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace mengenschau {

struct TextLine {
  std::uint32_t number = 0;  // from 1
  std::string_view text;     // without its line end
};

std::vector<TextLine> LinesOf(std::string_view text);

// "Die Palette „name“, Zeile 7: "
std::string PaletteWhere(const std::string& name, std::uint32_t line);

// A line as a message quotes it: „…“, cut after 40 characters, as ShownText shows it.
std::string QuotedLine(std::string_view text);

// The first line holding a NUL byte, which no text of these formats holds.
std::optional<std::uint32_t> LineWithNul(std::string_view text);

// The numbers of a line split at blanks and tabs.
std::vector<std::string_view> Words(std::string_view line);

}  // namespace mengenschau
