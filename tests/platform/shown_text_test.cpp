// SPDX-License-Identifier: GPL-3.0-or-later
#include "mengenschau/platform/shown_text.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <limits>
#include <string>

namespace mengenschau {
namespace {

struct ShownCase {
  const char* name;
  std::string text;
  std::size_t most;
  std::string shown;
};

class ShownTextTest : public testing::TestWithParam<ShownCase> {};

TEST_P(ShownTextTest, ShowsWhatATerminalAndAMessageBoxCanShowSafely) {
  EXPECT_EQ(ShownText(GetParam().text, GetParam().most), GetParam().shown);
}

constexpr std::size_t kAll = std::numeric_limits<std::size_t>::max();

INSTANTIATE_TEST_SUITE_P(
    Cases, ShownTextTest,
    testing::Values(ShownCase{"PlainText", "0 0 255", kAll, "0 0 255"},
                    ShownCase{"GermanLettersStay", "Grün „Blau“ – ½", kAll, "Grün „Blau“ – ½"},
                    ShownCase{"EscapeSequence", "\x1b[31mrot", kAll, "\\x1B[31mrot"},
                    ShownCase{"TabNewlineAndDelete", "a\tb\nc\x7f", kAll, "a\\x09b\\x0Ac\\x7F"},
                    ShownCase{"C1ControlCharacter",
                              "a\xc2\x9b"
                              "b",
                              kAll, "a\\xC2\\x9Bb"},
                    ShownCase{"StrayBytes", "0 \xff\xfe 1", kAll, "0 \\xFF\\xFE 1"},
                    ShownCase{"OverlongSlash", "\xc0\xaf", kAll, "\\xC0\\xAF"},
                    ShownCase{"Surrogate", "\xed\xa0\x80", kAll, "\\xED\\xA0\\x80"},
                    ShownCase{"TruncatedCharacterAtTheEnd", "ab\xe2\x80", kAll, "ab\\xE2\\x80"},
                    ShownCase{"FourByteCharacter", "\xf0\x9f\x8c\x80", kAll, "\xf0\x9f\x8c\x80"},
                    ShownCase{"CutByCharactersNotBytes", "äöüß", 2, "äö…"},
                    ShownCase{"NothingCutNoEllipsis", "abc", 3, "abc"},
                    ShownCase{"AnEscapedByteCountsAsOne", "\x01\x02\x03", 2, "\\x01\\x02…"}),
    [](const testing::TestParamInfo<ShownCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace mengenschau
