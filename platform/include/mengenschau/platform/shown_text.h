// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <limits>
#include <string>
#include <string_view>

namespace mengenschau {

// A text read from a file as a message may quote it: valid UTF-8 as it is, but every byte that
// is not part of a valid character, and every control character (U+0000 to U+001F, U+007F to
// U+009F: a terminal would act on an escape sequence), as "\xHH" a byte. Cut after
// `mostCharacters` characters, never inside one, with "…" where something was cut.
std::string ShownText(std::string_view text,
                      std::size_t mostCharacters = std::numeric_limits<std::size_t>::max());

}  // namespace mengenschau
