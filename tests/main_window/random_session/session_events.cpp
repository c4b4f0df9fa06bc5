// The events of the random session, each told to the log before it runs.

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QElapsedTimer>
#include <QKeySequence>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStringList>
#include <QTest>
#include <QWheelEvent>
#include <algorithm>
#include <array>
#include <cstring>
#include <iterator>
#include <string_view>
#include <vector>

#include "mengenschau/main_window/large_picture.h"
#include "mengenschau/main_window/qt_texts.h"
#include "mengenschau/platform/number_text.h"
#include "session.h"
#include "session_settings.h"
#include "settings_test_support.h"

namespace mengenschau::testing::random_session {

namespace {

// Texts a person might type into a number box.
const QStringList kGarbage{
    "",
    "-",
    ",",
    ".",
    "--",
    "-,",
    "-.",
    ",-",
    "1,2,3",
    "1.2.3",
    "1-",
    "1-5",
    "2--1",
    "abc",
    "x",
    "e",
    "1e5",
    "1E-05",
    "inf",
    "nan",
    "NaN",
    " ",
    "\t",
    " 1 ",
    "+1",
    "0x10",
    QString::fromUtf8("\u22121"),             // minus sign
    QString::fromUtf8("\u2013 0,5"),          // en dash
    QString::fromUtf8("\uff11\uff0c\uff15"),  // full-width 1,5
    QString::fromUtf8("\u201a5"),             // low quotation mark for a comma
    QString::fromUtf8("\u0661\u066b\u0665"),  // Arabic-Indic 1٫5
    QString::fromUtf8("\U0001d7cf"),          // mathematical bold 1
    QString::fromUtf8("O,5"),
    QString::fromUtf8("\u041e,5"),  // Cyrillic O
    "l,5",
    QString::fromUtf8("\u00bd"),    // ½
    QString::fromUtf8("\u00b2"),    // ²
    QString::fromUtf8("\u221e"),    // ∞
    QString::fromUtf8("1\u200b5"),  // zero-width space
    QString::fromUtf8("\u00a01"),   // no-break space
    QString::fromUtf8("1\u00a0000,5"),
    "1.000,5",
    "1,000.5",
    "1" + QString(400, '0'),
    "-1" + QString(310, '0'),
    "0," + QString(400, '0') + "1",
    "0." + QString(400, '0') + "1",
    QString(30, '9'),
    QString(200, '-'),
    QString(200, ','),
};

}  // namespace

Form2* Session::Dialog() const {
  return qobject_cast<Form2*>(w_.form->settingsDialog());
}

std::optional<QString> Session::Run(int events) {
  mainPlaces_ = PlacesOf(w_.form.get());
  if (auto failure = Check()) {
    return SessionLog::Instance().Report(QStringLiteral("Before the first event: ") + *failure);
  }
  for (event_ = 1; event_ <= events; ++event_) {
    // The log takes the event before it runs, so that a crash or a hang inside it names it.
    const QString description = NextEvent();
    SessionLog::Instance().Record(event_, description);
    watchdog_.Beat();
    if (auto failure = Check()) {
      return SessionLog::Instance().Report(
          QStringLiteral("After event #%1: %2").arg(event_).arg(*failure));
    }
    // Now and then the picture of the view as it stands is rendered and compared, as at the end.
    if (event_ % kCheckpointEvery == 0 && event_ < events) {
      const int at = event_;
      if (auto failure = Finish()) {
        return SessionLog::Instance().Report(
            QStringLiteral("At the check of the picture after event #%1: %2")
                .arg(at)
                .arg(*failure));
      }
      event_ = at;
    }
  }
  event_ = events;
  if (auto failure = Finish()) {
    return SessionLog::Instance().Report(QStringLiteral("At the end: ") + *failure);
  }
  return std::nullopt;
}

// Chooses an event, records what it is about to do in the log, and does it. The description is
// recorded first so that a crash inside the event shows it.
QString Session::NextEvent() {
  const bool dialogOpen = Dialog() != nullptr && Dialog()->isVisible();
  const int kind = Weighted({
      16,                   // 0 move over the picture
      3,                    // 1 move over bare window
      12,                   // 2 click into the picture
      1,                    // 3 click beside the picture
      4,                    // 4 click mode
      14,                   // 5 a command
      3,                    // 6 Esc
      2,                    // 7 two renders in a row
      12,                   // 8 type into a number box
      3,                    // 9 editing keys
      1,                    // 10 paste
      3,                    // 11 set type
      4,                    // 12 formula
      5,                    // 13 size
      3,                    // 14 iterations
      2,                    // 15 zoom factor
      dialogOpen ? 1 : 3,   // 16 open the dialog
      dialogOpen ? 16 : 0,  // 17 something in the dialog
      2,                    // 18 activate a window
      1,                    // 19 close the large window
      4,                    // 20 a short pause
      10,                   // 21 wait for the render
      3,                    // 22 keys on a control of the main window
  });
  static const char* const kKinds[] = {"move over picture",
                                       "move over bare window",
                                       "click picture",
                                       "click beside picture",
                                       "click mode",
                                       "command",
                                       "Esc",
                                       "two renders",
                                       "type",
                                       "editing keys",
                                       "paste",
                                       "set type",
                                       "formula",
                                       "size",
                                       "iterations",
                                       "zoom factor",
                                       "open dialog",
                                       "dialog",
                                       "activate",
                                       "close large window",
                                       "pause",
                                       "wait for render",
                                       "keys on a control"};
  ++counts_[QString::fromUtf8(kKinds[kind])];
  // Each event tells the log what it is about to do (ANNOUNCE), then does it.
  switch (kind) {
    case 0:
      return MoveOverPicture();
    case 1:
      return MoveOverBareWindow();
    case 2:
      return ClickPicture();
    case 3:
      return ClickBesideThePicture();
    case 4:
      return ChooseMode();
    case 5:
      return Command();
    case 6:
      return Escape();
    case 7:
      return RenderTwice();
    case 8:
      return TypeNumber();
    case 9:
      return EditKeys();
    case 10:
      return PasteText();
    case 11:
      return ChooseSet();
    case 12:
      return ChooseFormula();
    case 13:
      return ChooseSize();
    case 14:
      return ChooseIterations();
    case 15:
      return ChooseZoomFactor();
    case 16:
      return OpenDialog();
    case 17:
      return DialogEvent();
    case 18:
      return ActivateWindow();
    case 19:
      return CloseLargeWindow();
    case 20:
      return Pause();
    case 21:
      return WaitForTheRender();
    default:
      return KeysOnMainControl();
  }
}

// Tells the log what is about to happen, so that a crash or hang inside names the event.
#define ANNOUNCE(text) SessionLog::Instance().Announce(event_, text)

QPoint Session::PicturePixel() {
  // Mostly on the picture, sometimes anywhere in the box (its frame too), sometimes at the
  // picture's edge.
  const int width = std::min<int>(w_.state.ImageWidth, 501);
  const int height = std::min<int>(w_.state.ImageHeight, 501);
  switch (Weighted({60, 25, 15})) {
    case 0:
      return {Below(width), Below(height)};
    case 1:
      return {Between(-2, 502), Between(-2, 502)};
    default:
      return {std::clamp(width + Between(-3, 3), -2, 502),
              std::clamp(height + Between(-3, 3), -2, 502)};
  }
}

void Session::SendMove(QWidget* widget, QPoint position) {
  // A move without a button, straight to the widget under the pointer, as the window system
  // delivers it; the offscreen platform may stack the windows over one another.
  QMouseEvent move(QEvent::MouseMove, position, widget->mapToGlobal(position), Qt::NoButton,
                   Qt::NoButton, Qt::NoModifier);
  QSpontaneKeyEvent::setSpontaneous(&move);
  qApp->notify(widget, &move);
}

QString Session::MoveOverPicture() {
  const int moves = Chance(0.3) ? Between(2, 6) : 1;
  QString description = QStringLiteral("move over the picture to");
  std::vector<QPoint> pixels;
  for (int i = 0; i < moves; ++i) {
    pixels.push_back(PicturePixel());
    description += QStringLiteral(" (%1, %2)").arg(pixels.back().x()).arg(pixels.back().y());
  }
  ANNOUNCE(description);
  for (const QPoint& pixel : pixels) {
    SendMove(w_.Bild(), w_.At(pixel.x(), pixel.y()));
  }
  return description;
}

QString Session::MoveOverBareWindow() {
  // Spots of bare window: left of the picture box, between it and the boxes, under it.
  QPoint spot;
  switch (Below(4)) {
    case 0:
      spot = {Between(2, 22), Between(130, 630)};
      break;
    case 1:
      spot = {Between(530, 565), Between(130, 630)};
      break;
    case 2:
      spot = {Between(30, 520), Between(634, 638)};
      break;
    default:
      spot = Window::kBareWindow;
      break;
  }
  const QString description =
      QStringLiteral("move over bare window at (%1, %2)").arg(spot.x()).arg(spot.y());
  ANNOUNCE(description);
  SendMove(w_.form.get(), spot);
  return description;
}

QString Session::ClickPicture() {
  const QPoint pixel = PicturePixel();
  const Qt::MouseButton button =
      std::array{Qt::LeftButton, Qt::RightButton, Qt::MiddleButton}[Weighted({60, 25, 15})];
  const bool twice = Chance(0.04);
  const bool drag = !twice && Chance(0.08);
  const QPoint to = drag ? PicturePixel() : pixel;
  QString mode = QStringLiteral("?");
  for (const char* name : kModes) {
    if (w_.Find<QRadioButton>(name)->isChecked()) {
      mode = QString::fromUtf8(name);
    }
  }
  const QString description =
      QStringLiteral("%1 %2 click on the picture at (%3, %4) in %5%6")
          .arg(twice  ? "double"
               : drag ? "dragging"
                      : "single")
          .arg(button == Qt::LeftButton    ? "left"
               : button == Qt::RightButton ? "right"
                                           : "middle")
          .arg(pixel.x())
          .arg(pixel.y())
          .arg(mode)
          .arg(drag ? QStringLiteral(" to (%1, %2)").arg(to.x()).arg(to.y()) : QString());
  ANNOUNCE(description);
  const QPoint at = w_.At(pixel.x(), pixel.y());
  if (Chance(0.5)) {
    SendMove(w_.Bild(), at);
  }
  if (twice) {
    QTest::mouseDClick(w_.Bild(), button, Qt::NoModifier, at);
  } else if (drag) {
    QTest::mousePress(w_.Bild(), button, Qt::NoModifier, at);
    QTest::mouseMove(w_.Bild(), (at + w_.At(to.x(), to.y())) / 2);
    QTest::mouseMove(w_.Bild(), w_.At(to.x(), to.y()));
    QTest::mouseRelease(w_.Bild(), button, Qt::NoModifier, w_.At(to.x(), to.y()));
  } else {
    QTest::mouseClick(w_.Bild(), button, Qt::NoModifier, at);
  }
  return description;
}

QString Session::ClickBesideThePicture() {
  QPoint spot;
  switch (Below(3)) {
    case 0:
      spot = {Between(18, 23), Between(130, 630)};
      break;
    case 1:
      spot = {Between(529, 540), Between(130, 630)};
      break;
    default:
      spot = {Between(30, 520), Between(633, 638)};
      break;
  }
  const QString description = QStringLiteral("click on the window beside the picture at (%1, %2)")
                                  .arg(spot.x())
                                  .arg(spot.y());
  ANNOUNCE(description);
  QTest::mouseClick(w_.form.get(), Qt::LeftButton, Qt::NoModifier, spot);
  return description;
}

QString Session::ChooseMode() {
  const char* mode = kModes[Weighted({50, 30, 20})];
  const QString description = QStringLiteral("click mode %1").arg(mode);
  ANNOUNCE(description);
  w_.Click(mode);
  return description;
}

QString Session::Command() {
  const char* command =
      std::array{"cmd_berechnen", "cmd_start", "cmd_rndc", "cmd_undo"}[Weighted({50, 20, 15, 15})];
  const QString description = QStringLiteral("click %1").arg(command);
  ANNOUNCE(description);
  w_.Click(command);
  return description;
}

QString Session::Escape() {
  const bool running = w_.form->RenderRunning();
  const bool activate = Chance(0.8);
  const QString description = QStringLiteral("Esc%1%2")
                                  .arg(running ? " during a render" : "")
                                  .arg(activate ? " in the main window" : " where the focus is");
  ANNOUNCE(description);
  if (activate) {
    w_.form->activateWindow();
    (void)QTest::qWaitForWindowActive(w_.form.get(), 2000);
    QTest::keyClick(w_.form.get(), Qt::Key_Escape);
  } else {
    QWidget* target = QApplication::focusWidget();
    if (target == nullptr) {
      target = QApplication::activeWindow();
    }
    QTest::keyClick(target != nullptr ? target : w_.form.get(), Qt::Key_Escape);
  }
  return description;
}

QString Session::RenderTwice() {
  const int pauseMs = Below(30);
  const char* second = std::array{"cmd_berechnen", "cmd_start", "cmd_undo"}[Weighted({70, 20, 10})];
  const QString description =
      QStringLiteral("click cmd_berechnen, %1 ms later %2").arg(pauseMs).arg(second);
  ANNOUNCE(description);
  w_.Click("cmd_berechnen");
  Until([] { return false; }, pauseMs);
  w_.Click(second);
  return description;
}

QString Session::GoodNumber(double value) {
  // Written in this window's number format, with a few digits or many.
  QString text = QString::number(value, 'f', Between(0, Chance(0.1) ? 19 : 6));
  if (Chance(0.2)) {
    while (text.contains(QLatin1Char('.')) && text.endsWith(QLatin1Char('0'))) {
      text.chop(1);
    }
    if (text.endsWith(QLatin1Char('.'))) {
      text.chop(1);
    }
  }
  text.replace(QLatin1Char('.'), separator_);
  return text;
}

QString Session::NumberFor(const char* box) {
  const QString name = QString::fromUtf8(box);
  const int form = Weighted({75, 12, 13});
  if (form == 2) {
    return kGarbage.at(Below(static_cast<int>(kGarbage.size())));
  }
  double value = 0;
  if (name == "txtPotenz") {
    static const double kExponents[] = {2,    3, 4, 2.5, 1.5, 0.5, 1,   0,   -1,         -2,
                                        -0.5, 5, 8, 22,  23,  30,  100, 1e6, 99999999999};
    value = OneOf(kExponents);
  } else if (name == "txt_cr" || name == "txt_ci") {
    value = Uniform(-1.5, 1.5);
  } else if (Chance(0.7)) {
    // Near the bound as it stands, when it reads.
    const auto now = ParseDecimal(Utf8(w_.Text(box)), Locale());
    const double base = now && std::abs(*now) < 10 ? *now : 0.0;
    value = base + Uniform(-0.5, 0.5);
  } else {
    value = Uniform(-2.5, 2.5);
  }
  QString text = GoodNumber(value);
  if (form == 1) {
    // The other locale's form, grouped, or with an exponent.
    switch (Below(3)) {
      case 0:
        text.replace(separator_, german_ ? "." : ",");
        break;
      case 1:
        text = QString::number(value * 1000, 'f', 2).replace('.', separator_);
        text.insert(text.indexOf(separator_) - 3 > 0 ? text.indexOf(separator_) - 3 : 0,
                    german_ ? "." : ",");
        break;
      default:
        text = QString::number(value, 'e', 3);
        break;
    }
  }
  return text;
}

void Session::KeyText(QWidget* widget, const QString& text) {
  // One key event per character, with its text; characters outside ASCII have no key code.
  for (qsizetype i = 0; i < text.size(); ++i) {
    QString character(text.at(i));
    if (text.at(i).isHighSurrogate() && i + 1 < text.size()) {
      character += text.at(++i);
    }
    const char16_t unit = character.at(0).unicode();
    if (character.size() == 1 && unit >= 0x20 && unit < 0x7f) {
      QTest::keyClick(widget, static_cast<char>(unit));
    } else if (unit == '\t') {
      QTest::keyClick(widget, Qt::Key_Tab);
    } else {
      QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, character, Qt::NoModifier);
    }
  }
}

void Session::TypeInto(QLineEdit* box, const QString& text, bool replace) {
  box->setFocus();
  if (replace) {
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(box, Chance(0.5) ? Qt::Key_Delete : Qt::Key_Backspace);
  } else {
    box->setCursorPosition(Below(static_cast<int>(box->text().size()) + 1));
  }
  KeyText(box, text);
  if (Chance(0.3)) {
    QTest::keyClick(box, Chance(0.5) ? Qt::Key_Return : Qt::Key_Tab);
  }
}

QString Session::TypeNumber() {
  const char* box = nullptr;
  // After a message a person mostly mends the box it named.
  std::vector<const char*> unreadable;
  for (const char* name :
       {"txt_rvon", "txt_rbis", "txt_ivon", "txt_ibis", "txt_cr", "txt_ci", "txtPotenz"}) {
    if (!ParseDecimal(Utf8(w_.Text(name)), Locale())) {
      unreadable.push_back(name);
    }
  }
  const bool mend = !unreadable.empty() && Chance(0.6);
  switch (mend ? -1 : Weighted({40, 20, 12, 10})) {
    case -1:
      box = unreadable[static_cast<std::size_t>(Below(static_cast<int>(unreadable.size())))];
      break;
    case 0:
      box = OneOf(kRegionBoxes);
      break;
    case 1:
      box = Chance(0.5) ? "txt_cr" : "txt_ci";
      break;
    case 2:
      box = "txtPotenz";
      break;
    default:
      box = OneOf(kPreviewBoxes);
      break;
  }
  const QString text =
      mend ? GoodNumber(std::string_view(box) == "txtPotenz" ? 2 : Uniform(-1, 1)) : NumberFor(box);
  const bool replace = mend || Chance(0.92);
  const QString shown =
      text.size() > 40 ? text.left(20) + QStringLiteral("…(%1 characters)").arg(text.size()) : text;
  const QString description = QStringLiteral("type \"%1\" into %2%3")
                                  .arg(shown, QString::fromUtf8(box))
                                  .arg(replace ? "" : " among its text");
  ANNOUNCE(description);
  TypeInto(w_.Box(box), text, replace);
  return description + QStringLiteral(": now \"%1\"").arg(w_.Text(box).left(40));
}

QString Session::EditKeys() {
  static const char* const kBoxes[] = {"txt_rvon", "txt_rbis", "txt_ivon", "txt_ibis",
                                       "txt_cr",   "txt_ci",   "txtPotenz"};
  const char* box = OneOf(kBoxes);
  static const Qt::Key kKeys[] = {Qt::Key_Backspace, Qt::Key_Delete, Qt::Key_Home,  Qt::Key_End,
                                  Qt::Key_Left,      Qt::Key_Right,  Qt::Key_Minus, Qt::Key_Comma,
                                  Qt::Key_Period,    Qt::Key_0,      Qt::Key_5};
  std::vector<Qt::Key> keys;
  const int count = Between(1, 6);
  for (int i = 0; i < count; ++i) {
    keys.push_back(OneOf(kKeys));
  }
  const bool undo = Chance(0.15);
  QString description = QStringLiteral("keys in %1:").arg(box);
  for (Qt::Key key : keys) {
    description += QLatin1Char(' ') + QKeySequence(QKeyCombination(key)).toString();
  }
  if (undo) {
    description += QStringLiteral(" Ctrl+Z");
  }
  ANNOUNCE(description);
  QLineEdit* edit = w_.Box(box);
  edit->setFocus();
  for (Qt::Key key : keys) {
    QTest::keyClick(edit, key);
  }
  if (undo) {
    QTest::keyClick(edit, Qt::Key_Z, Qt::ControlModifier);
  }
  return description + QStringLiteral(": now \"%1\"").arg(w_.Text(box).left(40));
}

QString Session::PasteText() {
  static const char* const kBoxes[] = {"txt_rvon", "txt_ci", "txtPotenz", "txt_a_rbis"};
  const char* box = OneOf(kBoxes);
  QString text =
      Chance(0.5) ? NumberFor(box) : kGarbage.at(Below(static_cast<int>(kGarbage.size())));
  if (Chance(0.3)) {
    text = QStringLiteral(" %1\n%2 ").arg(text, NumberFor(box));
  }
  const QString description =
      QStringLiteral("paste \"%1\" into %2").arg(text.left(40), QString::fromUtf8(box));
  ANNOUNCE(description);
  QLineEdit* edit = w_.Box(box);
  edit->setFocus();
  if (Chance(0.7)) {
    edit->selectAll();
  }
  QGuiApplication::clipboard()->setText(text);
  QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
  return description + QStringLiteral(": now \"%1\"").arg(w_.Text(box).left(40));
}

QString Session::ChooseSet() {
  const char* set = Chance(0.5) ? "OptMandel" : "optJulia";
  const QString description = QStringLiteral("click %1").arg(set);
  ANNOUNCE(description);
  w_.Click(set);
  return description;
}

QString Session::ChooseFormula() {
  const char* formula = kFormulas[Weighted({35, 15, 10, 15, 25})];
  const QString description = QStringLiteral("click %1").arg(formula);
  ANNOUNCE(description);
  w_.Click(formula);
  return description;
}

// Large pictures get few iterations and many iterations small pictures, so that the session
// stays quick; a person waiting for a render would do the same.
QString Session::KeepRendersQuick() {
  auto* n = w_.Find<QComboBox>("cbo_n");
  const int width = w_.Find<QComboBox>("cboBreite")->currentText().toInt();
  const int height = w_.Find<QComboBox>("cboHöhe")->currentText().toInt();
  const std::int64_t pixels = static_cast<std::int64_t>(width) * height;
  const int iterations = n->currentText().toInt();
  int most = 8192;
  if (pixels > 500 * 500) {
    most = 256;
  } else if (pixels > 300 * 300) {
    most = 512;
  } else if (pixels > 200 * 200) {
    most = 2048;
  }
  if (iterations <= most) {
    return {};
  }
  n->setCurrentText(QString::number(most));
  return QStringLiteral(", then cbo_n %1").arg(most);
}

QString Session::ChooseSize() {
  static const int kWeights[] = {20, 25, 20, 15, 4, 3, 6, 1, 1};
  std::discrete_distribution<int> pick(std::begin(kWeights), std::end(kWeights));
  const int size = kSizes[static_cast<std::size_t>(pick(random_))];
  const char* list = Chance(0.6) ? "cboBreite" : "cboHöhe";
  const bool byKey = Chance(0.25);
  if (Chance(0.12)) {
    const int notches = Chance(0.5) ? 1 : -1;
    const QString wheelDescription =
        QStringLiteral("turn the wheel %1 over %2").arg(notches).arg(list);
    ANNOUNCE(wheelDescription);
    auto* combo = w_.Find<QComboBox>(list);
    const QPointF at(combo->width() / 2.0, combo->height() / 2.0);
    QWheelEvent wheel(at, combo->mapToGlobal(at), QPoint(), QPoint(0, 120 * notches), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(combo, &wheel);
    return wheelDescription + KeepRendersQuick() +
           QStringLiteral(": %1 x %2")
               .arg(w_.Find<QComboBox>("cboBreite")->currentText(),
                    w_.Find<QComboBox>("cboHöhe")->currentText());
  }
  const Qt::Key key = Chance(0.5) ? Qt::Key_Up : Qt::Key_Down;
  QString description =
      byKey ? QStringLiteral("key %1 on %2").arg(key == Qt::Key_Up ? "Up" : "Down").arg(list)
            : QStringLiteral("choose %1 in %2").arg(size).arg(list);
  ANNOUNCE(description);
  auto* combo = w_.Find<QComboBox>(list);
  if (byKey) {
    QTest::keyClick(combo, key);
  } else {
    combo->setCurrentText(QString::number(size));
  }
  description += KeepRendersQuick();
  return description + QStringLiteral(": %1 x %2")
                           .arg(w_.Find<QComboBox>("cboBreite")->currentText(),
                                w_.Find<QComboBox>("cboHöhe")->currentText());
}

QString Session::ChooseIterations() {
  static const int kWeights[] = {25, 30, 25, 10, 6, 2, 1, 1};
  std::discrete_distribution<int> pick(std::begin(kWeights), std::end(kWeights));
  const int n = kIterationCounts[static_cast<std::size_t>(pick(random_))];
  QString description = QStringLiteral("choose %1 in cbo_n").arg(n);
  ANNOUNCE(description);
  w_.Select("cbo_n", QString::number(n));
  return description + KeepRendersQuick();
}

QString Session::ChooseZoomFactor() {
  int factor = Chance(0.75) ? Between(2, 10) : Between(11, 20);
  if (Chance(0.3)) {
    factor = -factor;
  }
  const QString description = QStringLiteral("choose %1 in cboZoom").arg(factor);
  ANNOUNCE(description);
  w_.Select("cboZoom", QString::number(factor));
  return description;
}

QString Session::OpenDialog() {
  const QString description = QStringLiteral("click Command1 (Farbpaletten)");
  ANNOUNCE(description);
  w_.Click("Command1");
  return description;
}

QString Session::DialogEvent() {
  // Whatever closes the dialog stores what its bars show.
  QPointer<Form2> dialog = Dialog();
  const std::int32_t offset = Bar(dialog, "PalettenVersatz")->value();
  const BgrColour set{Bar(dialog, "blau")->value(), Bar(dialog, "grün")->value(),
                      Bar(dialog, "rot")->value()};
  const QString description = DialogAction();
  if (dialog && !dialog->isVisible()) {
    model_.offset = offset;
    model_.set = set;
  }
  return description;
}

QString Session::DialogAction() {
  switch (Weighted({5, 4, 14, 5, 3, 16, 4, 2, 5})) {
    case 0:
      return CloseDialog(false);
    case 1:
      return CloseDialog(true);
    case 2:
      return ClickPaletteOption(kPaletteOptions[Below(11)]);
    case 3:
      return ClickPaletteOption("OptZufall");
    case 4: {
      Form2* dialog = Dialog();
      if (!Control<QPushButton>(dialog, "cmdMischen")->isVisible()) {
        return ClickPaletteOption("OptZufall");
      }
      const QString description = QStringLiteral("click mischen");
      ANNOUNCE(description);
      ClickOn(dialog, "cmdMischen");
      return description;
    }
    case 5:
      return MoveBar();
    case 6: {
      const QString description = QStringLiteral("click ChkMandelPalette");
      ANNOUNCE(description);
      ClickOn(Dialog(), "ChkMandelPalette");
      model_.paintSet = !model_.paintSet;
      return description;
    }
    case 7: {
      const QString description = QStringLiteral("click Command1 (Farbpaletten) again");
      ANNOUNCE(description);
      w_.Click("Command1");
      return description;
    }
    default:
      return KeysInDialog();
  }
}

QString Session::KeysInDialog() {
  Form2* dialog = Dialog();
  static const char* const kTargets[] = {"optFlammen", "OptZufall",        "optGold",  "OptEis",
                                         "optSW",      "OptOzean",         "optRetro", "OptBunt",
                                         "cmdMischen", "ChkMandelPalette", "Command1"};
  const char* target = OneOf(kTargets);
  static const Qt::Key kKeys[] = {Qt::Key_Space, Qt::Key_Up,    Qt::Key_Down,
                                  Qt::Key_Left,  Qt::Key_Right, Qt::Key_Tab};
  std::vector<Qt::Key> keys;
  const int count = std::string_view(target) == "Command1" ? 1 : Between(1, 4);
  for (int i = 0; i < count; ++i) {
    keys.push_back(std::string_view(target) == "Command1" ? Qt::Key_Space : OneOf(kKeys));
  }
  QString description = QStringLiteral("keys on %1 of the dialog:").arg(target);
  for (Qt::Key key : keys) {
    description += QLatin1Char(' ') + QKeySequence(QKeyCombination(key)).toString();
  }
  auto* control = Control<QWidget>(dialog, target);
  if (!control->isVisible()) {
    return ClickPaletteOption("OptZufall");
  }
  ANNOUNCE(description);
  dialog->activateWindow();
  (void)QTest::qWaitForWindowActive(dialog, 2000);
  control->setFocus(Qt::TabFocusReason);
  QPointer<Form2> alive = dialog;
  for (Qt::Key key : keys) {
    if (!alive || !alive->isVisible()) {
      break;
    }
    QWidget* focus = QApplication::focusWidget();
    QTest::keyClick(focus != nullptr && focus->window() == alive ? focus : control, key);
    // A key may have chosen any option or turned the check box, and the next may close the
    // dialog ("OK").
    if (alive) {
      for (int number = 1; number <= 11; ++number) {
        if (Control<QRadioButton>(alive, kPaletteOptions[number - 1])->isChecked()) {
          model_.number = number;
        }
      }
      model_.paintSet = Control<QCheckBox>(alive, "ChkMandelPalette")->isChecked();
    }
  }
  return description;
}

QString Session::KeysOnMainControl() {
  static const char* const kTargets[] = {"OptMandel", "optJulia", "optFormel1", "OptFormel4",
                                         "OptSmooth", "optZoom",  "OptC",       "cmd_berechnen",
                                         "cmd_start", "cmd_undo", "Command1",   "cboBreite",
                                         "cbo_n",     "cboZoom",  "txt_rvon"};
  const char* target = OneOf(kTargets);
  auto* control = w_.Find<QWidget>(target);
  const bool button = qobject_cast<QPushButton*>(control) != nullptr;
  static const Qt::Key kKeys[] = {Qt::Key_Space, Qt::Key_Up,    Qt::Key_Down,
                                  Qt::Key_Left,  Qt::Key_Right, Qt::Key_Tab};
  std::vector<Qt::Key> keys;
  const int count = button ? 1 : Between(1, 3);
  for (int i = 0; i < count; ++i) {
    keys.push_back(button ? Qt::Key_Space : OneOf(kKeys));
  }
  QString description = QStringLiteral("keys on %1:").arg(target);
  for (Qt::Key key : keys) {
    description += QLatin1Char(' ') + QKeySequence(QKeyCombination(key)).toString();
  }
  ANNOUNCE(description);
  w_.form->activateWindow();
  (void)QTest::qWaitForWindowActive(w_.form.get(), 2000);
  control->setFocus(Qt::TabFocusReason);
  for (Qt::Key key : keys) {
    QWidget* focus = QApplication::focusWidget();
    QTest::keyClick(focus != nullptr && focus->window() == w_.form.get() ? focus : control, key);
  }
  return description + KeepRendersQuick();
}

QString Session::CloseDialog(bool ok) {
  Form2* dialog = Dialog();
  const QString description = ok ? QStringLiteral("click OK in the dialog")
                                 : QStringLiteral("close the dialog with its close box");
  ANNOUNCE(description);
  // What the dialog stores when it closes.
  model_.offset = Bar(dialog, "PalettenVersatz")->value();
  model_.set = {Bar(dialog, "blau")->value(), Bar(dialog, "grün")->value(),
                Bar(dialog, "rot")->value()};
  if (ok) {
    ClickOn(dialog, "Command1");
  } else {
    dialog->close();
  }
  return description;
}

QString Session::ClickPaletteOption(const char* name) {
  const QString description = QStringLiteral("click %1").arg(name);
  ANNOUNCE(description);
  ClickOn(Dialog(), name);
  for (int number = 1; number <= 11; ++number) {
    if (std::strcmp(kPaletteOptions[number - 1], name) == 0) {
      model_.number = number;
    }
  }
  return description;
}

QString Session::MoveBar() {
  const char* name = kBars[Weighted({40, 20, 20, 20})];
  QScrollBar* bar = Bar(Dialog(), name);
  QString description;
  switch (Weighted({35, 20, 15, 20, 10})) {
    case 0: {
      static const Qt::Key kKeys[] = {Qt::Key_Left,     Qt::Key_Right, Qt::Key_PageUp,
                                      Qt::Key_PageDown, Qt::Key_Home,  Qt::Key_End};
      const Qt::Key key = OneOf(kKeys);
      const int times = Between(1, 5);
      description = QStringLiteral("key %1 ×%2 on %3")
                        .arg(QKeySequence(QKeyCombination(key)).toString())
                        .arg(times)
                        .arg(name);
      ANNOUNCE(description);
      for (int i = 0; i < times; ++i) {
        QTest::keyClick(bar, key);
      }
      break;
    }
    case 1: {
      const bool right = Chance(0.6);
      const QPoint at(right ? bar->width() - 4 : 3, bar->height() / 2);
      description =
          QStringLiteral("click the %1 arrow of %2").arg(right ? "right" : "left").arg(name);
      ANNOUNCE(description);
      QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, at);
      break;
    }
    case 2: {
      const QPoint at(Between(18, bar->width() - 18), bar->height() / 2);
      description = QStringLiteral("click %1 at x %2").arg(name).arg(at.x());
      ANNOUNCE(description);
      QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, at);
      break;
    }
    case 3: {
      const QPoint grip = Thumb(bar).center();
      std::vector<int> xs;
      const int steps = Between(1, 4);
      for (int i = 0; i < steps; ++i) {
        xs.push_back(Between(-20, bar->width() + 20));
      }
      description = QStringLiteral("drag the thumb of %1 from x %2 to").arg(name).arg(grip.x());
      for (int x : xs) {
        description += QStringLiteral(" %1").arg(x);
      }
      ANNOUNCE(description);
      QTest::mousePress(bar, Qt::LeftButton, Qt::NoModifier, grip);
      for (int x : xs) {
        QTest::mouseMove(bar, QPoint(x, grip.y()));
      }
      QTest::mouseRelease(bar, Qt::LeftButton, Qt::NoModifier, QPoint(xs.back(), grip.y()));
      break;
    }
    default: {
      const int notches = Chance(0.5) ? Between(1, 3) : -Between(1, 3);
      description = QStringLiteral("turn the wheel %1 notches over %2").arg(notches).arg(name);
      ANNOUNCE(description);
      const QPointF at(bar->width() / 2.0, bar->height() / 2.0);
      QWheelEvent wheel(at, bar->mapToGlobal(at), QPoint(), QPoint(0, 120 * notches), Qt::NoButton,
                        Qt::NoModifier, Qt::NoScrollPhase, false);
      QApplication::sendEvent(bar, &wheel);
      break;
    }
  }
  return description + QStringLiteral(": %1").arg(bar->value());
}

QString Session::ActivateWindow() {
  std::vector<QWidget*> windows{w_.form.get()};
  if (Form2* dialog = Dialog(); dialog && dialog->isVisible()) {
    windows.push_back(dialog);
  }
  if (LargePicture* large = w_.form->largePicture(); large && large->isVisible()) {
    windows.push_back(large);
  }
  QWidget* window = windows[static_cast<std::size_t>(Below(static_cast<int>(windows.size())))];
  const QString description = QStringLiteral("activate %1").arg(window->objectName());
  ANNOUNCE(description);
  window->activateWindow();
  (void)QTest::qWaitForWindowActive(window, 2000);
  return description;
}

QString Session::CloseLargeWindow() {
  LargePicture* large = w_.form->largePicture();
  if (large == nullptr || !large->isVisible()) {
    return Pause();
  }
  const QString description = QStringLiteral("close the large picture window");
  ANNOUNCE(description);
  large->close();
  return description;
}

QString Session::Pause() {
  const int ms = Below(40);
  const QString description = QStringLiteral("pause %1 ms").arg(ms);
  ANNOUNCE(description);
  Until([] { return false; }, ms);
  return description;
}

QString Session::WaitForTheRender() {
  const QString description = QStringLiteral("wait for the render to finish");
  ANNOUNCE(description);
  QElapsedTimer clock;
  clock.start();
  if (!Until([this] { return !w_.form->RenderRunning(); }, kRenderLimitMs)) {
    return description + QStringLiteral(": STILL RUNNING after %1 ms").arg(clock.elapsed());
  }
  ++renders_;
  return description + QStringLiteral(" (%1 ms)").arg(clock.elapsed());
}

#undef ANNOUNCE

}  // namespace mengenschau::testing::random_session
