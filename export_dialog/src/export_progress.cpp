// SPDX-License-Identifier: GPL-3.0-or-later
#include "export_progress.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <utility>

#include "mengenschau/ui_support/remaining_time.h"

namespace mengenschau {

ExportProgress::ExportProgress(QWidget* parent, const QString& description, std::int64_t total,
                               std::function<std::int64_t()> finished,
                               std::function<bool()> computingReference,
                               std::function<void()> cancel)
    : QDialog(parent),
      total_(std::max<std::int64_t>(total, 1)),
      finished_(std::move(finished)),
      computingReference_(std::move(computingReference)),
      cancel_(std::move(cancel)) {
  setObjectName(QStringLiteral("frmExportFortschritt"));
  setWindowTitle(QStringLiteral("Exportieren"));
  setModal(false);
  fileLabel_ = new QLabel(description, this);
  fileLabel_->setObjectName(QStringLiteral("lblExportDatei"));
  fileLabel_->setWordWrap(true);
  bar_ = new QProgressBar(this);
  bar_->setObjectName(QStringLiteral("prgExport"));
  bar_->setRange(0, 100);
  bar_->setValue(0);
  bar_->setFormat(QStringLiteral("%p %"));
  timeLabel_ = new QLabel(QStringLiteral("Restzeit wird geschätzt …"), this);
  timeLabel_->setObjectName(QStringLiteral("lblRestzeit"));
  cancelButton_ = new QPushButton(QStringLiteral("Abbrechen"), this);
  cancelButton_->setObjectName(QStringLiteral("cmdExportAbbrechen"));
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(fileLabel_);
  layout->addWidget(bar_);
  layout->addWidget(timeLabel_);
  layout->addWidget(cancelButton_, 0, Qt::AlignRight);
  setMinimumWidth(360);

  connect(cancelButton_, &QPushButton::clicked, this, &ExportProgress::reject);
  connect(&timer_, &QTimer::timeout, this, &ExportProgress::Update);
  clock_.start();
  timer_.start(100);
}

void ExportProgress::reject() {
  if (!cancelButton_->isEnabled()) {
    return;
  }
  cancelButton_->setEnabled(false);
  timeLabel_->setText(QStringLiteral("Wird abgebrochen …"));
  timer_.stop();
  cancel_();
}

void ExportProgress::Update() {
  const bool reference = computingReference_();
  if (reference != showingReference_) {
    showingReference_ = reference;
    // A range of 0 to 0 makes the bar busy.
    bar_->setRange(0, reference ? 0 : 100);
    timeLabel_->setText(reference ? QStringLiteral("Referenzbahn wird berechnet …")
                                  : QStringLiteral("Restzeit wird geschätzt …"));
  }
  if (reference) {
    return;
  }
  const std::int64_t done = std::clamp<std::int64_t>(finished_(), 0, total_);
  bar_->setValue(static_cast<int>(done * 100 / total_));
  left_.Add(static_cast<double>(clock_.elapsed()) / 1000.0,
            static_cast<double>(done) / static_cast<double>(total_));
  if (const std::optional<double> seconds = left_.Seconds()) {
    timeLabel_->setText(RemainingTimeText(*seconds));
  }
}

}  // namespace mengenschau
