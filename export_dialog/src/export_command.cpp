// SPDX-License-Identifier: GPL-3.0-or-later
#include "mengenschau/export_dialog/export_command.h"

#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QWidget>
#include <utility>

#include "export_dialog.h"
#include "export_job.h"
#include "export_progress.h"
#include "mengenschau/location_file/location_conversion.h"
#include "mengenschau/location_file/location_writing.h"
#include "mengenschau/palettes/palette_catalogue.h"
#include "mengenschau/picture_file/picture_colouring.h"
#include "mengenschau/picture_file/png_text_reading.h"
#include "mengenschau/ui_support/message_box.h"
#include "mengenschau/ui_support/qt_texts.h"
#include "mengenschau/window_model/location_colouring.h"

namespace mengenschau {

ExportCommand::ExportCommand(QWidget* window, std::function<ParameterReading()> readInputs,
                             std::function<DeepParameters(const RenderParameters&)> fullPrecision,
                             const RenderState& state, const RandomPalette& randomPalette)
    : QObject(window),
      window_(window),
      readInputs_(std::move(readInputs)),
      fullPrecision_(std::move(fullPrecision)),
      state_(state),
      randomPalette_(randomPalette),
      chooseFile_(ChooseExportFile),
      lastFolder_(QDir::currentPath()) {
  window_->installEventFilter(this);
}

ExportCommand::~ExportCommand() {
  StopAndWait();
  delete dialog_;
}

std::int64_t ExportCommand::FinishedPixels() const {
  return job_ ? job_->FinishedPixels() : 0;
}

void ExportCommand::Open() {
  QWidget* shown = job_ ? static_cast<QWidget*>(progress_) : static_cast<QWidget*>(dialog_);
  if (shown == nullptr && !job_) {
    ExportChoice initial;
    // The size lists are read first, so even inputs that do not read give the picture size.
    const ParameterReading reading = readInputs_();
    initial.width = reading.parameters.ImageWidth;
    initial.height = reading.parameters.ImageHeight;
    initial.supersampling = lastSupersampling_;
    initial.adaptive = lastAdaptive_;
    initial.format = lastFormat_;
    initial.path = FreeName(lastFormat_);
    dialog_ = new ExportDialog(
        window_, initial,
        [this](const QString& suggestion, ExportFormat format) {
          return Browse(suggestion, format);
        },
        [this](const ExportChoice& choice) { return Start(choice); });
    dialog_->setAttribute(Qt::WA_DeleteOnClose);
    shown = dialog_;
  }
  if (shown != nullptr) {
    shown->show();
    shown->raise();
    shown->activateWindow();
  }
}

QString ExportCommand::FreeName(ExportFormat format) const {
  const QDir folder(lastFolder_);
  for (int i = 1;; ++i) {
    const QString name =
        folder.filePath(QStringLiteral("Fraktal-Export%1").arg(i) + ExtensionOf(format));
    if (!QFileInfo::exists(name)) {
      return name;
    }
  }
}

QString ExportCommand::Browse(const QString& suggestion, ExportFormat format) {
  const QString start =
      suggestion.isEmpty() ? lastFolder_ : QDir(lastFolder_).absoluteFilePath(suggestion);
  const QString chosen = chooseFile_(dialog_, start, format);
  if (!chosen.isEmpty()) {
    lastFolder_ = QFileInfo(chosen).absolutePath();
  }
  return chosen;
}

bool ExportCommand::Start(const ExportChoice& choice) {
  if (job_) {
    return false;
  }
  if (choice.path.isEmpty()) {
    ShowMessage(dialog_, QStringLiteral("Bitte einen Dateinamen angeben."));
    return false;
  }
  const ParameterReading reading = readInputs_();
  if (reading.failure) {
    ShowMessage(dialog_, Qs(DescribeRenderFailure(*reading.failure)));
    return false;
  }
  const QFileInfo file(choice.path);
  const QString path = file.absoluteFilePath();

  // The palette as it stands now: the settings dialog may change it while the export runs.
  auto palette =
      std::make_shared<const PaletteTables>(CurrentPalette(state_, randomPalette_.tables));
  ExportRequest request;
  request.view = reading.parameters;
  request.view.ImageWidth = choice.width;
  request.view.ImageHeight = choice.height;
  request.colouring =
      ColouringFor(*palette, state_.PaletteOffset, state_.SetColour, state_.PaintSetWithPalette);
  request.blend = SmoothPalette{palette->blue, palette->green, palette->red, state_.PaletteOffset,
                                state_.Colouring};
  request.supersampling = choice.supersampling;
  request.adaptive = choice.adaptive;
  request.format = choice.format;
  request.path = std::filesystem::path(QFile::encodeName(path).toStdString());
  request.deep = fullPrecision_(reading.parameters);
  request.deep->ImageWidth = choice.width;
  request.deep->ImageHeight = choice.height;
  if (choice.format == ExportFormat::Png && choice.width <= kMaxLocationImageSize &&
      choice.height <= kMaxLocationImageSize) {
    // As "Bild speichern unter…" does: the window opens the PNG as the location of its view.
    Location location = LocationFromDeepParameters(*request.deep);
    KeepColouringIn(location, state_, randomPalette_);
    request.texts.push_back({std::string(kPngLocationKeyword), FormatLocation(location)});
  }

  const std::uint64_t generation = ++generation_;
  job_ = std::make_unique<ExportJob>(
      std::move(request), std::move(palette), handOff_,
      [this, generation](std::optional<ExportFailure> failure) { Finish(generation, failure); });
  lastFolder_ = file.absolutePath();
  lastSupersampling_ = choice.supersampling;
  lastAdaptive_ = choice.adaptive;
  lastFormat_ = choice.format;

  const QString description = QStringLiteral("„%1“: %2 × %3 Pixel, Kantenglättung %4 × %4")
                                  .arg(file.fileName())
                                  .arg(choice.width)
                                  .arg(choice.height)
                                  .arg(choice.supersampling);
  progress_ = new ExportProgress(
      window_, description, job_->TotalPixels(), [this] { return FinishedPixels(); },
      [this] { return job_ && job_->ComputingReference(); },
      [this] {
        if (job_) {
          job_->Cancel();
        }
      });
  progress_->show();
  return true;
}

void ExportCommand::Finish(std::uint64_t generation, const std::optional<ExportFailure>& failure) {
  if (generation != generation_ || !job_) {
    return;
  }
  const QString path = QFile::decodeName(job_->request().path.c_str());
  job_.reset();
  delete progress_;
  if (!failure) {
    ShowMessage(window_, QStringLiteral("Das Bild wurde nach „%1“ exportiert.").arg(path));
  } else if (!failure->cancelled) {
    ShowMessage(window_, QStringLiteral("Der Export ist fehlgeschlagen.\n") + Qs(failure->message));
  }
}

void ExportCommand::StopAndWait() {
  job_.reset();
  delete progress_;
}

bool ExportCommand::eventFilter(QObject* watched, QEvent* event) {
  if (watched == window_ && event->type() == QEvent::Close) {
    // Nothing of a running export outlives the window, and no file is half written.
    StopAndWait();
    if (dialog_) {
      dialog_->close();
    }
  }
  return QObject::eventFilter(watched, event);
}

}  // namespace mengenschau
