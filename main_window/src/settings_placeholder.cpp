#include "mengenschau/main_window/settings_placeholder.h"

#include <QLabel>
#include <QVBoxLayout>

#include "mengenschau/main_window/program_identity.h"

namespace mengenschau {

SettingsPlaceholder::SettingsPlaceholder() {
  setObjectName(QStringLiteral("Form2"));
  setWindowTitle(QStringLiteral("Einstellungen"));
  setWindowIcon(ProgramIcon());
  auto* layout = new QVBoxLayout(this);
  auto* note = new QLabel(
      QStringLiteral("Die Farbpaletten lassen sich in einer der nächsten Versionen einstellen. "
                     "Bis dahin malt das Programm mit der Palette „Flammen“."),
      this);
  note->setWordWrap(true);
  layout->addWidget(note);
  resize(320, 120);
}

}  // namespace mengenschau
