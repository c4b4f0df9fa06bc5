// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>

namespace mengenschau {

// Asks for huge pages under a fresh picture-sized block (2 MiB and more; smaller blocks are
// left alone), before it is first touched: a 1200² picture then costs a handful of page
// faults instead of a few thousand, which on this kind of machine took longer than colouring
// it. Only advice: where huge pages are off or used up, the block keeps small pages.
void AdviseHugePages(const void* block, std::size_t bytes) noexcept;

}  // namespace mengenschau
