// SPDX-License-Identifier: GPL-3.0-or-later
#include "palette_text.h"

#include "mengenschau/platform/shown_text.h"

namespace mengenschau {

std::vector<TextLine> LinesOf(std::string_view text) {
  std::vector<TextLine> lines;
  std::uint32_t number = 1;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    if (line.ends_with('\r')) {
      line.remove_suffix(1);
    }
    lines.push_back({number++, line});
    if (end == std::string_view::npos) {
      break;
    }
    text.remove_prefix(end + 1);
  }
  return lines;
}

std::string PaletteWhere(const std::string& name, std::uint32_t line) {
  return "Die Palette „" + name + "“, Zeile " + std::to_string(line) + ": ";
}

std::string QuotedLine(std::string_view text) {
  return "„" + ShownText(text, 40) + "“";
}

std::optional<std::uint32_t> LineWithNul(std::string_view text) {
  const std::size_t nul = text.find('\0');
  if (nul == std::string_view::npos) {
    return std::nullopt;
  }
  std::uint32_t line = 1;
  for (std::size_t k = 0; k < nul; ++k) {
    line += text[k] == '\n';
  }
  return line;
}

std::vector<std::string_view> Words(std::string_view line) {
  std::vector<std::string_view> words;
  std::size_t k = 0;
  while (k < line.size()) {
    while (k < line.size() && (line[k] == ' ' || line[k] == '\t')) {
      ++k;
    }
    const std::size_t start = k;
    while (k < line.size() && line[k] != ' ' && line[k] != '\t') {
      ++k;
    }
    if (k > start) {
      words.push_back(line.substr(start, k - start));
    }
  }
  return words;
}

}  // namespace mengenschau
