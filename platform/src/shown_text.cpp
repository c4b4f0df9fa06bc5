// SPDX-License-Identifier: GPL-3.0-or-later
#include "mengenschau/platform/shown_text.h"

#include <cstdint>

namespace mengenschau {

namespace {

// The length of the valid UTF-8 character at the start of `text` and its code point, or 0.
std::size_t CharacterAt(std::string_view text, std::uint32_t& code) {
  const auto lead = static_cast<unsigned char>(text[0]);
  std::size_t length = 0;
  if (lead < 0x80) {
    code = lead;
    return 1;
  }
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    code = lead & 0x1Fu;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    code = lead & 0x0Fu;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    code = lead & 0x07u;
  } else {
    return 0;
  }
  if (length > text.size()) {
    return 0;
  }
  for (std::size_t k = 1; k < length; ++k) {
    const auto next = static_cast<unsigned char>(text[k]);
    if ((next & 0xC0u) != 0x80u) {
      return 0;
    }
    code = (code << 6) | (next & 0x3Fu);
  }
  const std::uint32_t least = length == 2 ? 0x80u : (length == 3 ? 0x800u : 0x10000u);
  if (code < least || code > 0x10FFFFu || (code >= 0xD800u && code <= 0xDFFFu)) {
    return 0;
  }
  return length;
}

void AppendByte(std::string& shown, unsigned char byte) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  shown += "\\x";
  shown += kHex[byte >> 4];
  shown += kHex[byte & 0x0F];
}

}  // namespace

std::string ShownText(std::string_view text, std::size_t mostCharacters) {
  std::string shown;
  std::size_t characters = 0;
  std::size_t k = 0;
  while (k < text.size() && characters < mostCharacters) {
    std::uint32_t code = 0;
    const std::size_t length = CharacterAt(text.substr(k), code);
    if (length == 0) {
      AppendByte(shown, static_cast<unsigned char>(text[k]));
      ++k;
    } else {
      if (code < 0x20u || (code >= 0x7Fu && code <= 0x9Fu)) {
        for (std::size_t b = 0; b < length; ++b) {
          AppendByte(shown, static_cast<unsigned char>(text[k + b]));
        }
      } else {
        shown.append(text.substr(k, length));
      }
      k += length;
    }
    ++characters;
  }
  if (k < text.size()) {
    shown += "…";
  }
  return shown;
}

}  // namespace mengenschau
