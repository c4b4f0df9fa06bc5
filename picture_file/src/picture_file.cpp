// SPDX-License-Identifier: GPL-3.0-or-later
#include "mengenschau/picture_file/picture_file.h"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "bitmap_layout.h"
#include "mengenschau/platform/file_writing.h"

namespace mengenschau {

EncodedPicture EncodePicture(const BandGrid& grid, const ColourGrids* smoothChannels,
                             const PictureColouring& colouring) {
  EncodedPicture picture;
  const std::int32_t width = grid.width();
  const std::int32_t height = grid.height();
  if (std::optional<std::string> failure = CheckBitmapSize(width, height)) {
    picture.failure = WriteFailure{{}, std::move(*failure)};
    return picture;
  }
  // The exact size: no reallocation while the rows are appended.
  picture.bytes.reserve(kBitmapHeaderBytes + PixelDataBytes(RowBytes(width), height));
  WriteBitmapHeader(picture.bytes, width, height);
  std::optional<std::string> failure =
      smoothChannels != nullptr ? WriteSmoothPixels(picture.bytes, grid, *smoothChannels, colouring)
                                : WritePlainPixels(picture.bytes, grid, colouring);
  if (failure) {
    picture.failure = WriteFailure{{}, std::move(*failure)};
    picture.bytes = {};  // also gives the reserved memory back
  }
  return picture;
}

std::optional<WriteFailure> WritePictureFile(const std::filesystem::path& path,
                                             const BandGrid& grid,
                                             const ColourGrids* smoothChannels,
                                             const PictureColouring& colouring) {
  // Encoding first: a picture that cannot be coloured never touches the file.
  const EncodedPicture picture = EncodePicture(grid, smoothChannels, colouring);
  if (picture.failure) {
    return picture.failure;
  }
  return WriteFileReplacing(path, picture.bytes);
}

std::string PictureWriteMessage(const WriteFailure& failure) {
  return failure.description + std::string(kPictureWriteFailureSuffix);
}

}  // namespace mengenschau
