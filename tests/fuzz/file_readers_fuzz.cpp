// SPDX-License-Identifier: GPL-3.0-or-later
// libFuzzer target: the readers of the files a user opens, from their text: the three palette
// formats (palettes/palette_file.h), location files and movie files (location_file/).
//
// The first byte of the input chooses the reader, the rest is the file's text. The checks:
// - No exception leaves a reader, and the same text gives the same outcome twice.
// - A refusal is a message of valid UTF-8 that is not empty and holds no control character but
//   a line end: what it quotes of the file is shown safely.
// - A palette read has stops StopsFault finds nothing wrong with, tables of 256 entries a
//   channel, and written in the own format its stops read back exactly, with the same tables.
// - A location read, written again (FormatLocation), reads back to the same location.
// - A movie read has at least two keyframes, at rising frames from the first to the last, no
//   more frames than the limit and a supersampling within its range.

#include <cstddef>
#include <cstdint>
#include <exception>
#include <string>
#include <string_view>
#include <variant>

#include "fuzz_check.h"
#include "mengenschau/location_file/location_reading.h"
#include "mengenschau/location_file/location_writing.h"
#include "mengenschau/location_file/movie_file.h"
#include "mengenschau/palettes/palette_file.h"

using namespace mengenschau;
using mengenschau::fuzz::Shown;

namespace {

#define CHECK(property, detail)                                           \
  do {                                                                    \
    if (!(property)) {                                                    \
      mengenschau::fuzz::Broken(#property, __FILE__, __LINE__, (detail)); \
    }                                                                     \
  } while (false)

// Whether `text` is UTF-8 as the standard has it: no stray or missing continuation, no
// overlong form, no surrogate, nothing past U+10FFFF.
bool IsUtf8(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size()) {
    const auto lead = static_cast<unsigned char>(text[i]);
    std::size_t length = 0;
    std::uint32_t code = 0;
    if (lead < 0x80) {
      ++i;
      continue;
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
      return false;
    }
    if (i + length > text.size()) {
      return false;
    }
    for (std::size_t k = 1; k < length; ++k) {
      const auto next = static_cast<unsigned char>(text[i + k]);
      if ((next & 0xC0u) != 0x80u) {
        return false;
      }
      code = (code << 6) | (next & 0x3Fu);
    }
    const std::uint32_t least = length == 2 ? 0x80u : (length == 3 ? 0x800u : 0x10000u);
    if (code < least || code > 0x10FFFFu || (code >= 0xD800u && code <= 0xDFFFu)) {
      return false;
    }
    i += length;
  }
  return true;
}

// Whether a control character other than a line end stands in `text` (valid UTF-8), which a
// terminal showing the message could act on.
bool HasControlCharacter(std::string_view text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if ((byte < 0x20 && byte != '\n') || byte == 0x7F) {
      return true;
    }
    // U+0080 to U+009F are 0xC2 0x80 to 0xC2 0x9F.
    if (byte == 0xC2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) <= 0x9F) {
      return true;
    }
  }
  return false;
}

template <class Value>
void CheckRefusal(const std::variant<Value, std::string>& read, std::string_view text) {
  if (const auto* message = std::get_if<std::string>(&read)) {
    CHECK(!message->empty(), Shown(text));
    CHECK(IsUtf8(*message), Shown(*message));
    CHECK(!HasControlCharacter(*message), Shown(*message));
  }
}

using PaletteReader = std::variant<PaletteFile, std::string> (*)(std::string_view,
                                                                 const std::string&);

void CheckPalette(PaletteReader reader, std::string_view text) {
  const auto read = reader(text, "fuzz.palette");
  const auto again = reader(text, "fuzz.palette");
  CHECK(read.index() == again.index(), Shown(text));
  CheckRefusal(read, text);
  const auto* palette = std::get_if<PaletteFile>(&read);
  if (palette == nullptr) {
    CHECK(std::get<std::string>(read) == std::get<std::string>(again), Shown(text));
    return;
  }
  CHECK(palette->stops == std::get<PaletteFile>(again).stops, Shown(text));
  const auto fault = StopsFault(palette->stops);
  CHECK(!fault, Shown(text) + " " + fault.value_or(""));
  const PaletteTables& tables = palette->tables;
  CHECK(tables.red.size() == kPaletteFileEntries && tables.green.size() == kPaletteFileEntries &&
            tables.blue.size() == kPaletteFileEntries,
        Shown(text));
  const std::string written = FormatStopPalette(palette->stops);
  const auto back = ParseStopPalette(written, "fuzz.toml");
  const auto* reread = std::get_if<PaletteFile>(&back);
  CHECK(reread != nullptr, Shown(text) + " written as " + Shown(written) + ": " +
                               (reread == nullptr ? std::get<std::string>(back) : ""));
  CHECK(reread->stops == palette->stops, Shown(text) + " written as " + Shown(written));
  CHECK(TablesOfStops(reread->stops) == TablesOfStops(palette->stops), Shown(text));
}

void CheckLocation(std::string_view text) {
  const auto read = ParseLocation(text);
  CHECK(read.index() == ParseLocation(text).index(), Shown(text));
  CheckRefusal(read, text);
  if (const auto* location = std::get_if<Location>(&read)) {
    const std::string written = FormatLocation(*location);
    const auto back = ParseLocation(written);
    const auto* reread = std::get_if<Location>(&back);
    CHECK(reread != nullptr, Shown(text) + " written as " + Shown(written) + ": " +
                                 (reread == nullptr ? std::get<std::string>(back) : ""));
    CHECK(*reread == *location, Shown(text) + " written as " + Shown(written));
  }
}

void CheckMovie(std::string_view text) {
  // No keyframe file can be read from there: keyframes given as views only.
  const std::filesystem::path folder = "/nonexistent/fuzz";
  const auto read = ParseMovie(text, folder);
  const auto again = ParseMovie(text, folder);
  CHECK(read.index() == again.index(), Shown(text));
  CheckRefusal(read, text);
  if (const auto* movie = std::get_if<Movie>(&read)) {
    CHECK(*movie == std::get<Movie>(again), Shown(text));
    const auto& at = movie->keyframeFrames;
    CHECK(movie->keyframes.size() >= 2 && at.size() == movie->keyframes.size(), Shown(text));
    CHECK(movie->frameCount <= kMaxMovieFrames, Shown(text));
    CHECK(at.front() == 0 && at.back() == movie->frameCount - 1, Shown(text));
    for (std::size_t k = 1; k < at.size(); ++k) {
      CHECK(at[k - 1] < at[k], Shown(text));
    }
    CHECK(movie->supersample >= 1 && movie->supersample <= kMaxMovieSupersample, Shown(text));
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) {
    return 0;
  }
  const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
  try {
    switch (data[0] % 5) {
      case 0:
        CheckPalette(&ParseMapPalette, text);
        break;
      case 1:
        CheckPalette(&ParseGimpGradient, text);
        break;
      case 2:
        CheckPalette(&ParseStopPalette, text);
        break;
      case 3:
        CheckLocation(text);
        break;
      default:
        CheckMovie(text);
        break;
    }
  } catch (const std::exception& caught) {
    mengenschau::fuzz::Broken("no exception leaves a reader", __FILE__, __LINE__,
                              Shown(text) + ": " + caught.what());
  }
  return 0;
}
