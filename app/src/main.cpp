#include <QApplication>
#include <QLabel>

// Until the main window exists, the program shows only its name.
int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QLabel window(QStringLiteral("Mengenschau"));
  window.setWindowTitle(QStringLiteral("Mengenschau"));
  window.setAlignment(Qt::AlignCenter);
  window.resize(400, 200);
  window.show();
  return app.exec();
}
