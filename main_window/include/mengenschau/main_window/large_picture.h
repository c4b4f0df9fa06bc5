#pragma once

#include <QImage>
#include <QWidget>

namespace mengenschau {

// The large picture window: the picture file at its natural size from the top-left corner,
// loaded anew from disk whenever the window gains the focus.
class LargePicture : public QWidget {
  Q_OBJECT

 public:
  LargePicture();

  // Shows the window, or brings it to the front, and loads the current file.
  void ShowCurrentPicture();

  const QImage& Picture() const { return picture_; }

 protected:
  bool event(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  void LoadPicture();

  QImage picture_;
};

}  // namespace mengenschau
