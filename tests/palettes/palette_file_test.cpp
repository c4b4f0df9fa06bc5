// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <string>

#include "mengenschau/palettes/palette_file.h"
#include "scratch_directory.h"

namespace mengenschau {
namespace {

std::string MapText(int lines, const std::string& extra = "") {
  std::string text;
  for (int k = 0; k < lines; ++k) {
    text += std::to_string(k) + " " + std::to_string(255 - k) + " " + std::to_string(k / 2) +
            extra + "\n";
  }
  return text;
}

const std::string& Message(const std::variant<PaletteFile, std::string>& read) {
  static const std::string none = "(read)";
  return read.index() == 1 ? std::get<1>(read) : none;
}

TEST(MapPaletteTest, ReadsItsTwoHundredAndFiftySixColoursAsTheTables) {
  for (const std::string extra : {"", "  a remark after the numbers"}) {
    const auto read = ParseMapPalette(MapText(256, extra), "a.map");
    ASSERT_EQ(read.index(), 0u) << Message(read);
    const PaletteFile& palette = std::get<0>(read);
    ASSERT_EQ(palette.tables.red.size(), 256u);
    for (std::size_t k = 0; k < 256; ++k) {
      EXPECT_EQ(palette.tables.red[k], k);
      EXPECT_EQ(palette.tables.green[k], 255 - k);
      EXPECT_EQ(palette.tables.blue[k], k / 2);
    }
    EXPECT_EQ(palette.stops.size(), 256u);
  }
}

struct BrokenCase {
  const char* name;
  std::string text;
  std::string message;
};

class BrokenMapTest : public ::testing::TestWithParam<BrokenCase> {};

TEST_P(BrokenMapTest, NamesTheFileAndTheLine) {
  EXPECT_EQ(Message(ParseMapPalette(GetParam().text, "a.map")), GetParam().message);
}

INSTANTIATE_TEST_SUITE_P(
    Faults, BrokenMapTest,
    ::testing::Values(
        BrokenCase{"TooFew", MapText(255),
                   "Die Palette „a.map“, Zeile 256: die Datei endet nach 255 Farben; erwartet 256 "
                   "Zeilen „Rot Grün Blau“"},
        BrokenCase{"TooMany", MapText(257),
                   "Die Palette „a.map“, Zeile 257: mehr als 256 Farben; erwartet genau 256"},
        BrokenCase{"OutOfRange", "0 0 0\n1 256 3\n",
                   "Die Palette „a.map“, Zeile 2: erwartet drei ganze Zahlen von 0 bis 255 („Rot "
                   "Grün Blau“), erhalten „1 256 3“"},
        BrokenCase{"Negative", "-1 0 0\n",
                   "Die Palette „a.map“, Zeile 1: erwartet drei ganze Zahlen von 0 bis 255 („Rot "
                   "Grün Blau“), erhalten „-1 0 0“"},
        BrokenCase{"TwoNumbers", "\n\n10 20\n",
                   "Die Palette „a.map“, Zeile 3: erwartet drei ganze Zahlen von 0 bis 255 („Rot "
                   "Grün Blau“), erhalten „10 20“"},
        BrokenCase{"ALongLineIsCut", std::string(100, '7') + "\n",
                   "Die Palette „a.map“, Zeile 1: erwartet drei ganze Zahlen von 0 bis 255 („Rot "
                   "Grün Blau“), erhalten „" +
                       std::string(40, '7') + "…“"}),
    [](const auto& info) { return std::string(info.param.name); });

const std::string kGradientHead = "GIMP Gradient\nName: Test\n";

TEST(GimpGradientTest, ALinearSegmentRunsFromItsLeftToItsRightColour) {
  const auto read = ParseGimpGradient(
      kGradientHead + "1\n0.000000 0.500000 1.000000 0 0 0 1 1 1 1 1 0 0\n", "g.ggr");
  ASSERT_EQ(read.index(), 0u) << Message(read);
  const PaletteTables& tables = std::get<0>(read).tables;
  ASSERT_EQ(tables.red.size(), 256u);
  EXPECT_EQ(tables.red[0], 0);
  EXPECT_EQ(tables.green[255], 255);
  EXPECT_EQ(tables.blue[51], 51);
  for (std::size_t k = 1; k < 256; ++k) {
    EXPECT_GE(tables.red[k], tables.red[k - 1]);
  }
}

TEST(GimpGradientTest, TheMiddleMovesWhereTheBlendIsHalfWay) {
  const auto read = ParseGimpGradient(kGradientHead + "1\n0 0.25 1 0 0 0 1 1 1 1 1 0 0\n", "g.ggr");
  ASSERT_EQ(read.index(), 0u) << Message(read);
  // At a quarter the blend is half way: 255 / 2 rounds to 128.
  const PaletteTables& tables = std::get<0>(read).tables;
  EXPECT_NEAR(tables.red[64], 128, 1);
  EXPECT_LT(tables.red[32], 70);
}

TEST(GimpGradientTest, StepAndHsvSegments) {
  // Red to blue with a step in the middle, then red to green the hue's way round.
  const auto read = ParseGimpGradient(kGradientHead +
                                          "2\n0 0.25 0.5 1 0 0 1 0 0 1 1 5 0\n"
                                          "0.5 0.75 1 1 0 0 1 0 1 0 1 0 1 0 0\n",
                                      "g.ggr");
  ASSERT_EQ(read.index(), 0u) << Message(read);
  const PaletteTables& tables = std::get<0>(read).tables;
  EXPECT_EQ(tables.red[60], 255);
  EXPECT_EQ(tables.blue[60], 0);
  EXPECT_EQ(tables.blue[70], 255);
  EXPECT_EQ(tables.red[70], 0);
  // Half way from red to green through the hues lies yellow, not a dark blend.
  EXPECT_GE(tables.red[191], 250);
  EXPECT_GE(tables.green[191], 250);
  EXPECT_EQ(tables.blue[191], 0);
}

class BrokenGradientTest : public ::testing::TestWithParam<BrokenCase> {};

TEST_P(BrokenGradientTest, NamesTheFileAndTheLine) {
  EXPECT_EQ(Message(ParseGimpGradient(GetParam().text, "g.ggr")), GetParam().message);
}

const std::string kSegmentAccepted =
    "erwartet einen Abschnitt: drei Stellen von 0 bis 1, zwei Farben RGBA von 0 bis 1, Verlauf 0 "
    "bis 5 und Färbung 0 bis 2, erhalten ";

INSTANTIATE_TEST_SUITE_P(
    Faults, BrokenGradientTest,
    ::testing::Values(
        BrokenCase{"NoHeader", "GIMP gradient\n1\n",
                   "Die Palette „g.ggr“, Zeile 1: erwartet „GIMP Gradient“, erhalten „GIMP "
                   "gradient“"},
        BrokenCase{"NoCount", kGradientHead + "zwei\n",
                   "Die Palette „g.ggr“, Zeile 3: erwartet die Zahl der Abschnitte von 1 bis 4096, "
                   "erhalten „zwei“"},
        BrokenCase{"FewerSegments", kGradientHead + "2\n0 0.25 0.5 0 0 0 1 1 1 1 1 0 0\n",
                   "Die Palette „g.ggr“, Zeile 5: die Datei endet nach 1 von 2 Abschnitten"},
        BrokenCase{
            "ColourOutOfRange", kGradientHead + "1\n0 0.5 1 0 0 2 1 1 1 1 1 0 0\n",
            "Die Palette „g.ggr“, Zeile 4: " + kSegmentAccepted + "„0 0.5 1 0 0 2 1 1 1 1 1 0 0“"},
        BrokenCase{
            "UnknownBlending", kGradientHead + "1\n0 0.5 1 0 0 0 1 1 1 1 1 6 0\n",
            "Die Palette „g.ggr“, Zeile 4: " + kSegmentAccepted + "„0 0.5 1 0 0 0 1 1 1 1 1 6 0“"},
        BrokenCase{"BlendingBeyondAnyInt", kGradientHead + "1\n0 0.5 1 0 0 0 1 1 1 1 1 1e100 0\n",
                   "Die Palette „g.ggr“, Zeile 4: " + kSegmentAccepted +
                       "„0 0.5 1 0 0 0 1 1 1 1 1 1e100 0“"},
        BrokenCase{"ColouringNotWhole", kGradientHead + "1\n0 0.5 1 0 0 0 1 1 1 1 1 0 1.5\n",
                   "Die Palette „g.ggr“, Zeile 4: " + kSegmentAccepted +
                       "„0 0.5 1 0 0 0 1 1 1 1 1 0 1.5“"},
        BrokenCase{"AControlCharacterIsShownAsItsByte", kGradientHead + "1\n0 0.5 1 \x1b[2J\n",
                   "Die Palette „g.ggr“, Zeile 4: " + kSegmentAccepted + "„0 0.5 1 \\x1B[2J“"},
        BrokenCase{
            "AGap",
            kGradientHead + "2\n0 0.2 0.4 0 0 0 1 1 1 1 1 0 0\n0.5 0.7 1 0 0 0 1 1 1 1 1 0 0\n",
            "Die Palette „g.ggr“, Zeile 5: der Abschnitt beginnt bei 0.5; erwartet, wo der "
            "vorige endet"},
        BrokenCase{"ShortOfOne", kGradientHead + "1\n0 0.4 0.8 0 0 0 1 1 1 1 1 0 0\n",
                   "Die Palette „g.ggr“, Zeile 4: der letzte Abschnitt endet nicht bei 1"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(StopPaletteTest, WrittenAndReadBackExactly) {
  const std::vector<ColourStop> stops = {{0.0, 0x12, 0x34, 0x56},
                                         {0.1 + 0.2, 255, 0, 0},
                                         {0.3000000000000001, 0, 255, 0},
                                         {1.0 / 3.0, 0, 255, 0},
                                         {1.0, 1, 2, 3}};
  const std::string text = FormatStopPalette(stops);
  const auto read = ParseStopPalette(text, "p.toml");
  ASSERT_EQ(read.index(), 0u) << Message(read) << "\n" << text;
  EXPECT_EQ(std::get<0>(read).stops, stops);
  EXPECT_EQ(FormatStopPalette(std::get<0>(read).stops), text);
}

TEST(StopPaletteTest, EntriesBlendBetweenTheirStopsAndAJumpTakesTheLaterColour) {
  const auto read = ParseStopPalette(
      "version = 1\nstops = [[0, \"000000\"], [0.5, \"FF0000\"], [0.5, \"0000FF\"], [1, "
      "\"0000FF\"]]\n",
      "p.toml");
  ASSERT_EQ(read.index(), 0u) << Message(read);
  const PaletteTables& tables = std::get<0>(read).tables;
  EXPECT_EQ(tables.red[0], 0);
  EXPECT_EQ(tables.red[51], 102);  // 51/255 of the way to 0.5: two fifths of 255
  EXPECT_EQ(tables.red[127], 254);
  EXPECT_EQ(tables.blue[128], 255);
  EXPECT_EQ(tables.red[128], 0);
}

class BrokenStopsTest : public ::testing::TestWithParam<BrokenCase> {};

TEST_P(BrokenStopsTest, NamesTheFileAndTheLine) {
  EXPECT_EQ(Message(ParseStopPalette(GetParam().text, "p.toml")), GetParam().message);
}

INSTANTIATE_TEST_SUITE_P(
    Faults, BrokenStopsTest,
    ::testing::Values(
        BrokenCase{"NoVersion", "stops = []\n",
                   "Die Palette „p.toml“, Zeile 1: erwartet „version = 1“"},
        BrokenCase{"Falling",
                   "version = 1\nstops = [\n[0, \"000000\"],\n[0.7, \"000000\"],\n[0.6, "
                   "\"000000\"],\n[1, \"000000\"]]\n",
                   "Die Palette „p.toml“, Zeile 5: die Stellen der Farbmarken müssen steigen"},
        BrokenCase{"BadColour", "version = 1\nstops = [[0, \"00000\"], [1, \"000000\"]]\n",
                   "Die Palette „p.toml“, Zeile 2: erwartet eine Farbmarke [STELLE, \"RRGGBB\"] "
                   "mit einer Stelle von 0 bis 1"},
        BrokenCase{"NotFromZero", "version = 1\nstops = [[0.1, \"000000\"], [1, \"000000\"]]\n",
                   "Die Palette „p.toml“, Zeile 2: die erste Farbmarke steht bei 0, die letzte "
                   "bei 1"},
        BrokenCase{"UnknownKey", "version = 1\nname = \"x\"\n",
                   "Die Palette „p.toml“, Zeile 2: unbekannter Schlüssel „name“; bekannt sind "
                   "version, stops"},
        BrokenCase{"OneStop", "version = 1\nstops = [[0, \"000000\"]]\n",
                   "Die Palette „p.toml“, Zeile 2: erwartet 2 bis 4096 Farbmarken, erhalten 1"},
        // In German, and without the character, which toml++'s English words would quote.
        BrokenCase{
            "ASyntaxErrorInGerman", "version = 1\n\x1b[2J = 1\n",
            "Die Palette „p.toml“, Zeile 2: kein gültiges TOML (ein Zeichen an einer Stelle, "
            "an der es nicht stehen darf)"}),
    [](const auto& info) { return std::string(info.param.name); });

class PaletteFileReadingTest : public ::testing::Test {
 protected:
  std::filesystem::path Write(const std::string& name, const std::string& text) const {
    const std::filesystem::path path = directory_.path() / name;
    std::ofstream(path, std::ios::binary) << text;
    return path;
  }
  ScratchDirectory directory_{"palette_files"};
};

TEST_F(PaletteFileReadingTest, TheEndingChoosesTheFormat) {
  const auto map = ReadPaletteFile(Write("a.MAP", MapText(256)));
  EXPECT_EQ(map.index(), 0u) << Message(map);
  const auto gradient =
      ReadPaletteFile(Write("b.ggr", kGradientHead + "1\n0 0.5 1 0 0 0 1 1 1 1 1 0 0\n"));
  EXPECT_EQ(gradient.index(), 0u) << Message(gradient);
  const auto own =
      ReadPaletteFile(Write("c.toml", FormatStopPalette({{0, 1, 2, 3}, {1, 4, 5, 6}})));
  EXPECT_EQ(own.index(), 0u) << Message(own);
}

TEST_F(PaletteFileReadingTest, HostileFilesGetAMessageNamingThem) {
  const std::filesystem::path fifo = directory_.path() / "pipe.map";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const std::filesystem::path folder = directory_.path() / "folder.map";
  std::filesystem::create_directory(folder);
  const std::filesystem::path huge = Write("huge.map", std::string(10 << 20, '1') + "\n");
  const std::filesystem::path binary = Write("binary.map", std::string("0 0 0\n1 1\0 1\n", 12));
  const std::filesystem::path missing = directory_.path() / "missing.map";
  EXPECT_EQ(Message(ReadPaletteFile(fifo)),
            "Die Palette „" + fifo.string() +
                "“ ist keine gewöhnliche Datei (ein Gerät oder eine benannte Pipe)");
  EXPECT_EQ(Message(ReadPaletteFile(folder)),
            "Die Palette „" + folder.string() + "“ ist ein Ordner, keine Datei");
  EXPECT_EQ(Message(ReadPaletteFile(huge)),
            "Die Palette „" + huge.string() +
                "“ ist mit 10485761 Bytes zu groß; erwartet höchstens 1048576");
  EXPECT_EQ(Message(ReadPaletteFile(binary)),
            "Die Palette „" + binary.string() +
                "“, Zeile 2: ein Nullbyte: die Datei ist keine Textdatei");
  EXPECT_EQ(Message(ReadPaletteFile(missing))
                .rfind("Die Palette „" + missing.string() + "“ lässt sich nicht öffnen: ", 0),
            0u);
}

}  // namespace
}  // namespace mengenschau
