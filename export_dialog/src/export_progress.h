// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>
#include <QElapsedTimer>
#include <QString>
#include <QTimer>
#include <cstdint>
#include <functional>

#include "mengenschau/platform/remaining_time.h"

class QLabel;
class QProgressBar;
class QPushButton;

namespace mengenschau {

// The progress of an export, beside the main window, which stays usable. Each control's
// objectName is its own name; the members:
//
//   frmExportFortschritt (the dialog)  ExportProgress
//   lblExportDatei  fileLabel_     prgExport           bar_
//   lblRestzeit     timeLabel_     cmdExportAbbrechen  cancelButton_ ("Abbrechen")
//
// While a deep export computes its reference orbit the bar is busy (no range) and lblRestzeit
// says so. "Abbrechen", Esc and the window's close button ask for the stop; the dialog stays until
// its owner closes it when the export has ended.
class ExportProgress : public QDialog {
  Q_OBJECT

 public:
  // `finished` gives the pixels done so far, of `total`; `computingReference` whether a deep
  // export is computing its reference orbit, which the bar shows as busy, without a share;
  // `cancel` asks the export to stop.
  ExportProgress(QWidget* parent, const QString& description, std::int64_t total,
                 std::function<std::int64_t()> finished, std::function<bool()> computingReference,
                 std::function<void()> cancel);

  void reject() override;

 private:
  void Update();

  const std::int64_t total_;
  std::function<std::int64_t()> finished_;
  std::function<bool()> computingReference_;
  bool showingReference_ = false;
  std::function<void()> cancel_;
  QElapsedTimer clock_;
  RemainingTime left_;
  QTimer timer_;
  QLabel* fileLabel_ = nullptr;
  QProgressBar* bar_ = nullptr;
  QLabel* timeLabel_ = nullptr;
  QPushButton* cancelButton_ = nullptr;
};

}  // namespace mengenschau
