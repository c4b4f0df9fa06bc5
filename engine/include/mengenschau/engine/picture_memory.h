// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>

namespace mengenschau {

// Blocks for picture-sized buffers. From 2 MiB on a block starts on a 2 MiB boundary and is
// asked to lie on huge pages before anything touches it: a 1200² picture then costs a handful
// of page faults instead of a few thousand, which on this kind of machine took longer than
// colouring it. Only advice: where huge pages are off or used up, the block keeps small pages.
void* AllocatePictureMemory(std::size_t bytes);
void FreePictureMemory(void* block, std::size_t bytes) noexcept;

}  // namespace mengenschau
