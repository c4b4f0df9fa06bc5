// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "failing_disk.h"
#include "file_size_limit.h"
#include "mengenschau/picture_file/picture_file.h"
#include "picture_bytes.h"
#include "picture_test_support.h"
#include "scratch_directory.h"
#include "without_permission_override.h"

namespace mengenschau {
namespace {

namespace fs = std::filesystem;
using test_support::AsVector;
using test_support::FilledGrid;
using test_support::LittleEndian32;
using test_support::NumberedPalette;
using test_support::ShownAfterPictureWrite;

// Encodes small patterned grids and writes them to disk, comparing the results with the header and
// pixel writers called on their own. In the file tests ShownAfterPictureWrite yields nothing on
// success and otherwise the text shown to the user, which ends in " SchreibenDatei ". The failure
// tests hold the directory's state against the one before the write; several then lift the cause
// and write again, to show that the failure had no lasting effect. The palette is built on first
// use and shared, as the tests only read it.
const NumberedPalette& Palette104() {
  static const NumberedPalette palette(104);
  return palette;
}

// Bands 0..9 in a pattern, so that set points and several palette entries occur.
BandGrid MixedGrid(std::int32_t width, std::int32_t height) {
  BandGrid grid(width, height);
  for (std::int32_t x = 1; x <= width; ++x) {
    for (std::int32_t y = 1; y <= height; ++y) {
      // Coordinates start at 1. (1, 1) gets 4, while (1, 3) gets 10 % 10 = 0 and so is a point of
      // the set.
      grid.at(x, y) = (x + 3 * y) % 10;
    }
  }
  return grid;
}

// Channel values that differ by column, by row and not at all, so that mixed-up channels or axes
// change the picture. They stay within a byte up to x = 102 and y = 85; the largest grid used here
// is 50 × 50.
ColourGrids Channels(std::int32_t width, std::int32_t height) {
  ColourGrids channels{Grid<double>(width, height), Grid<double>(width, height),
                       Grid<double>(width, height)};
  for (std::int32_t x = 1; x <= width; ++x) {
    for (std::int32_t y = 1; y <= height; ++y) {
      // x = 1 gives 2.5, halfway between two bytes, and x = 2 gives exactly 5.
      channels.blue.at(x, y) = 2.5 * x;  // ties included
      channels.green.at(x, y) = 3.0 * y;
      channels.red.at(x, y) = 250;
    }
  }
  return channels;
}

// The first argument is taken by value, so the bytes are added to a copy and the caller's header
// stays as it was.
PictureBytes Concatenated(PictureBytes a, const PictureBytes& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

TEST(EncodePicture, IsTheHeaderFollowedByThePlainPixelsOfTheGridsOwnSize) {
  const BandGrid grid = MixedGrid(7, 3);
  const PictureColouring colouring = Palette104().Colouring(20);
  const EncodedPicture picture = EncodePicture(grid, nullptr, colouring);
  ASSERT_EQ(picture.failure, std::nullopt);

  PictureBytes header, pixels;
  WriteBitmapHeader(header, 7, 3);
  ASSERT_EQ(WritePlainPixels(pixels, grid, colouring), std::nullopt);
  EXPECT_EQ(picture.bytes, Concatenated(header, pixels));
  // Seven pixels have 21 colour bytes, padded to 24 so that a row is a multiple of four.
  EXPECT_EQ(picture.bytes.size(), 54u + 24u * 3u);
  // The BMP header holds the size of the whole file at offset 2, pixels and padding included.
  EXPECT_EQ(LittleEndian32(picture.bytes, 2), picture.bytes.size());
}

TEST(EncodePicture, UsesTheChannelGridsWhenGiven) {
  const BandGrid grid = MixedGrid(6, 4);
  const ColourGrids channels = Channels(6, 4);
  const PictureColouring colouring = Palette104().Colouring();
  const EncodedPicture picture = EncodePicture(grid, &channels, colouring);
  ASSERT_EQ(picture.failure, std::nullopt);

  PictureBytes header, smooth, plain;
  WriteBitmapHeader(header, 6, 4);
  ASSERT_EQ(WriteSmoothPixels(smooth, grid, channels, colouring), std::nullopt);
  ASSERT_EQ(WritePlainPixels(plain, grid, colouring), std::nullopt);
  // If both colourings gave the same bytes, the last check could not tell which of them was used.
  ASSERT_NE(smooth, plain);
  EXPECT_EQ(picture.bytes, Concatenated(header, smooth));
}

// A picture without rows still has a complete header, whose size field counts nothing but itself.
TEST(EncodePicture, GivesJustTheHeaderForAnEmptyGrid) {
  const EncodedPicture picture = EncodePicture(BandGrid(), nullptr, Palette104().Colouring());
  ASSERT_EQ(picture.failure, std::nullopt);
  ASSERT_EQ(picture.bytes.size(), 54u);
  EXPECT_EQ(LittleEndian32(picture.bytes, 2), 54u);
}

TEST(EncodePicture, GivesNoBytesOnFailure) {
  const ColourGrids channels = Channels(5, 5);  // the grid is 6 × 4
  const EncodedPicture picture =
      EncodePicture(MixedGrid(6, 4), &channels, Palette104().Colouring());
  ASSERT_TRUE(picture.failure.has_value());
  EXPECT_EQ(picture.failure->description, "Die Farbraster passen nicht zum Bild");
  // The error code stays unset because the grids are at fault, not the system.
  EXPECT_FALSE(picture.failure->code);
  EXPECT_TRUE(picture.bytes.empty());
}

// Each test gets a fresh directory of its own; tests run in parallel.
class PictureFileTest : public ::testing::Test {
 protected:
  // The target path is made here, once the scratch directory exists.
  void SetUp() override { path_ = directory_ / std::string(kPictureFileName); }

  // A set, because the order in which a directory lists its entries is not defined. Subdirectories
  // are named but not entered.
  std::set<std::string> Entries() const {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(directory_)) {
      names.insert(entry.path().filename().string());
    }
    return names;
  }
  // The old picture that a failed write must leave alone.
  std::vector<std::uint8_t> PutOldPicture() const {
    // Longer than the pictures written over it, so that leftover bytes at the end would show if
    // the file were overwritten without being cut. The single repeated value makes a partial
    // overwrite visible.
    const std::vector<std::uint8_t> old(40'000, 0xAB);
    WriteBytes(path_, old);
    return old;
  }

  ScratchDirectory scratch_{"picture_file_test"};
  // Refers into scratch_, which therefore has to be declared first.
  const fs::path& directory_ = scratch_.path();
  fs::path path_;
};

TEST_F(PictureFileTest, WritesTheEncodedPictureAndReplacesALongerOldFile) {
  PutOldPicture();
  const BandGrid grid = MixedGrid(100, 100);
  const PictureColouring colouring = Palette104().Colouring(30);
  EXPECT_EQ(ShownAfterPictureWrite(path_, grid, nullptr, colouring), std::nullopt);

  const std::vector<std::uint8_t> written = ReadBytes(path_);
  // A row of 100 pixels has 300 bytes and needs no padding: 54 + 300 · 100 = 30 054, less than the
  // 40 000 of the old file.
  EXPECT_EQ(written.size(), 30'054u);
  EXPECT_EQ(written, AsVector(EncodePicture(grid, nullptr, colouring).bytes));
  // The target must be the sole entry, so no temporary file is left beside it.
  EXPECT_EQ(Entries(), std::set<std::string>{std::string(kPictureFileName)});
}

TEST_F(PictureFileTest, WritesSmoothPictures) {
  const BandGrid grid = MixedGrid(50, 50);
  const ColourGrids channels = Channels(50, 50);
  EXPECT_EQ(ShownAfterPictureWrite(path_, grid, &channels, Palette104().Colouring()), std::nullopt);
  const std::vector<std::uint8_t> written = ReadBytes(path_);
  // 50 pixels have 150 bytes, padded to 152: 54 + 152 · 50 = 7654.
  EXPECT_EQ(written.size(), 7'654u);
  EXPECT_EQ(written, AsVector(EncodePicture(grid, &channels, Palette104().Colouring()).bytes));
}

TEST_F(PictureFileTest, AColouringFailureLeavesTheOldFileAlone) {
  const std::vector<std::uint8_t> old = PutOldPicture();
  PictureColouring colouring = Palette104().Colouring();
  // Without palette entries the encoding fails, so the old file must not be touched at all.
  colouring.blue = colouring.green = colouring.red = {};
  EXPECT_EQ(ShownAfterPictureWrite(path_, MixedGrid(10, 10), nullptr, colouring),
            "Die Farbpalette ist leer SchreibenDatei ");
  EXPECT_EQ(ReadBytes(path_), old);
  EXPECT_EQ(Entries(), std::set<std::string>{std::string(kPictureFileName)});
}

// Where the picture cannot go; each place fails for root too. `repair` removes the cause.
struct Obstacle {
  const char* name;
  // Plain function pointers are enough, as the lambdas in the table capture nothing.
  fs::path (*place)(const fs::path& directory);  // makes the obstacle, returns the target
  void (*repair)(const fs::path& directory);
};

std::ostream& operator<<(std::ostream& out, const Obstacle& c) {
  return out << c.name;
}

class PictureFileObstacleTest : public PictureFileTest,
                                public ::testing::WithParamInterface<Obstacle> {};

// Makes the obstacle, expects a failed write that names the target, then removes the cause and
// expects the same call to succeed.
TEST_P(PictureFileObstacleTest, ReportsTheFileAndLeavesNothingBehind) {
  const fs::path target = GetParam().place(directory_);
  // Taken after the obstacle is in place, so that the obstacle itself does not count as something
  // left behind.
  const std::set<std::string> before = Entries();
  const BandGrid grid = MixedGrid(20, 10);
  const PictureColouring colouring = Palette104().Colouring();

  const std::optional<std::string> failure =
      ShownAfterPictureWrite(target, grid, nullptr, colouring);
  ASSERT_TRUE(failure.has_value());
  EXPECT_TRUE(failure->ends_with(" SchreibenDatei ")) << *failure;
  // The path must appear whole and in German quotation marks, so that the user sees which file was
  // meant.
  EXPECT_NE(failure->find("„" + target.string() + "“"), std::string::npos) << *failure;
  EXPECT_EQ(Entries(), before);

  GetParam().repair(directory_);
  EXPECT_EQ(ShownAfterPictureWrite(target, grid, nullptr, colouring), std::nullopt);
  EXPECT_EQ(ReadBytes(target), AsVector(EncodePicture(grid, nullptr, colouring).bytes));
}

INSTANTIATE_TEST_SUITE_P(
    Places, PictureFileObstacleTest,
    ::testing::Values(Obstacle{"ParentIsAFile",
                               [](const fs::path& d) {
                                 // The temporary stream is closed at the end of the statement, so
                                 // the file that blocks the path is on disk before the write is
                                 // tried.
                                 std::ofstream(d / "sub") << "x";
                                 return d / "sub" / "Fraktal1.bmp";
                               },
                               [](const fs::path& d) {
                                 // The file has to go first, since a directory cannot be created
                                 // under a name that is taken.
                                 fs::remove(d / "sub");
                                 fs::create_directory(d / "sub");
                               }},
                      Obstacle{"ParentIsMissing",
                               [](const fs::path& d) { return d / "sub" / "Fraktal1.bmp"; },
                               [](const fs::path& d) { fs::create_directory(d / "sub"); }},
                      Obstacle{"TargetIsADirectory",
                               [](const fs::path& d) {
                                 // The target's own name is taken by a directory, which a file
                                 // cannot replace.
                                 fs::create_directory(d / "Fraktal1.bmp");
                                 return d / "Fraktal1.bmp";
                               },
                               [](const fs::path& d) { fs::remove(d / "Fraktal1.bmp"); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PictureFileTest, AWriteThatFailsPartWayLeavesTheOldFileAlone) {
  const std::vector<std::uint8_t> old = PutOldPicture();
  const BandGrid grid = MixedGrid(100, 100);
  const PictureColouring colouring = Palette104().Colouring();
  {
    // The picture needs 30 054 bytes, so a limit of 10 000 strikes in the middle of the write. The
    // block ends the limit before the old file is checked and the second write begins.
    const FileSizeLimit limit(10'000);
    const std::optional<std::string> failure =
        ShownAfterPictureWrite(path_, grid, nullptr, colouring);
    ASSERT_TRUE(failure.has_value());
    EXPECT_TRUE(failure->ends_with(" SchreibenDatei ")) << *failure;
  }
  EXPECT_EQ(ReadBytes(path_), old);
  EXPECT_EQ(Entries(), std::set<std::string>{std::string(kPictureFileName)});

  EXPECT_EQ(ShownAfterPictureWrite(path_, grid, nullptr, colouring), std::nullopt);
  EXPECT_EQ(ReadBytes(path_), AsVector(EncodePicture(grid, nullptr, colouring).bytes));
}

TEST_F(PictureFileTest, ADiskThatFillsUpHalfwayLeavesTheOldFileAlone) {
  const std::vector<std::uint8_t> old = PutOldPicture();
  const BandGrid grid = MixedGrid(100, 100);
  const PictureColouring colouring = Palette104().Colouring();
  {
    // 15 000 of the 30 054 bytes go through before the disk reports that it is full.
    const FailingDisk disk(15'000, ENOSPC);
    // The whole text is fixed here: the file, the system's reason in German and the ending.
    EXPECT_EQ(ShownAfterPictureWrite(path_, grid, nullptr, colouring),
              "Die Datei „" + path_.string() +
                  "“ kann nicht geschrieben werden: Kein Speicherplatz mehr auf dem Gerät "
                  "SchreibenDatei ");
  }
  EXPECT_EQ(ReadBytes(path_), old);
  EXPECT_EQ(Entries(), std::set<std::string>{std::string(kPictureFileName)});

  EXPECT_EQ(ShownAfterPictureWrite(path_, grid, nullptr, colouring), std::nullopt);
  EXPECT_EQ(ReadBytes(path_), AsVector(EncodePicture(grid, nullptr, colouring).bytes));
}

TEST_F(PictureFileTest, AnUnwritableDirectoryLeavesTheOldFileAlone) {
  const std::vector<std::uint8_t> old = PutOldPicture();
  // Reading and entering stay allowed, but no entry can be created, renamed or removed. The old
  // file itself keeps its own permissions, so this stops a writer that needs a temporary file
  // beside it.
  fs::permissions(directory_, fs::perms(0555));
  const BandGrid grid = MixedGrid(30, 30);
  const PictureColouring colouring = Palette104().Colouring();
  std::optional<std::string> failure;
  {
    // Permission bits do not bind root, so the write has to run without that privilege for the
    // refusal to occur there too.
    const WithoutPermissionOverride asAnyUser;
    failure = ShownAfterPictureWrite(path_, grid, nullptr, colouring);
  }
  ASSERT_TRUE(failure.has_value());
  EXPECT_TRUE(failure->ends_with(": Zugriff verweigert SchreibenDatei ")) << *failure;
  EXPECT_EQ(ReadBytes(path_), old);

  // The write permission is given back before the second attempt; removing the directory's
  // contents needs it as well.
  fs::permissions(directory_, fs::perms(0755));
  EXPECT_EQ(ShownAfterPictureWrite(path_, grid, nullptr, colouring), std::nullopt);
  EXPECT_EQ(ReadBytes(path_), AsVector(EncodePicture(grid, nullptr, colouring).bytes));
}

}  // namespace
}  // namespace mengenschau
