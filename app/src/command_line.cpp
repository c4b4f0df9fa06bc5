// SPDX-License-Identifier: GPL-3.0-or-later
#include "command_line.h"

#include <string_view>

namespace mengenschau {

CommandLineRequest ReadCommandLine(int argc, const char* const* argv) {
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    if (argument == "--version") {
      return CommandLineRequest::ShowVersion;
    }
    if (argument == "--help" || argument == "-h") {
      return CommandLineRequest::ShowHelp;
    }
  }
  return CommandLineRequest::RunProgram;
}

std::optional<std::string> LocationFileArgument(const std::vector<std::string>& arguments) {
  for (const std::string& argument : arguments) {
    if (argument == "-") {
      // Read as the pipe or terminal it is, off the UI thread.
      return "/dev/stdin";
    }
    if (!argument.empty() && argument.front() != '-') {
      return argument;
    }
  }
  return std::nullopt;
}

std::optional<std::string> UnknownOption(const std::vector<std::string>& arguments) {
  for (const std::string& argument : arguments) {
    if (argument.size() > 1 && argument.front() == '-') {
      return "mengenschau: unbekannte Option „" + argument +
             "“\nAlle Optionen zeigt: mengenschau --help\n";
    }
  }
  return std::nullopt;
}

std::optional<std::string> MissingDisplay(int argc, const char* const* argv,
                                          const char* (*environment)(const char*)) {
  for (int i = 1; i < argc; ++i) {
    std::string_view argument = argv[i];
    // Qt takes its options with one dash or two.
    if (argument.starts_with("--")) {
      argument.remove_prefix(1);
    }
    if (argument == "-platform" || argument == "-display") {
      return std::nullopt;
    }
  }
  const auto named = [&](const char* name) {
    const char* value = environment(name);
    return value != nullptr && *value != '\0';
  };
  if (named("DISPLAY")) {
    return std::nullopt;
  }
  if (named("QT_QPA_PLATFORM")) {
    const std::string_view platform = environment("QT_QPA_PLATFORM");
    if (platform != "xcb" && !platform.starts_with("xcb:")) {
      return std::nullopt;
    }
  } else if (named("WAYLAND_DISPLAY")) {
    return std::nullopt;
  }
  return "mengenschau: keine grafische Anzeige (DISPLAY ist nicht gesetzt), das Fenster kann "
         "sich nicht öffnen.\nBilder ohne Fenster berechnet mengenschau-render.\n";
}

std::string VersionText() {
  return "mengenschau " MENGENSCHAU_VERSION "\n";
}

std::string HelpText() {
  return "Aufruf: mengenschau [OPTION] [ORTSDATEI]\n"
         "Erkundet Mandelbrot- und Juliamengen in einem Fenster.\n"
         "\n"
         "  -h, --help     diese Hilfe zeigen und beenden\n"
         "      --version  die Versionsnummer zeigen und beenden\n"
         "\n"
         "Ohne Option öffnet sich das Hauptfenster. Eine ORTSDATEI (*.mengenschau, oder\n"
         "ein mit \"Bild speichern unter…\" gespeichertes PNG-Bild) wird geöffnet und\n"
         "berechnet; - liest sie von der Standardeingabe. Jedes berechnete Bild wird als\n"
         "Fraktal1.bmp in den aktuellen Ordner geschrieben.\n"
         "Die üblichen Optionen von Qt gelten ebenfalls, etwa -platform NAME.\n"
         "\n"
         "Bilder ohne Fenster berechnet mengenschau-render; Näheres in mengenschau(1)\n"
         "und mengenschau-render(1).\n";
}

}  // namespace mengenschau
