#include <QApplication>
#include <QLocale>

#include "mengenschau/engine/render_state.h"
#include "mengenschau/main_window/form1.h"
#include "mengenschau/main_window/qt_texts.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  // One render state for the whole run, shared by the windows.
  mengenschau::RenderState state;
  mengenschau::Form1 window(state, mengenschau::NumberLocaleOf(QLocale::system()));
  window.show();
  return app.exec();
}
