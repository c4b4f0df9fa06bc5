// SPDX-License-Identifier: GPL-3.0-or-later
#include "mengenschau/engine/picture_memory.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>

namespace mengenschau {

void AdviseHugePages(const void* block, std::size_t bytes) noexcept {
  constexpr std::size_t kHugePage = std::size_t{1} << 21;
  if (block == nullptr || bytes < kHugePage) {
    return;
  }
  // The advice takes whole pages; the kernel gives huge ones to the 2 MiB-aligned parts.
  static const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
  const auto start = reinterpret_cast<std::uintptr_t>(block) / page * page;
  const auto end = reinterpret_cast<std::uintptr_t>(block) + bytes;
  madvise(reinterpret_cast<void*>(start), end - start, MADV_HUGEPAGE);
}

}  // namespace mengenschau
