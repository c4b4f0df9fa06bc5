// SPDX-License-Identifier: GPL-3.0-or-later
#include "bitmap_layout.h"

#include <cstdint>
#include <vector>

#include "mengenschau/picture_file/picture_file.h"

namespace mengenschau {
namespace {

template <class Bytes>
void AppendLittleEndian16(Bytes& out, std::uint16_t value) {
  out.push_back(static_cast<std::uint8_t>(value));
  out.push_back(static_cast<std::uint8_t>(value >> 8));
}

template <class Bytes>
void AppendLittleEndian32(Bytes& out, std::uint32_t value) {
  for (int shift = 0; shift < 32; shift += 8) {
    out.push_back(static_cast<std::uint8_t>(value >> shift));
  }
}

template <class Bytes>
void AppendBitmapHeader(Bytes& out, std::int32_t width, std::int32_t height) {
  const auto pixelBytes = static_cast<std::uint32_t>(PixelDataBytes(RowBytes(width), height));
  out.push_back('B');
  out.push_back('M');
  AppendLittleEndian32(out, kBitmapHeaderBytes + pixelBytes);  // file size
  AppendLittleEndian32(out, 0);                                // reserved
  AppendLittleEndian32(out, kBitmapHeaderBytes);               // offset of the pixel data
  AppendLittleEndian32(out, 40);                               // size of the information header
  AppendLittleEndian32(out, static_cast<std::uint32_t>(width));
  // Positive: the rows are stored bottom-up.
  AppendLittleEndian32(out, static_cast<std::uint32_t>(height));
  AppendLittleEndian16(out, 1);   // colour planes
  AppendLittleEndian16(out, 24);  // bits per pixel
  AppendLittleEndian32(out, 0);   // no compression
  AppendLittleEndian32(out, pixelBytes);
  AppendLittleEndian32(out, 0);  // horizontal resolution
  AppendLittleEndian32(out, 0);  // vertical resolution
  AppendLittleEndian32(out, 0);  // colours used
  AppendLittleEndian32(out, 0);  // important colours
}

}  // namespace

std::int32_t RowBytes(std::int32_t width) {
  return static_cast<std::int32_t>(WideRowBytes(width));
}

void WriteBitmapHeader(std::vector<std::uint8_t>& out, std::int32_t width, std::int32_t height) {
  AppendBitmapHeader(out, width, height);
}

void WriteBitmapHeader(PictureBytes& out, std::int32_t width, std::int32_t height) {
  AppendBitmapHeader(out, width, height);
}

}  // namespace mengenschau
