// SPDX-License-Identifier: GPL-3.0-or-later
// Picture-sized blocks start on a 2 MiB boundary, where huge pages can lie under them from the
// first byte; smaller ones come from the ordinary heap.
#include "mengenschau/engine/picture_memory.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "mengenschau/engine/grid.h"

namespace mengenschau {
namespace {

constexpr std::uintptr_t kHugePage = std::uintptr_t{1} << 21;

TEST(PictureMemory, BlocksFromTwoMebibytesOnStartOnAHugePageBoundary) {
  for (const std::size_t bytes :
       {std::size_t{kHugePage}, std::size_t{4'320'054}, std::size_t{3 * kHugePage + 1}}) {
    void* block = AllocatePictureMemory(bytes);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(block) % kHugePage, 0u) << bytes << " bytes";
    std::memset(block, 0xA5, bytes);  // every byte asked for is there
    FreePictureMemory(block, bytes);
  }
}

TEST(PictureMemory, SmallBlocksAreUsableToo) {
  for (const std::size_t bytes : {std::size_t{0}, std::size_t{1}, std::size_t{kHugePage - 1}}) {
    void* block = AllocatePictureMemory(bytes);
    ASSERT_NE(block, nullptr);
    std::memset(block, 0x5A, bytes);
    FreePictureMemory(block, bytes);
  }
}

TEST(PictureMemory, APictureSizedGridLiesOnAHugePageBoundary) {
  BandGrid grid(1200, 1200, kUnfilled);
  EXPECT_EQ(reinterpret_cast<std::uintptr_t>(grid.column(1).data()) % kHugePage, 0u);
  grid.at(1200, 1200) = 7;
  EXPECT_EQ(grid.at(1200, 1200), 7);
}

}  // namespace
}  // namespace mengenschau
