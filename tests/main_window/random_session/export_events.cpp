// SPDX-License-Identifier: GPL-3.0-or-later
// The random session's events of "Exportieren…", and the check of the files they leave.

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>
#include <algorithm>
#include <iterator>

#include "mengenschau/export_dialog/export_command.h"
#include "session.h"
#include "session_settings.h"

namespace mengenschau::test_support::random_session {
namespace {

// The files of the session's exports; small, so that an export ends within a few events: at
// most 128 × 128 sub-pixels.
constexpr const char* kExportNames[] = {"export.png", "export.bmp"};
constexpr int kLargestExportSide = 64;
constexpr int kLargestSubPixelSide = 128;

// A region past the deep threshold, 10⁻³⁰ wide about i, with "." for the decimal separator.
constexpr const char* kDeepRegion[] = {
    "-0.0000000000000000000000000000005", "0.0000000000000000000000000000005",
    "0.999999999999999999999999999999625", "1.000000000000000000000000000000375"};

ExportCommand* Exports(const Window& w) {
  return w.exports;
}

QWidget* Shown(const Window& w, const char* name) {
  QWidget* widget = w.Find<QWidget>(name);
  return widget != nullptr && widget->isVisible() ? widget : nullptr;
}

template <class T>
T* In(QWidget* dialog, const char* name) {
  return dialog->findChild<T*>(QString::fromUtf8(name));
}

}  // namespace

QString Session::ExportEvent() {
  const ExportCommand* exports = Exports(w_);
  if (QWidget* progress = Shown(w_, "frmExportFortschritt")) {
    if (Chance(0.5)) {
      return WaitForTheExport();
    }
    const QString description = QStringLiteral("click cmdExportAbbrechen");
    Announce(description);
    QTest::mouseClick(In<QPushButton>(progress, "cmdExportAbbrechen"), Qt::LeftButton);
    return description;
  }
  QWidget* dialog = Shown(w_, "frmExport");
  if (dialog == nullptr || (exports != nullptr && exports->Running())) {
    const QString description = QStringLiteral("Exportieren…");
    Announce(description);
    w_.form->ExportPicture();
    return description;
  }
  switch (Weighted({6, 2, 1})) {
    case 0: {
      const int s = Between(1, kLargestSupersampling);
      const int side = std::min(kLargestExportSide, kLargestSubPixelSide / s);
      const int width = Between(1, side);
      const int height = Between(1, side);
      const bool adaptive = Chance(0.5);
      // Now and then a deep view, typed into the region boxes for the export and typed back
      // after it has read them.
      const bool deep = Chance(0.2);
      const char* name = OneOf(kExportNames);
      const QString description = QStringLiteral("export %1 x %2, %3 x %3%4%5 to %6")
                                      .arg(width)
                                      .arg(height)
                                      .arg(s)
                                      .arg(adaptive ? " adaptiv" : "")
                                      .arg(deep ? " of a deep view" : "")
                                      .arg(name);
      Announce(description);
      QStringList before;
      if (deep) {
        for (std::size_t k = 0; k < std::size(kRegionBoxes); ++k) {
          before.push_back(w_.Text(kRegionBoxes[k]));
          w_.Type(kRegionBoxes[k], QString::fromUtf8(kDeepRegion[k]).replace('.', separator_));
        }
      }
      for (const auto& [box, value] : {std::pair{"spnBreite", width}, {"spnHöhe", height}}) {
        auto* side = In<QSpinBox>(dialog, box);
        side->setFocus();
        QTest::keyClick(side, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(side, QString::number(value));
      }
      auto* list = In<QComboBox>(dialog, "cboKantenglättung");
      list->setFocus();
      QTest::keyClick(list, Qt::Key_Home);
      for (int i = 1; i < s; ++i) {
        QTest::keyClick(list, Qt::Key_Down);
      }
      auto* adaptiveBox = In<QCheckBox>(dialog, "chkAdaptiv");
      if (adaptiveBox->isChecked() != adaptive) {
        QTest::mouseClick(adaptiveBox, Qt::LeftButton, {}, QPoint(8, adaptiveBox->height() / 2));
      }
      TypeInto(In<QLineEdit>(dialog, "txtDatei"), QDir(w_.directory_.path()).filePath(name), true);
      if (QWidget* still = Shown(w_, "frmExport")) {  // Return in the box may have started it
        QTest::mouseClick(In<QPushButton>(still, "cmdExportieren"), Qt::LeftButton);
      }
      for (qsizetype k = 0; k < before.size(); ++k) {
        w_.Type(kRegionBoxes[k], before.at(k));
      }
      return description;
    }
    case 1: {
      const QString description = QStringLiteral("click cmdAbbrechen in the export dialog");
      Announce(description);
      QTest::mouseClick(In<QPushButton>(dialog, "cmdAbbrechen"), Qt::LeftButton);
      return description;
    }
    default: {
      const QString description = QStringLiteral("export without a file name");
      Announce(description);
      TypeInto(In<QLineEdit>(dialog, "txtDatei"), QString(), true);
      if (QWidget* still = Shown(w_, "frmExport")) {
        QTest::mouseClick(In<QPushButton>(still, "cmdExportieren"), Qt::LeftButton);
      }
      return description;
    }
  }
}

QString Session::WaitForTheExport() {
  const QString description = QStringLiteral("wait for the export to end");
  Announce(description);
  const ExportCommand* exports = Exports(w_);
  if (exports != nullptr && !Until([exports] { return !exports->Running(); }, kRenderLimitMs)) {
    return description + QStringLiteral(": STILL RUNNING after %1 ms").arg(kRenderLimitMs);
  }
  return description;
}

std::optional<QString> Session::EndExports() {
  if (QWidget* dialog = Shown(w_, "frmExport")) {
    dialog->close();
  }
  const ExportCommand* exports = Exports(w_);
  if (exports != nullptr && !Until([exports] { return !exports->Running(); }, kRenderLimitMs)) {
    return QStringLiteral("the last export did not end within %1 ms").arg(kRenderLimitMs);
  }
  return std::nullopt;
}

std::optional<QString> Session::CheckExports() {
  if (QWidget* progress = Shown(w_, "frmExportFortschritt")) {
    // The bar is busy exactly while the progress says that the reference orbit is computed.
    const bool busy = In<QProgressBar>(progress, "prgExport")->maximum() == 0;
    const QString time = In<QLabel>(progress, "lblRestzeit")->text();
    const bool reference = time == QStringLiteral("Referenzbahn wird berechnet …");
    if (busy != reference && time != QStringLiteral("Wird abgebrochen …")) {
      return QStringLiteral("the export's bar is %1 while its progress says \"%2\"")
          .arg(busy ? "busy" : "not busy", time);
    }
  }
  const ExportCommand* exports = Exports(w_);
  if (exports == nullptr || exports->Running()) {
    return std::nullopt;
  }
  // No export runs: its temporary file is gone, and each file is there whole or not at all.
  const QDir directory(w_.directory_.path());
  const QStringList left = directory.entryList(QStringList{".export.png.*", ".export.bmp.*"},
                                               QDir::Files | QDir::Hidden | QDir::System);
  if (!left.isEmpty()) {
    return QStringLiteral("temporary files of an export are left: ") + left.join(", ");
  }
  for (const char* name : kExportNames) {
    const QString path = directory.filePath(name);
    if (!QFileInfo::exists(path)) {
      continue;
    }
    const QImage picture(path);
    if (picture.isNull() || picture.width() > kLargestExportSide ||
        picture.height() > kLargestExportSide) {
      return QStringLiteral("the export %1 is broken").arg(name);
    }
  }
  return std::nullopt;
}

}  // namespace mengenschau::test_support::random_session
