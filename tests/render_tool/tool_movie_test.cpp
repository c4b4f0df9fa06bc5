// SPDX-License-Identifier: GPL-3.0-or-later
// The tool's movies: --movie, --frames, an --output pattern and --video.

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "child_process.h"
#include "mengenschau/location_file/location_writing.h"
#include "mengenschau/location_file/movie_file.h"
#include "mengenschau/location_file/movie_frames.h"
#include "mengenschau/picture_file/png_text_reading.h"
#include "tool_test_support.h"

namespace mengenschau {
namespace {

namespace fs = std::filesystem;
using test_support::Entries;
using test_support::HoldsATemporaryFile;
using test_support::kRenderTool;
using test_support::ReadText;
using ::testing::HasSubstr;

const std::string kSmallest =
    "version = 1\nsize = \"160x90\"\nframes = 24\nkeyframes = [\"a.mengenschau\", "
    "\"b.mengenschau\"]\n";

struct ToolRun {
  int exitCode = -1;
  std::string err;
};

class ToolMovieTest : public testing::Test {
 protected:
  void SetUp() override {
    Write("a.mengenschau",
          "version = 1\ncentre = [\"-0.5\", \"0\"]\nwidth = \"3\"\niterations = 256\n"
          "palette = 3\noffset = 20\n");
    Write("b.mengenschau",
          "version = 1\ncentre = [\"-0.743643887037151\", \"0.131825904205330\"]\n"
          "width = \"1e-5\"\niterations = 256\npalette = 3\noffset = 20\n");
    Write("film.toml", kSmallest);
    fs::create_directory(frames());
  }

  void Write(const std::string& name, const std::string& text) const {
    std::ofstream(folder() / name) << text;
  }
  fs::path folder() const { return directory_.path(); }
  fs::path frames() const { return folder() / "bilder"; }

  ToolRun Tool(const std::vector<std::string>& arguments, ChildSetup setup = {}) const {
    setup.directory = folder();
    setup.standardErrorFile = logs_.path() / "err.txt";
    std::vector<std::string> all{"--quiet"};
    all.insert(all.end(), arguments.begin(), arguments.end());
    ChildProcess tool(kRenderTool, all, setup);
    const int code = tool.ExitCode();
    return {code, ReadText(logs_.path() / "err.txt")};
  }

  // The frames as the movie renders them, each frame's location beside it.
  void RenderFrames(const std::string& range, const std::string& extension = "bmp") const {
    const ToolRun run =
        Tool({"--movie=film.toml", "--frames=" + range, "--output=bilder/f-%03d." + extension,
              "--save-location=bilder/f-%03d.mengenschau"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
  }

  // The picture the tool makes of one location on its own.
  std::vector<std::uint8_t> Alone(const std::string& location, const std::string& output,
                                  const std::vector<std::string>& more = {}) const {
    std::vector<std::string> arguments{"--location=" + location, "--output=" + output};
    arguments.insert(arguments.end(), more.begin(), more.end());
    const ToolRun run = Tool(arguments);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    return ReadBytes(folder() / output);
  }

  Movie TheMovie() const { return std::get<Movie>(ReadMovieFile(folder() / "film.toml")); }

  ScratchDirectory directory_{"tool_movie"};
  ScratchDirectory logs_{"tool_movie_logs"};
};

TEST_F(ToolMovieTest, TheFirstAndLastFramesAreTheKeyframesPicturesAtTheMoviesSize) {
  RenderFrames("0-23");
  EXPECT_EQ(ReadBytes(frames() / "f-000.bmp"), Alone("a.mengenschau", "a.bmp", {"--size=160x90"}));
  EXPECT_EQ(ReadBytes(frames() / "f-023.bmp"), Alone("b.mengenschau", "b.bmp", {"--size=160x90"}));
  // Every frame in between is the picture of its own location.
  for (const std::string frame : {"001", "011", "022"}) {
    EXPECT_EQ(ReadBytes(frames() / ("f-" + frame + ".bmp")),
              Alone("bilder/f-" + frame + ".mengenschau", "alone.bmp"))
        << "frame " << frame;
  }
}

// Deep frames of one centre share one reference orbit, computed at the deepest frame's
// precision; each is still the picture of its own location, in the program's colouring and in
// one that needs the derivative and the smooth value along the shared orbit.
TEST_F(ToolMovieTest, DeepFramesOfOneCentreAreThePicturesOfTheirLocations) {
  const std::string centre =
      "centre = [\"-0.7436438664673838717564797065850490492913164331\", "
      "\"0.1318268535492455029242135970008531633123759403\"]";
  for (const std::string colouring :
       {"", "shading = \"distance\"\nsmooth = true\ntransfer = \"log\"\ndensity = 0.05\n"}) {
    fs::remove_all(frames());
    fs::create_directory(frames());
    Write("film.toml", "version = 1\nsize = \"64x36\"\nframes = 5\niterations = 3000\n" +
                           colouring + "keyframes = [{" + centre + ", width = \"1e-20\"}, {" +
                           centre + ", width = \"1e-32\"}]\n");
    RenderFrames("0-4");
    for (int frame = 0; frame <= 4; ++frame) {
      const std::string name = "bilder/f-00" + std::to_string(frame);
      EXPECT_EQ(ReadBytes(folder() / (name + ".bmp")), Alone(name + ".mengenschau", "alone.bmp"))
          << "frame " << frame << " coloured by " << colouring;
    }
  }
}

// Frames rendered one at a time (one thread) and two at once (more threads) are the same, also
// the deep ones that share their orbit with the frame beside them.
TEST_F(ToolMovieTest, AFrameDoesNotDependOnTheFramesRenderedBesideIt) {
  const std::string centre =
      "centre = [\"-0.7436438664673838717564797065850490492913164331\", "
      "\"0.1318268535492455029242135970008531633123759403\"]";
  Write("film.toml",
        "version = 1\nsize = \"64x36\"\nframes = 12\niterations = 3000\n"
        "keyframes = [{" +
            centre + ", width = \"1e-14\"}, {" + centre + ", width = \"1e-32\"}]\n");
  fs::create_directory(folder() / "eines");
  for (const std::string threads : {"1", "4"}) {
    const ToolRun run =
        Tool({"--movie=film.toml", "--threads=" + threads,
              "--output=" + std::string(threads == "1" ? "eines" : "bilder") + "/f-%03d.bmp"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
  }
  for (int frame = 0; frame < 12; ++frame) {
    const std::string name =
        "f-" + std::string(frame < 10 ? "00" : "0") + std::to_string(frame) + ".bmp";
    const std::vector<std::uint8_t> alone = ReadBytes(folder() / "eines" / name);
    ASSERT_FALSE(alone.empty()) << name;
    EXPECT_EQ(ReadBytes(frames() / name), alone) << name;
  }
}

TEST_F(ToolMovieTest, APngFrameCarriesItsOwnLocation) {
  RenderFrames("5-6", "png");
  const Movie movie = TheMovie();
  for (const int frame : {5, 6}) {
    const fs::path name = frames() / ("f-00" + std::to_string(frame) + ".png");
    const std::vector<std::uint8_t> bytes = ReadBytes(name);
    EXPECT_EQ(ReadPngText(bytes, kPngLocationKeyword), FormatLocation(FrameLocation(movie, frame)));
    EXPECT_EQ(bytes, Alone("bilder/f-00" + std::to_string(frame) + ".mengenschau", "alone.png"));
  }
  EXPECT_FALSE(fs::exists(frames() / "f-004.png"));
  EXPECT_FALSE(fs::exists(frames() / "f-007.png"));
}

TEST_F(ToolMovieTest, AStoppedRunResumesWithTheFramesNotYetOnDisk) {
  RenderFrames("0-5");
  struct stat kept {};
  ASSERT_EQ(stat((frames() / "f-001.bmp").c_str(), &kept), 0);
  const std::vector<std::uint8_t> third = ReadBytes(frames() / "f-003.bmp");
  fs::remove(frames() / "f-003.bmp");
  RenderFrames("0-5");
  struct stat again {};
  ASSERT_EQ(stat((frames() / "f-001.bmp").c_str(), &again), 0);
  EXPECT_EQ(again.st_ino, kept.st_ino) << "a frame on disk is not rendered again";
  EXPECT_EQ(ReadBytes(frames() / "f-003.bmp"), third);
}

struct ColourCase {
  const char* name;
  std::string keys;                  // of the movie file
  std::vector<std::string> options;  // of the tool, the same colouring
};

std::ostream& operator<<(std::ostream& out, const ColourCase& c) {
  return out << c.name;
}

class ToolMovieColourTest : public ToolMovieTest, public testing::WithParamInterface<ColourCase> {};

// The movie lives in a folder of its own, so that its palette file is found beside it and not
// in the tool's working folder.
TEST_P(ToolMovieColourTest, EachFrameIsTheToolsPictureOfItsViewWithTheSameColouring) {
  fs::create_directory(folder() / "film");
  std::string map;
  for (int k = 0; k < 256; ++k) {
    map += std::to_string(k) + " " + std::to_string((k * 7) % 256) + " " + std::to_string(255 - k) +
           "\n";
  }
  Write("film/warm.map", map);
  Write("film/film.toml", "version = 1\nsize = \"96x54\"\nframes = 3\n" + GetParam().keys +
                              "keyframes = [\"../a.mengenschau\", \"../b.mengenschau\"]\n");
  const ToolRun run = Tool({"--movie=film/film.toml", "--output=bilder/f-%03d.bmp",
                            "--save-location=bilder/f-%03d.mengenschau"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  std::vector<std::string> options = GetParam().options;
  options.push_back("--size=96x54");
  EXPECT_EQ(ReadBytes(frames() / "f-000.bmp"), Alone("a.mengenschau", "a.bmp", options));
  EXPECT_EQ(ReadBytes(frames() / "f-002.bmp"), Alone("b.mengenschau", "b.bmp", options));
  EXPECT_EQ(ReadBytes(frames() / "f-001.bmp"), Alone("bilder/f-001.mengenschau", "m.bmp", options));
  // The colouring changes the picture, so the frames cannot equal the plain ones by chance.
  EXPECT_NE(ReadBytes(frames() / "f-000.bmp"),
            Alone("a.mengenschau", "plain.bmp", {"--size=96x54"}));
}

INSTANTIATE_TEST_SUITE_P(
    Colourings, ToolMovieColourTest,
    testing::Values(
        ColourCase{
            "DensityTransferSmoothAndAPaletteFile",
            "density = 0.05\ntransfer = \"log\"\nsmooth = true\npalette-file = \"warm.map\"\n",
            {"--density=0.05", "--transfer=log", "--smooth", "--palette-file=film/warm.map"}},
        ColourCase{"DistanceWithBoundaryLine",
                   "shading = \"distance\"\nboundary-line = true\ntransfer = \"sqrt\"\n",
                   {"--shading=distance", "--boundary-line", "--transfer=sqrt"}},
        ColourCase{"ReliefOverTheSmoothValue",
                   "shading = \"relief\"\nsmooth = true\ndensity = 0.2\n",
                   {"--shading=relief", "--smooth", "--density=0.2"}},
        ColourCase{"Automatic",
                   "automatic-scale = true\ntransfer = \"cbrt\"\n",
                   {"--density=auto", "--transfer=cbrt"}}),
    [](const auto& info) { return std::string(info.param.name); });

struct BadCase {
  const char* name;
  std::vector<std::string> arguments;
  std::string message;  // a part of it
};

std::ostream& operator<<(std::ostream& out, const BadCase& c) {
  return out << c.name;
}

class ToolMovieRefusalTest : public ToolMovieTest, public testing::WithParamInterface<BadCase> {};

TEST_P(ToolMovieRefusalTest, IsABadArgumentAndWritesNoFrame) {
  Write("ohne.toml", "version = 1\nsize = \"16x9\"\nframes = 4\n");
  Write("fehlt.toml",
        "version = 1\nsize = \"16x9\"\nframes = 4\n"
        "keyframes = [\"a.mengenschau\", \"c.mengenschau\"]\n");
  Write("winzig.toml",
        "version = 1\nsize = \"16x9\"\nframes = 4\nkeyframes = "
        "[\"a.mengenschau\", {centre = [\"0\", \"0\"], width = \"1e-20001\"}]\n");
  const ToolRun run = Tool(GetParam().arguments);
  EXPECT_EQ(run.exitCode, 2) << run.err;
  EXPECT_THAT(run.err, HasSubstr(GetParam().message));
  EXPECT_TRUE(run.err.starts_with("mengenschau-render: ")) << run.err;
  EXPECT_TRUE(fs::is_empty(frames()));
}

INSTANTIATE_TEST_SUITE_P(
    Arguments, ToolMovieRefusalTest,
    testing::Values(
        BadCase{"PatternWithoutNumber",
                {"--movie=film.toml", "--output=bilder/f.bmp"},
                "--output: keine Bildnummer im Muster"},
        BadCase{"PatternWithTwoNumbers",
                {"--movie=film.toml", "--output=bilder/f-%d-%03d.bmp"},
                "--output: zwei Bildnummern im Muster"},
        BadCase{"PatternWithAText",
                {"--movie=film.toml", "--output=bilder/f-%s.bmp"},
                "--output: nur %d und %0Nd sind als Bildnummer erlaubt"},
        BadCase{"PatternPaddedWithBlanks",
                {"--movie=film.toml", "--output=bilder/f-%5d.bmp"},
                "--output: nur %d und %0Nd"},
        BadCase{"PatternWithALongNumber",
                {"--movie=film.toml", "--output=bilder/f-%020d.bmp"},
                "--output: die Stellenzahl nach %0 muss von 1 bis 19 reichen"},
        BadCase{"PatternOfAnotherFormat",
                {"--movie=film.toml", "--output=bilder/f-%d.jpg"},
                "--output: erwartet einen Namen auf .bmp oder .png"},
        BadCase{"NoPattern", {"--movie=film.toml"}, "--output: erwartet mit --movie ein Muster"},
        BadCase{"RangePastTheEnd",
                {"--movie=film.toml", "--frames=20-24", "--output=bilder/f-%d.bmp"},
                "--frames: erwartet A-B oder A mit 0 ≤ A ≤ B ≤ 23, erhalten „20-24“"},
        BadCase{"RangeBackwards",
                {"--movie=film.toml", "--frames=5-3", "--output=bilder/f-%d.bmp"},
                "--frames: erwartet A-B oder A"},
        BadCase{"RangeNegative",
                {"--movie=film.toml", "--frames=-1", "--output=bilder/f-%d.bmp"},
                "--frames: erwartet A-B oder A"},
        BadCase{"FramesWithoutMovie", {"--frames=1-2"}, "--frames: nur zusammen mit --movie"},
        BadCase{"ViewOptionWithMovie",
                {"--movie=film.toml", "--size=10x10", "--output=bilder/f-%d.bmp"},
                "--size: nicht zusammen mit --movie"},
        BadCase{"MovieWithoutKeyframes",
                {"--movie=ohne.toml", "--output=bilder/f-%d.bmp"},
                "--movie: Schlüssel „keyframes“ fehlt"},
        BadCase{"MissingKeyframeFile",
                {"--movie=fehlt.toml", "--output=bilder/f-%d.bmp"},
                "--movie: Zeile 4, Schlüssel „keyframes“: Schlüsselbild an Stelle 2, "
                "„c.mengenschau“: Die Datei"},
        BadCase{"WidthOutOfRange",
                {"--movie=winzig.toml", "--output=bilder/f-%d.bmp"},
                "--movie: Zeile 4, Schlüssel „width“: erwartet eine Dezimalzahl von 1e-20000 "
                "bis 1e300"},
        BadCase{"MissingMovieFile",
                {"--movie=nichts.toml", "--output=bilder/f-%d.bmp"},
                "--movie: Die Datei „nichts.toml“ lässt sich nicht öffnen"},
        BadCase{"VideoOfAnotherKind",
                {"--movie=film.toml", "--output=bilder/f-%d.bmp", "--video=film.avi"},
                "--video: erwartet einen Namen auf .mp4 oder .webm"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ToolMovieTest, AReadOnlyFolderFailsTheFirstFrameAndLeavesNothing) {
  fs::permissions(frames(), fs::perms::owner_read | fs::perms::owner_exec);
  ChildSetup setup;
  setup.withoutPermissionOverride = true;
  const ToolRun run = Tool({"--movie=film.toml", "--output=bilder/f-%03d.bmp"}, setup);
  fs::permissions(frames(), fs::perms::owner_all);
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_THAT(run.err, HasSubstr("Bild 0 („bilder/f-000.bmp“): nicht geschrieben"));
  EXPECT_TRUE(fs::is_empty(frames()));
}

TEST_F(ToolMovieTest, AFullDiskStopsAtTheFrameThatDoesNotFitAndDamagesNone) {
  RenderFrames("0-1");
  const auto before = Entries(frames());
  ChildSetup setup;
  setup.fileSize = 10 * 1024;  // a frame has 43 254 bytes
  const ToolRun run =
      Tool({"--movie=film.toml", "--frames=0-3", "--output=bilder/f-%03d.bmp"}, setup);
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_THAT(run.err, HasSubstr("Datei zu groß"));
  EXPECT_THAT(run.err, HasSubstr("Bild 2 („bilder/f-002.bmp“): nicht geschrieben; die Bilder "
                                 "davor sind fertig."));
  EXPECT_EQ(Entries(frames()), before);
  EXPECT_FALSE(HoldsATemporaryFile(frames()));
}

// Runs the tool with PATH set to `path` alone.
class ToolVideoTest : public ToolMovieTest {
 protected:
  ToolRun WithPath(const std::string& path, const std::vector<std::string>& arguments) const {
    const char* saved = std::getenv("PATH");
    const std::string kept = saved != nullptr ? saved : "";
    setenv("PATH", path.c_str(), 1);
    const ToolRun run = Tool(arguments);
    setenv("PATH", kept.c_str(), 1);
    return run;
  }
  void FakeFfmpeg(const std::string& script) const {
    fs::create_directory(folder() / "fake");
    Write("fake/ffmpeg", "#!/bin/sh\n" + script + "\n");
    fs::permissions(folder() / "fake" / "ffmpeg", fs::perms::owner_all);
  }
  bool HasFfmpeg() const { return std::system("command -v ffmpeg >/dev/null 2>&1") == 0; }
};

TEST_F(ToolVideoTest, TheFramesBecomeAVideoOfEachKind) {
  if (!HasFfmpeg()) {
    GTEST_SKIP() << "ffmpeg is not installed (scripts/install-deps --tests installs it)";
  }
  struct Kind {
    std::string name;
    std::string magic;
    std::size_t at;
  };
  for (const Kind& kind : {Kind{"film.mp4", "ftyp", 4}, Kind{"film.webm", "\x1A\x45\xDF\xA3", 0}}) {
    const ToolRun run =
        Tool({"--movie=film.toml", "--output=bilder/f-%03d.bmp", "--video=" + kind.name});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const std::string video = ReadText(folder() / kind.name);
    ASSERT_GT(video.size(), kind.at + kind.magic.size());
    EXPECT_EQ(video.substr(kind.at, kind.magic.size()), kind.magic) << kind.name;
  }
  EXPECT_FALSE(HoldsATemporaryFile(folder()));
}

TEST_F(ToolVideoTest, WithoutFfmpegTheMessageSaysWhatToInstall) {
  fs::create_directory(folder() / "leer");
  const ToolRun run =
      WithPath((folder() / "leer").string(),
               {"--movie=film.toml", "--output=bilder/f-%03d.bmp", "--video=f.mp4"});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_THAT(run.err, HasSubstr("ffmpeg ist nicht installiert; das Debian-Paket „ffmpeg“"));
  EXPECT_EQ(Entries(frames()).size(), 24u) << "the frames stay";
  EXPECT_FALSE(fs::exists(folder() / "f.mp4"));
}

TEST_F(ToolVideoTest, AFailingFfmpegLeavesNoVideoAndTheFrames) {
  // It writes half a video first, as a failing encoder may.
  FakeFfmpeg("for last; do :; done; echo halb > \"$last\"; exit 3");
  Write("f.mp4", "the old video");
  const ToolRun run =
      WithPath((folder() / "fake").string(),
               {"--movie=film.toml", "--output=bilder/f-%03d.bmp", "--video=f.mp4"});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_THAT(run.err, HasSubstr("ffmpeg ist mit Status 3 fehlgeschlagen; das Video „f.mp4“ "
                                 "wurde nicht geschrieben"));
  EXPECT_EQ(ReadText(folder() / "f.mp4"), "the old video");
  EXPECT_FALSE(HoldsATemporaryFile(folder()));
  EXPECT_EQ(Entries(frames()).size(), 24u);
}

TEST_F(ToolVideoTest, AVideoWaitsForAllFrames) {
  FakeFfmpeg("exit 0");
  const ToolRun run = WithPath(
      (folder() / "fake").string(),
      {"--movie=film.toml", "--frames=0-3", "--output=bilder/f-%03d.bmp", "--video=f.mp4"});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_THAT(run.err, HasSubstr("Bild 4 („bilder/f-004.bmp“) fehlt noch; das Video braucht "
                                 "alle 24 Bilder"));
  EXPECT_FALSE(fs::exists(folder() / "f.mp4"));
}

}  // namespace
}  // namespace mengenschau
