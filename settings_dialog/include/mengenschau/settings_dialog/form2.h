#pragma once

#include <QWidget>

#include "mengenschau/engine/render_state.h"
#include "mengenschau/palettes/random_palette.h"

namespace mengenschau {

class Form1;

// "Einstellungen": the palette, its offset, the colour of the set and where pictures go. Shown
// without blocking the main window; each opening is a new Form2, so it loads afresh.
class Form2 : public QWidget {
  Q_OBJECT

 public:
  Form2(RenderState& state, RandomPalette& randomPalette, Form1& mainWindow,
        QWidget* parent = nullptr);
  ~Form2() override;

  // Paints the swatch txtFarbe in the colour of the scroll bars rot, grün and blau.
  void Farbe();

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  RenderState& state_;
  RandomPalette& randomPalette_;
  Form1& mainWindow_;
};

}  // namespace mengenschau
