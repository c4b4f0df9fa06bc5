// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace mengenschau {

// What the program's arguments ask for. Everything except the options below goes on to Qt as
// before (its own options such as -platform); the first other word is a location file.
enum class CommandLineRequest { RunProgram, ShowVersion, ShowHelp };

// The first of --version, --help or -h decides; without them the program runs.
CommandLineRequest ReadCommandLine(int argc, const char* const* argv);

// The location file to open at start: the first of `arguments` (those after the program's
// name, once Qt has taken its own) that is no option; "-" gives /dev/stdin. Nothing: the
// program starts as always.
std::optional<std::string> LocationFileArgument(const std::vector<std::string>& arguments);

// The message, ending in a newline, for the first of `arguments` (those Qt left) that looks like
// an option: none of them is the program's. Nothing when there is none.
std::optional<std::string> UnknownOption(const std::vector<std::string>& arguments);

// The message, ending in a newline, when Qt would take the X window system and no X display is
// named: no -platform or -display argument, QT_QPA_PLATFORM unset or xcb, DISPLAY empty (and,
// with no platform chosen, no Wayland display either). Qt would end that start with an abort
// and an English text. `environment` reads a variable as getenv does.
std::optional<std::string> MissingDisplay(int argc, const char* const* argv,
                                          const char* (*environment)(const char*));

// "mengenschau <version>", one line.
std::string VersionText();

// The German usage text, ending in a newline.
std::string HelpText();

}  // namespace mengenschau
