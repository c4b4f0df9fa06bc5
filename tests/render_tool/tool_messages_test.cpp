// SPDX-License-Identifier: GPL-3.0-or-later
// What mengenschau-render says: German throughout, each message with its name in front, for
// CLI11's own refusals too; the help, the version and the progress line.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "child_process.h"
#include "scratch_directory.h"
#include "terminal.h"
#include "tool_test_support.h"

namespace mengenschau {
namespace {

namespace fs = std::filesystem;
using test_support::kRenderTool;
using test_support::ReadText;
using test_support::Terminal;

struct Said {
  int exitCode = -1;
  std::string out;
  std::string err;
};

class ToolMessagesTest : public testing::Test {
 protected:
  Said Run(const std::vector<std::string>& arguments, int standardOutput = -1) const {
    ChildSetup setup;
    setup.directory = directory_.path();
    setup.standardOutput = standardOutput;
    setup.standardOutputFile = logs_.path() / "out.txt";
    setup.standardErrorFile = logs_.path() / "err.txt";
    ChildProcess tool(kRenderTool, arguments, setup);
    Said said;
    said.exitCode = tool.ExitCode();
    if (standardOutput < 0) {
      said.out = ReadText(logs_.path() / "out.txt");
    }
    said.err = ReadText(logs_.path() / "err.txt");
    return said;
  }

  ScratchDirectory directory_{"tool_messages"};
  ScratchDirectory logs_{"tool_messages_logs"};
};

struct RefusalCase {
  const char* name;
  std::vector<std::string> arguments;
  std::string said;  // the message's first line after the program's name
};

std::ostream& operator<<(std::ostream& out, const RefusalCase& c) {
  return out << c.name;
}

class ToolRefusalTest : public ToolMessagesTest, public testing::WithParamInterface<RefusalCase> {};

TEST_P(ToolRefusalTest, SaysInGermanWhatTheOptionAccepts) {
  const Said said = Run(GetParam().arguments);
  EXPECT_EQ(said.exitCode, 2);
  EXPECT_EQ(said.err, "mengenschau-render: " + GetParam().said +
                          "\nAlle Optionen zeigt: mengenschau-render --help\n");
  EXPECT_TRUE(fs::is_empty(directory_.path()));
}

const std::string kSizeAccepted = "BREITExHÖHE, jede von 1 bis 65536, etwa 1200x1200";

INSTANTIATE_TEST_SUITE_P(
    CliErrors, ToolRefusalTest,
    testing::Values(
        RefusalCase{"ValueMissingAtTheEnd",
                    {"--size"},
                    "--size: der Wert fehlt; erwartet " + kSizeAccepted},
        RefusalCase{"ValueEmpty",
                    {"--iterations="},
                    "--iterations: der Wert fehlt; erwartet eine Anzahl von 1 bis 16777215"},
        // An empty value takes nothing after it for its value.
        RefusalCase{"OutputEmptyBeforeAnotherOption",
                    {"--output=", "--size=10x10"},
                    "--output: der Wert fehlt; erwartet einen Dateinamen, oder - für die "
                    "Standardausgabe"},
        RefusalCase{"SaveLocationEmptyBeforeAnotherOption",
                    {"--save-location=", "--size=10x10"},
                    "--save-location: der Wert fehlt; erwartet einen Dateinamen, etwa "
                    "ort.mengenschau"},
        RefusalCase{"SupersampleEmptyBeforeAnotherOption",
                    {"--supersample=", "--size=10x10"},
                    "--supersample: der Wert fehlt; erwartet eine Zahl von 1 bis 8"},
        RefusalCase{"EmptyArgumentAsTheValue",
                    {"--output", "", "--size=10x10"},
                    "--output: der Wert fehlt; erwartet einen Dateinamen, oder - für die "
                    "Standardausgabe"},
        RefusalCase{"FlagWithAValue", {"--quiet=3"}, "--quiet: nimmt keinen Wert an"},
        RefusalCase{"OtherFlagWithAValue",
                    {"--paint-set-with-palette=ja"},
                    "--paint-set-with-palette: nimmt keinen Wert an"},
        RefusalCase{"UnknownOption", {"--no-such-option"}, "unbekannte Option „--no-such-option“"},
        RefusalCase{"UnknownShortOption", {"-x"}, "unbekannte Option „-x“"},
        RefusalCase{"LooseArgument",
                    {"bild.bmp"},
                    "erwartet nur Optionen der Form --name=Wert, erhalten „bild.bmp“"}),
    [](const auto& info) { return std::string(info.param.name); });

// As in other Unix tools, a later value overrides an earlier one, so a script can add to a line.
TEST_F(ToolMessagesTest, ARepeatedOptionTakesItsLastValue) {
  const Said said = Run({"--quiet", "--size=10x10", "--set=julia", "--set=mandelbrot",
                         "--size=30x20", "--quiet", "--output=a.bmp", "--output=b.bmp"});
  ASSERT_EQ(said.exitCode, 0) << said.err;
  EXPECT_FALSE(fs::exists(directory_.path() / "a.bmp"));
  EXPECT_EQ(ReadBytes(directory_.path() / "b.bmp"), test_support::StartViewPicture(30, 20));
}

TEST_F(ToolMessagesTest, PictureAndLocationCannotBothGoToStandardOutput) {
  const Said said = Run({"--output=-", "--save-location=-"});
  EXPECT_EQ(said.exitCode, 2);
  EXPECT_EQ(said.err,
            "mengenschau-render: --save-location: erwartet eine Datei, wenn das Bild zur "
            "Standardausgabe geht, erhalten „-“\n");
  EXPECT_TRUE(said.out.empty());
}

TEST_F(ToolMessagesTest, ALocationBeyondTheRangeNamesItsLineAndKey) {
  std::ofstream(directory_.path() / "tief.mengenschau")
      << "version = 1\ncentre = [\"0\", \"0\"]\nwidth = \"1e-30000\"\n";
  const Said said = Run({"--location=tief.mengenschau", "--output=x.bmp"});
  EXPECT_EQ(said.exitCode, 2);
  EXPECT_EQ(said.err,
            "mengenschau-render: --location: Zeile 3, Schlüssel „width“: erwartet eine "
            "Dezimalzahl von 1e-20000 bis 1e300 mit Punkt als Text, etwa \"3\", erhalten "
            "„1e-30000“\n");
  EXPECT_FALSE(fs::exists(directory_.path() / "x.bmp"));
}

// /proc/version is there, yet nothing can replace it: "not found" would be no reason at all.
TEST_F(ToolMessagesTest, AFileThatCannotBeReplacedSaysWhy) {
  const Said said = Run({"--quiet", "--output=/proc/version"});
  EXPECT_EQ(said.exitCode, 1);
  const std::string lead =
      "mengenschau-render: Die Datei „/proc/version“ kann nicht geschrieben "
      "werden: ";
  // Without the rights of root the file's mode refuses it first.
  const std::string reason = geteuid() == 0
                                 ? "im Ordner „/proc“ lässt sich keine neue Datei anlegen, die "
                                   "sie ersetzt\n"
                                 : "Keine Berechtigung\n";
  EXPECT_EQ(said.err, lead + reason);
}

TEST_F(ToolMessagesTest, ItsOwnRefusalsCarryItsName) {
  const Said said = Run({"--palette=12"});
  EXPECT_EQ(said.exitCode, 2);
  EXPECT_EQ(said.err,
            "mengenschau-render: --palette: erwartet eine Palette von 1 bis 11, erhalten „12“\n");
}

TEST_F(ToolMessagesTest, TheHelpIsGermanWithThePalettesTheExitStatusesAndExamples) {
  const Said said = Run({"--help"});
  EXPECT_EQ(said.exitCode, 0);
  EXPECT_EQ(said.err, "");
  for (const char* part :
       {"Aufruf: mengenschau-render", "Optionen", "Farbpaletten:", "Flammen", "Zufall",
        "schwarz-weiß", "Beach", "Rückgabewerte:", "  2  ein ungültiges Argument", "Beispiele:",
        "  mengenschau-render --size=", "--quiet", "--version", "7 Byte je", "32 Byte"}) {
    EXPECT_NE(said.out.find(part), std::string::npos) << part;
  }
  // Nothing of CLI11's own help.
  for (const char* english : {"Usage", "Options:", "TEXT", "FLAG", "Print this help"}) {
    EXPECT_EQ(said.out.find(english), std::string::npos) << english;
  }
}

TEST_F(ToolMessagesTest, TheHelpFitsEightyColumns) {
  const Said said = Run({"--help"});
  ASSERT_EQ(said.exitCode, 0);
  std::istringstream lines(said.out);
  std::string line;
  int count = 0;
  while (std::getline(lines, line)) {
    std::size_t letters = 0;
    for (const char c : line) {
      letters += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }
    EXPECT_LE(letters, 80u) << line;
    ++count;
  }
  EXPECT_GT(count, 40);
}

TEST_F(ToolMessagesTest, TheVersionIsTheProjectsVersion) {
  const Said said = Run({"--version"});
  EXPECT_EQ(said.exitCode, 0);
  EXPECT_EQ(said.out, "mengenschau-render " MENGENSCHAU_VERSION "\n");
}

TEST_F(ToolMessagesTest, HelpIntoAFullDeviceFails) {
  // A copy of /dev/full of the test's own; the machine's stays untouched.
  const fs::path full = logs_.path() / "full";
  if (mknod(full.c_str(), S_IFCHR | 0666, makedev(1, 7)) != 0) {
    GTEST_SKIP() << "mknod is not allowed here";
  }
  const int fd = open(full.c_str(), O_WRONLY | O_CLOEXEC);
  ASSERT_GE(fd, 0);
  const Said said = Run({"--help"}, fd);
  close(fd);
  EXPECT_EQ(said.exitCode, 1);
  EXPECT_EQ(said.err,
            "mengenschau-render: Die Standardausgabe kann nicht geschrieben werden: Kein "
            "Speicherplatz mehr auf dem Gerät\n");
}

// A render on one thread long enough to be ended while it runs.
const std::vector<std::string> kLongRender = {"--size=2000x2000", "--iterations=100000",
                                              "--region=-0.75,-0.74,0.1,0.11", "--threads=1"};

// The processor time the process has used so far, in clock ticks.
long TicksOf(pid_t pid) {
  const std::string stat = ReadText("/proc/" + std::to_string(pid) + "/stat");
  // The fields after the name in parentheses, which may hold blanks itself; the third of them
  // is field 3 of the file.
  std::istringstream fields(stat.substr(stat.rfind(')') + 2));
  std::string field;
  long ticks = 0;
  for (int i = 3; i <= 15 && fields >> field; ++i) {
    if (i == 14 || i == 15) {  // user and system time
      ticks += std::stol(field);
    }
  }
  return ticks;
}

TEST_F(ToolMessagesTest, QuietShowsNoProgressOnATerminal) {
  const Terminal terminal;
  ChildSetup setup;
  setup.directory = directory_.path();
  setup.standardErrorFile = terminal.other();
  std::vector<std::string> arguments = kLongRender;
  arguments.push_back("--quiet");
  ChildProcess tool(kRenderTool, arguments, setup);
  // A second of computing on its one thread: a progress line would have been shown by now.
  const long second = sysconf(_SC_CLK_TCK);
  while (TicksOf(tool.pid()) < second) {
    ASSERT_TRUE(tool.Running());
    std::this_thread::yield();
  }
  kill(tool.pid(), SIGTERM);
  EXPECT_EQ(tool.EndingSignal(), SIGTERM);
  fcntl(terminal.fd(), F_SETFL, fcntl(terminal.fd(), F_GETFL) | O_NONBLOCK);
  char buffer[256];
  const ssize_t got = read(terminal.fd(), buffer, sizeof buffer);
  EXPECT_LE(got, 0) << std::string(buffer, static_cast<std::size_t>(got > 0 ? got : 0));
}

TEST_F(ToolMessagesTest, ATerminalShowsTheProgress) {
  const Terminal terminal;
  ChildSetup setup;
  setup.directory = directory_.path();
  setup.standardErrorFile = terminal.other();
  ChildProcess tool(kRenderTool, kLongRender, setup);
  std::string shown;
  char buffer[256];
  while (shown.find(" % berechnet") == std::string::npos) {
    const ssize_t got = read(terminal.fd(), buffer, sizeof buffer);
    ASSERT_GT(got, 0) << shown;
    shown.append(buffer, static_cast<std::size_t>(got));
  }
  EXPECT_NE(shown.find("\rmengenschau-render: "), std::string::npos) << shown;
  kill(tool.pid(), SIGTERM);
  EXPECT_EQ(tool.EndingSignal(), SIGTERM);
}

// A point of the cardioid at 10⁻³⁰⁰: a second or so of reference orbit at a thousand bits before
// seconds of pixels on one thread, of which the test sees only the start.
const std::string kDeepCentre = "--centre=-0.1,0.1";
const std::string kDeepWidth = "--width=1e-300";
const std::string kDeepIterations = "--iterations=1000000";
const std::string kDeepMovie =
    "version = 1\nsize = \"1000x1000\"\nframes = 2\niterations = 1000000\nkeyframes = "
    "[{centre = [\"-0.1\", \"0.1\"], width = \"1e-299\"}, {centre = [\"-0.1\", \"0.1\"], "
    "width = \"1e-300\"}]\n";

struct ReferenceCase {
  const char* name;
  std::vector<std::string> arguments;
  int phases;  // lines of their own that say so, one erased before the next
};

std::ostream& operator<<(std::ostream& out, const ReferenceCase& c) {
  return out << c.name;
}

class ToolReferenceLineTest : public ToolMessagesTest,
                              public testing::WithParamInterface<ReferenceCase> {};

TEST_P(ToolReferenceLineTest, ATerminalShowsTheReferenceOrbitBeforeTheShareDone) {
  std::ofstream(directory_.path() / "film.toml") << kDeepMovie;
  const Terminal terminal;
  ChildSetup setup;
  setup.directory = directory_.path();
  setup.standardErrorFile = terminal.other();
  ChildProcess tool(kRenderTool, GetParam().arguments, setup);
  const std::string reference = "\rmengenschau-render: Referenzbahn wird berechnet …";
  std::string shown;
  char buffer[256];
  for (;;) {
    const std::size_t at = shown.find(reference);
    if (at != std::string::npos && shown.find(" % berechnet", at) != std::string::npos) {
      break;
    }
    const ssize_t got = read(terminal.fd(), buffer, sizeof buffer);
    ASSERT_GT(got, 0) << shown;
    shown.append(buffer, static_cast<std::size_t>(got));
  }
  // No 0 % while the orbit is computed, and the share once the pixels have begun.
  const std::size_t share = shown.find(" % berechnet");
  EXPECT_LT(shown.find(reference), share) << shown;
  int phases = 1;
  const std::string again = "\r\033[K" + reference;
  for (std::size_t at = shown.find(again); at < share; at = shown.find(again, at + 1)) {
    ++phases;
  }
  EXPECT_EQ(phases, GetParam().phases) << shown;
  kill(tool.pid(), SIGTERM);
  EXPECT_EQ(tool.EndingSignal(), SIGTERM);
}

INSTANTIATE_TEST_SUITE_P(
    DeepViews, ToolReferenceLineTest,
    testing::Values(ReferenceCase{"Render",
                                  {kDeepCentre, kDeepWidth, kDeepIterations, "--size=1000x1000",
                                   "--threads=1", "--output=bild.bmp"},
                                  1},
                    ReferenceCase{"Supersampled",
                                  {kDeepCentre, kDeepWidth, kDeepIterations, "--size=500x500",
                                   "--supersample=2", "--threads=1", "--output=bild.bmp"},
                                  1},
                    // The orbit its two frames share, computed before the first of them, and
                    // then that frame's table.
                    ReferenceCase{"MovieFrame",
                                  {"--movie=film.toml", "--output=bild-%d.bmp", "--threads=1"},
                                  2}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace mengenschau
