// SPDX-License-Identifier: GPL-3.0-or-later
#include "mengenschau/engine/picture_memory.h"

#include <sys/mman.h>

#include <new>

namespace mengenschau {
namespace {

constexpr std::size_t kHugePage = std::size_t{1} << 21;

std::size_t WholeHugePages(std::size_t bytes) {
  return (bytes + kHugePage - 1) / kHugePage * kHugePage;
}

}  // namespace

void* AllocatePictureMemory(std::size_t bytes) {
  if (bytes < kHugePage) {
    return ::operator new(bytes);
  }
  const std::size_t whole = WholeHugePages(bytes);
  void* block = ::operator new (whole, std::align_val_t{kHugePage});
  madvise(block, whole, MADV_HUGEPAGE);
  return block;
}

void FreePictureMemory(void* block, std::size_t bytes) noexcept {
  if (bytes < kHugePage) {
    ::operator delete(block, bytes);
  } else {
    ::operator delete (block, WholeHugePages(bytes), std::align_val_t{kHugePage});
  }
}

}  // namespace mengenschau
