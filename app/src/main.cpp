// SPDX-License-Identifier: GPL-3.0-or-later
#include <QApplication>
#include <QLocale>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "command_line.h"
#include "mengenschau/export_dialog/export_command.h"
#include "mengenschau/main_window/main_window.h"
#include "mengenschau/movie_dialog/movie_command.h"
#include "mengenschau/palettes/random_palette.h"
#include "mengenschau/platform/write_signals.h"
#include "mengenschau/settings_dialog/settings_dialog.h"
#include "mengenschau/ui_support/qt_texts.h"
#include "mengenschau/ui_support/qt_translations.h"
#include "mengenschau/window_model/render_state.h"

int main(int argc, char** argv) {
  // Before the application object: --version and --help need no window system.
  switch (mengenschau::ReadCommandLine(argc, argv)) {
    case mengenschau::CommandLineRequest::ShowVersion:
      std::cout << mengenschau::VersionText();
      return 0;
    case mengenschau::CommandLineRequest::ShowHelp:
      std::cout << mengenschau::HelpText();
      return 0;
    case mengenschau::CommandLineRequest::RunProgram:
      break;
  }
  if (const auto missing = mengenschau::MissingDisplay(
          argc, argv, [](const char* name) -> const char* { return std::getenv(name); })) {
    std::cerr << *missing;
    return 1;
  }
  // The names the window system and the desktop know the program by; the desktop file name
  // ties the windows to the installed menu entry.
  QCoreApplication::setApplicationName(QStringLiteral("Mengenschau"));
  QCoreApplication::setOrganizationName(QStringLiteral("Mengenschau"));
  QCoreApplication::setOrganizationDomain(QStringLiteral("mengenschau.de"));
  QCoreApplication::setApplicationVersion(QStringLiteral(MENGENSCHAU_VERSION));
  QGuiApplication::setDesktopFileName(QStringLiteral(MENGENSCHAU_APP_ID));
  // Before Qt starts its threads: an interrupted or oversized write keeps the old picture file.
  mengenschau::InstallWriteSignalHandling();
  QApplication app(argc, argv);
  // Qt has taken its own options out of the arguments by now.
  std::vector<std::string> arguments;
  for (const QString& argument : QCoreApplication::arguments().mid(1)) {
    arguments.push_back(argument.toStdString());
  }
  if (const auto unknown = mengenschau::UnknownOption(arguments)) {
    std::cerr << *unknown;
    return 2;
  }
  // Qt's own texts (context menus, file dialogs, standard buttons) in the user's language.
  mengenschau::InstallQtTranslations(QLocale::system());
  // One render state and one random palette for the whole run, shared by the windows.
  mengenschau::RenderState state;
  mengenschau::RandomPalette randomPalette;
  mengenschau::MainWindow window(state, randomPalette,
                                 mengenschau::NumberLocaleOf(QLocale::system()));
  window.SetSettingsMaker([&] {
    return std::make_unique<mengenschau::SettingsDialog>(state, randomPalette, window.Renders());
  });
  mengenschau::AttachExport(window, state, randomPalette);
  mengenschau::AttachMovies(window);
  window.show();
  if (const auto location = mengenschau::LocationFileArgument(arguments)) {
    window.OpenLocationFile(QString::fromStdString(*location));
  }
  return app.exec();
}
