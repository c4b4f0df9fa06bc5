// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <vector>

#include "mengenschau/picture_file/picture_file.h"

namespace mengenschau::test_support {

// An encoded picture's bytes as a plain vector, to compare with the bytes of a file.
inline std::vector<std::uint8_t> AsVector(const PictureBytes& bytes) {
  return {bytes.begin(), bytes.end()};
}

}  // namespace mengenschau::test_support
