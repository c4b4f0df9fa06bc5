// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>

namespace mengenschau {

// toml++'s English description of a syntax error in German words: what was being read and,
// where it is one of the common ones, what was wrong ("in einem Text: keine gültige
// UTF-8-Folge"). Empty when neither is known.
std::string GermanTomlProblem(std::string_view description);

}  // namespace mengenschau
