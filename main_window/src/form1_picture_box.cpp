// The mouse on the picture box: the pointer read-out, the zoom frame and preview, and clicks.

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>

#include "mengenschau/main_window/form1.h"
#include "mengenschau/main_window/picture_box.h"
#include "mengenschau/main_window/qt_texts.h"
#include "mengenschau/platform/number_text.h"

namespace mengenschau {

void Form1::PictureMouseMove(QPoint position) {
  UpdatePointerShape();
  const auto zoom = ParseInteger(Utf8(cboZoom->currentText()));
  if (!zoom || *zoom == 0) {
    return;  // the list holds only valid factors
  }
  if (optZoom->isChecked()) {
    Bild->ClearDrawing();
    const FrameCorners f =
        ZoomFrame(state_.ImageWidth, state_.ImageHeight, *zoom, position.x(), position.y());
    Bild->DrawFrame(QRectF(QPointF(f.left, f.top), QPointF(f.right, f.bottom)));
  }
  const RegionReading reading = ReadRegion(CurrentViewTexts(), locale_);
  if (reading.failure) {
    ShowFailure(*reading.failure);
    return;
  }
  const Complex point = PixelToPlane(reading.region, state_.ImageWidth, state_.ImageHeight,
                                     position.x(), position.y());
  if (const auto overflow = OverflowUnlessFinite({point.x, point.y})) {
    ShowFailure(*overflow);
    return;
  }
  lblr->setText(QStringLiteral("r=") + Qs(FormatCoordinate(point.x, locale_)));
  lbli->setText(QStringLiteral("i=") + Qs(FormatCoordinate(point.y, locale_)));
  const ViewRegion preview = ZoomPreview(reading.region, *zoom, point);
  if (const auto overflow = OverflowUnlessFinite(
          {preview.realMin, preview.realMax, preview.imagMin, preview.imagMax})) {
    ShowFailure(*overflow);
    return;
  }
  txt_a_rvon->setText(Qs(FormatCoordinate(preview.realMin, locale_)));
  txt_a_rbis->setText(Qs(FormatCoordinate(preview.realMax, locale_)));
  txt_a_ivon->setText(Qs(FormatCoordinate(preview.imagMin, locale_)));
  txt_a_ibis->setText(Qs(FormatCoordinate(preview.imagMax, locale_)));
}

void Form1::PictureMouseDown(QPoint position) {
  // Every button acts alike. A box that does not hold a number stops the click before anything
  // has changed.
  const RegionReading reading = ReadRegion(CurrentViewTexts(), locale_);
  if (reading.failure) {
    ShowFailure(*reading.failure);
    return;
  }
  const Complex point = PixelToPlane(reading.region, state_.ImageWidth, state_.ImageHeight,
                                     position.x(), position.y());
  if (optZoom->isChecked()) {
    if (!undo()) {
      return;
    }
    txt_rvon->setText(txt_a_rvon->text());
    txt_rbis->setText(txt_a_rbis->text());
    txt_ivon->setText(txt_a_ivon->text());
    txt_ibis->setText(txt_a_ibis->text());
    julia(AfterCommand());
    return;
  }
  if (const auto overflow = OverflowUnlessFinite({point.x, point.y})) {
    ShowFailure(*overflow);
    return;
  }
  if (OptZentrieren->isChecked()) {
    const ViewRegion centred = CentredRegion(reading.region, point);
    if (const auto overflow = OverflowUnlessFinite(
            {centred.realMin, centred.realMax, centred.imagMin, centred.imagMax})) {
      ShowFailure(*overflow);
      return;
    }
    if (!undo()) {
      return;
    }
    txt_rvon->setText(Qs(FormatCoordinate(centred.realMin, locale_)));
    txt_rbis->setText(Qs(FormatCoordinate(centred.realMax, locale_)));
    txt_ivon->setText(Qs(FormatCoordinate(centred.imagMin, locale_)));
    txt_ibis->setText(Qs(FormatCoordinate(centred.imagMax, locale_)));
    julia(AfterCommand());
    return;
  }
  if (!undo()) {
    return;
  }
  txt_cr->setText(Qs(FormatCoordinate(point.x, locale_)));
  txt_ci->setText(Qs(FormatCoordinate(point.y, locale_)));
  cmd_undo->setEnabled(true);
}

void Form1::mouseMoveEvent(QMouseEvent* event) {
  // Only the window's own background, not a control that let the move pass on.
  if (childAt(event->position().toPoint()) == nullptr) {
    BackgroundMouseMove();
  }
  QWidget::mouseMoveEvent(event);
}

void Form1::BackgroundMouseMove() {
  unsetCursor();
  Bild->ClearDrawing();
}

}  // namespace mengenschau
