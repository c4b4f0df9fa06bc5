// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "mengenschau/engine/bgr_colour.h"
#include "mengenschau/engine/grid.h"
#include "mengenschau/platform/write_failure.h"

namespace mengenschau {

inline constexpr std::string_view kPictureFileName = "Fraktal1.bmp";
// Appended to the description of a failed picture write in the message the user sees.
inline constexpr std::string_view kPictureWriteFailureSuffix = " SchreibenDatei ";

// What the colouring reads besides the grids, all taken at the moment of writing.
struct PictureColouring {
  // The current palette's channel tables, all of the same length N; entries 1..N-1 are used.
  std::span<const std::uint8_t> blue;
  std::span<const std::uint8_t> green;
  std::span<const std::uint8_t> red;
  std::int32_t PaletteOffset = 0;  // percent, 0..100
  BgrColour SetColour;
  bool PaintSetWithPalette = false;
};

// Bytes of one pixel row in the file: three per pixel, padded to a multiple of four.
std::int32_t RowBytes(std::int32_t width);

// The bytes of a whole picture file: picture memory, and left unset until written, so that the
// encoding threads touch them first.
using PictureBytes = std::vector<std::uint8_t, DefaultInitAllocator<std::uint8_t>>;

// Appends the 54 header bytes of a bottom-up 24-bit BMP of the given size.
void WriteBitmapHeader(std::vector<std::uint8_t>& out, std::int32_t width, std::int32_t height);
void WriteBitmapHeader(PictureBytes& out, std::int32_t width, std::int32_t height);

// Append all pixel rows of `grid` (row 1 first, each row padded); return a German description
// of the failure, or nothing. The picture has the grid's own size, whatever the caller takes the
// picture size to be, so no grid is ever read beyond its edges. On failure (a palette that is
// empty, of unequal tables or of one entry, an offset outside 0..100, a set colour or rounded
// smooth value outside 0..255, a negative band, colour grids of another size) `out` is left as
// it was.
std::optional<std::string> WritePlainPixels(PictureBytes& out, const BandGrid& grid,
                                            const PictureColouring& colouring);
std::optional<std::string> WriteSmoothPixels(PictureBytes& out, const BandGrid& grid,
                                             const ColourGrids& channels,
                                             const PictureColouring& colouring);

// The whole file in memory: plain colouring when `smoothChannels` is null, smooth otherwise.
struct EncodedPicture {
  PictureBytes bytes;
  std::optional<WriteFailure> failure;  // bytes are empty then
};
EncodedPicture EncodePicture(const BandGrid& grid, const ColourGrids* smoothChannels,
                             const PictureColouring& colouring);

// Encodes the picture and writes it to `path` (replacing an old regular file whole, see
// ReplacingFile). On failure an old file is untouched and the result says why.
std::optional<WriteFailure> WritePictureFile(const std::filesystem::path& path,
                                             const BandGrid& grid,
                                             const ColourGrids* smoothChannels,
                                             const PictureColouring& colouring);

// The window's message for a failed picture write: the description followed by
// " SchreibenDatei ".
std::string PictureWriteMessage(const WriteFailure& failure);

}  // namespace mengenschau
