#include "mengenschau/settings_dialog/form2.h"

#include <QCloseEvent>

#include "mengenschau/main_window/form1.h"

namespace mengenschau {

Form2::Form2(RenderState& state, RandomPalette& randomPalette, Form1& mainWindow, QWidget* parent)
    : QWidget(parent), state_(state), randomPalette_(randomPalette), mainWindow_(mainWindow) {
  setObjectName(QStringLiteral("Form2"));
  setWindowTitle(QStringLiteral("Einstellungen"));
}

Form2::~Form2() = default;

void Form2::Farbe() {}

void Form2::closeEvent(QCloseEvent* event) {
  event->accept();
}

}  // namespace mengenschau
