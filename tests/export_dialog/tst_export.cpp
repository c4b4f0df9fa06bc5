// SPDX-License-Identifier: GPL-3.0-or-later
// "Exportieren…" in the main window: the file of the current view, the progress and
// "Abbrechen", a failing disk, closing the window meanwhile, and the file dialog's folder.

#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QProgressBar>
#include <QRadioButton>
#include <QSpinBox>
#include <cerrno>
#include <memory>

#include "failing_disk.h"
#include "mengenschau/engine/deep_threshold.h"
#include "mengenschau/export_dialog/export_command.h"
#include "mengenschau/location_file/location_writing.h"
#include "mengenschau/picture_file/picture_colouring.h"
#include "mengenschau/picture_file/picture_export.h"
#include "mengenschau/picture_file/png_text_reading.h"
#include "settings_test_support.h"
#include "window_test_support.h"

using namespace mengenschau;
using namespace mengenschau::test_support;

// Drives the picture export through the window's own widgets with simulated keys and clicks, then
// checks the files, the messages and the progress display. FillIn opens the dialog and enters
// size, supersampling, path and format; a click on cmdExportieren starts the export, and the QTRY
// macros keep the event loop turning until a message arrives or Running() falls. The view is read
// from the window at that click, so the deep tests can type it after the dialog is filled in. For
// the expected file a test builds an ExportRequest itself, runs ExportPicture into another
// directory and compares the bytes. Entries of the window's directory shows whether anything was
// left behind.
Q_DECLARE_METATYPE(mengenschau::ExportFormat)

namespace {

// Looked up anew on each call, because the tests take a null result as the sign that the dialog is
// gone.
QWidget* Dialog(const Window& w) {
  return w.Find<QWidget>("frmExport");
}
// Null when no progress window exists. A pointer kept from an earlier call must not be used once
// the export has ended.
QWidget* Progress(const Window& w) {
  return w.Find<QWidget>("frmExportFortschritt");
}
ExportCommand* Exports(const Window& w) {
  return w.exports;
}

// findChild searches the whole tree below `dialog` and gives null if name or type does not match.
// The names are UTF-8 because some of them hold umlauts, such as spnHöhe.
template <class T>
T* In(QWidget* dialog, const char* name) {
  return dialog->findChild<T*>(QString::fromUtf8(name));
}

// Ctrl+A selects the old number so that the typed digits replace it. The comparison catches a
// value the box refuses or clamps, but by default a failed QCOMPARE returns from this helper alone
// and the calling test runs on.
void TypeSide(QWidget* dialog, const char* name, int value) {
  auto* box = In<QSpinBox>(dialog, name);
  box->setFocus();
  QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClicks(box, QString::number(value));
  QCOMPARE(box->value(), value);
}

// The Delete key matters for an empty `path`: keyClicks then sends nothing, and the selected old
// text would stay in the box.
void TypePath(QWidget* dialog, const QString& path) {
  auto* box = In<QLineEdit>(dialog, "txtDatei");
  box->setFocus();
  QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClick(box, Qt::Key_Delete);
  QTest::keyClicks(box, path);
}

// Chooses "s × s" with the keys, as a person would.
void ChooseSupersampling(QWidget* dialog, int s) {
  auto* list = In<QComboBox>(dialog, "cboKantenglättung");
  list->setFocus();
  // Home goes to the first entry, 1 × 1, so s - 1 steps down reach the wanted one: s = 3 takes
  // two.
  QTest::keyClick(list, Qt::Key_Home);
  for (int i = 1; i < s; ++i) {
    QTest::keyClick(list, Qt::Key_Down);
  }
  // One arg call replaces both %1, so s = 3 expects "3 × 3". This also proves that the list rises
  // by one without gaps up to s.
  QCOMPARE(list->currentText(), QStringLiteral("%1 × %1").arg(s));
}

// Opens the dialog and fills it in.
QWidget* FillIn(Window& w, int width, int height, int s, ExportFormat format, const QString& path) {
  w.form->ExportPicture();
  QWidget* dialog = Dialog(w);
  // Failure is reported as null, since QVERIFY contains a plain return and cannot stand in a
  // function that returns a value. Callers check the pointer before they use it.
  if (dialog == nullptr || !dialog->isVisible()) {
    return nullptr;
  }
  TypeSide(dialog, "spnBreite", width);
  TypeSide(dialog, "spnHöhe", height);
  ChooseSupersampling(dialog, s);
  TypePath(dialog, path);
  // Clicked after the path is typed. Changing the format also changes the ending in the path box,
  // as durchsuchenStartsInTheLastFolder shows, so `path` should already carry the ending that
  // belongs to `format`.
  auto* option = In<QRadioButton>(dialog, format == ExportFormat::Png ? "optPNG" : "optBMP");
  QTest::mouseClick(option, Qt::LeftButton);
  if (!option->isChecked()) {
    return nullptr;
  }
  return dialog;
}

// Hidden entries are included so that a temporary file with a leading dot counts as a leftover
// too. Without "." and ".." an empty directory gives an empty list.
QStringList Entries(const QString& directory) {
  return QDir(directory).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                                   QDir::Name);
}

// A file that cannot be opened gives the same empty array as an empty file, so a test should first
// establish that both exports succeeded before it compares their bytes.
QByteArray Bytes(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// An export long enough to be caught running under any build: the largest view at many
// iterations.
QWidget* StartLongExport(Window& w, const QString& path) {
  // 20000 × 20000 pixels with 4 × 4 sub-pixels make 6.4 thousand million points of up to 8192
  // iterations. The returned dialog tells only that the click was sent; callers wait for the
  // export to run.
  w.Select("cbo_n", "8192");
  QWidget* dialog = FillIn(w, 20000, 20000, 4, ExportFormat::Png, path);
  if (dialog != nullptr) {
    QTest::mouseClick(In<QPushButton>(dialog, "cmdExportieren"), Qt::LeftButton);
  }
  return dialog;
}

// Starts the export of the view 10⁻³⁰⁰ wide about i at the most iterations the list offers,
// 2²⁰: the reference orbit (that of i, which never escapes) runs all of them in MPFR at some
// thousand bits, for a second or more.
QWidget* StartDeepExport(Window& w, int width, int height, const QString& path) {
  w.Select("cbo_n", "1048576");
  QWidget* dialog = FillIn(w, width, height, 2, ExportFormat::Png, path);
  if (dialog == nullptr) {
    return nullptr;
  }
  // The real side runs from -5·10⁻³⁰¹ to 5·10⁻³⁰¹. The imaginary side runs from 1 - 3.75·10⁻³⁰¹ to
  // 1 + 3.75·10⁻³⁰¹, which is three quarters of the width and so fits the 4:3 sizes the callers
  // pass. The boxes take a decimal comma.
  const QString zeros(300, QLatin1Char('0'));
  w.Type("txt_rvon", "-0," + zeros + "5");
  w.Type("txt_rbis", "0," + zeros + "5");
  w.Type("txt_ivon", "0," + QString(300, QLatin1Char('9')) + "625");
  w.Type("txt_ibis", "1," + zeros + "375");
  QTest::mouseClick(In<QPushButton>(dialog, "cmdExportieren"), Qt::LeftButton);
  // There is no wait here, so the progress window has to come up within the click itself;
  // otherwise the caller gets null.
  return Progress(w);
}

// Compared both ways: the label must equal it while the bar is busy and differ from it once pixels
// are being computed.
const QString kReferenceText = QStringLiteral("Referenzbahn wird berechnet …");

}  // namespace

// Qt Test runs the private slots as tests. A slot ending in _data is not a test of its own: it
// fills the table of rows for the slot with the same name before the ending, which then runs once
// per row.
class Export : public QObject {
  Q_OBJECT

 private slots:
  void writesThePictureOfTheCurrentView_data();
  void writesThePictureOfTheCurrentView();
  void abbrechenLeavesNothingAndTheWindowStaysLive();
  void closingTheWindowStopsTheExport();
  void aFailingDiskGivesTheMessageAndLeavesNothing_data();
  void aFailingDiskGivesTheMessageAndLeavesNothing();
  void inputsThatDoNotReadKeepTheDialogOpen();
  void aDeepViewIsExportedAsTheDeepPicture();
  void aDeepExportShowsItsReferenceOrbitUnderWay();
  void abbrechenStopsADeepExportDuringItsReferenceOrbit();
  void theColourScaleOfTheSettingsColoursEverySubPixel();
  void aPngWiderThanALocationNamesNone();
  void durchsuchenStartsInTheLastFolder();
};

// Which view and colours the test sets up in the window before it exports.
enum class Setting { StartView, JuliaCube, SpezialWithOffset };
// addColumn and QFETCH need the type known to Qt's meta-type system.
Q_DECLARE_METATYPE(Setting)

void Export::writesThePictureOfTheCurrentView_data() {
  // The four rows use four different supersamplings, spread over both formats. The adaptive box is
  // ticked in the 8 × 8 row alone.
  QTest::addColumn<Setting>("setting");
  QTest::addColumn<int>("supersampling");
  QTest::addColumn<ExportFormat>("format");
  QTest::addColumn<bool>("adaptive");
  QTest::addRow("start view, PNG, 2 × 2") << Setting::StartView << 2 << ExportFormat::Png << false;
  QTest::addRow("start view, BMP, 8 × 8 adaptiv")
      << Setting::StartView << 8 << ExportFormat::Bmp << true;
  QTest::addRow("Julia z³, BMP, 1 × 1") << Setting::JuliaCube << 1 << ExportFormat::Bmp << false;
  QTest::addRow("Spezial, palette 4 shifted, PNG, 3 × 3")
      << Setting::SpezialWithOffset << 3 << ExportFormat::Png << false;
}

// A picture is rendered first, then the boxes are changed without rendering again. The export
// therefore has to take its view from the boxes and not from the picture on show, and it must
// leave that picture's file as it was.
void Export::writesThePictureOfTheCurrentView() {
  QFETCH(Setting, setting);
  QFETCH(int, supersampling);
  QFETCH(ExportFormat, format);
  QFETCH(bool, adaptive);
  Window w;
  w.Click("cmd_berechnen");
  QTRY_VERIFY(!w.Bild()->Picture().isNull());
  // The render has to be over before the file's bytes and time are noted, or a late write would
  // look like a change made by the export.
  QTRY_VERIFY(!w.form->Renders().Running());
  const QByteArray picture = w.PictureBytes();
  const QDateTime written = QFileInfo(w.PicturePath()).lastModified();

  // The view as the test expects the export to read it from the window, and the location a PNG
  // carries: the boxes' texts, the export's size.
  RenderParameters view = View(kStartView, 64, 48, 64);
  std::int32_t paletteNumber = 1;
  std::int32_t offset = 0;
  Location location;
  location.ImageWidth = 64;
  location.ImageHeight = 48;
  location.IterationLimit = 64;
  // The location keeps the bounds as texts with a decimal point, while the boxes are typed with a
  // comma.
  location.view = DeepRegion{"-2", "1", "-1.5", "1.5"};
  w.Select("cbo_n", "64");
  switch (setting) {
    case Setting::StartView:
      break;
    case Setting::JuliaCube:
      w.Click("optJulia");
      w.Click("OptFormel2");
      w.Type("txt_rvon", "-1,5");
      // Only the left edge moves, so the view becomes -1.5 to 1 by -1.5 to 1.5. It is entered
      // three times: in the box, as a double for the picture and as text for the location.
      w.Type("txt_cr", "-0,4");
      w.Type("txt_ci", "0,6");
      view.JuliaMode = true;
      view.FormulaNumber = 2;
      view.Region.realMin = -1.5;
      view.c = {-0.4, 0.6};
      location.JuliaMode = true;
      location.FormulaNumber = 2;
      location.view = DeepRegion{"-1.5", "1", "-1.5", "1.5"};
      location.cReal = "-0.4";
      location.cImag = "0.6";
      break;
    case Setting::SpezialWithOffset:
      w.Click("OptSmooth");
      view.FormulaNumber = kSmoothFormula;
      view.SmoothColouring = true;
      // The chained assignments set the window's state and the expectation together. Palette and
      // offset go straight into the state, without the settings dialog.
      paletteNumber = w.state.PaletteNumber = 4;
      offset = w.state.PaletteOffset = 30;
      location.FormulaNumber = kSmoothFormula;
      location.PaletteNumber = 4;
      location.PaletteOffset = 30;
      break;
  }
  const QString name = format == ExportFormat::Png ? "bild.png" : "bild.bmp";
  const QString path = w.directory_.filePath(name);
  QWidget* dialog = FillIn(w, 64, 48, supersampling, format, path);
  QVERIFY(dialog != nullptr);
  auto* adaptiveBox = In<QCheckBox>(dialog, "chkAdaptiv");
  QVERIFY(!adaptiveBox->isChecked());
  if (adaptive) {
    // A QCheckBox reacts to clicks on its indicator and text, not across its full width. The click
    // goes 8 pixels in from the left edge because the centre of a wide box can miss both.
    QTest::mouseClick(adaptiveBox, Qt::LeftButton, {}, QPoint(8, adaptiveBox->height() / 2));
    QVERIFY(adaptiveBox->isChecked());
  }
  QTest::mouseClick(In<QPushButton>(dialog, "cmdExportieren"), Qt::LeftButton);
  QTRY_COMPARE(w.messages.texts.size(), 1);
  QCOMPARE(w.messages.texts.first(),
           QStringLiteral("Das Bild wurde nach „%1“ exportiert.").arg(path));
  // The export must no longer be running when its message appears. The two windows may go a little
  // later, so those checks wait.
  QVERIFY(!Exports(w)->Running());
  QTRY_VERIFY(Dialog(w) == nullptr);
  QTRY_VERIFY(Progress(w) == nullptr);

  const PaletteTables& palette = LookUpPalette(paletteNumber, PaletteTables{});
  ExportRequest request;
  request.view = view;
  request.colouring = ColouringFor(palette, offset, BgrColour{}, false);
  request.blend = SmoothPalette{palette.blue, palette.green, palette.red, offset};
  request.supersampling = supersampling;
  request.adaptive = adaptive;
  request.format = format;
  // A BMP carries no location text; for a PNG it is part of the bytes compared below.
  if (format == ExportFormat::Png) {
    request.texts.push_back({std::string(kPngLocationKeyword), FormatLocation(location)});
  }
  // The expected file goes into a directory of its own, so that the listing at the end sees just
  // what the window wrote.
  QTemporaryDir elsewhere;
  const QString expectedPath = elsewhere.filePath(name);
  request.path = expectedPath.toStdString();
  // ExportPicture returns a value on failure and nothing on success.
  QVERIFY(!ExportPicture(request).has_value());
  const QImage expected(expectedPath);
  const QImage exported(path);
  QCOMPARE(exported.size(), QSize(64, 48));
  // The pixels are compared before the bytes, which tells a wrong picture from a difference in the
  // file around it. Converting both to RGB888 rules out a mismatch of image formats.
  QCOMPARE(exported.convertToFormat(QImage::Format_RGB888),
           expected.convertToFormat(QImage::Format_RGB888));
  QCOMPARE(Bytes(path), Bytes(expectedPath));

  // The window's own picture file is not touched, and nothing else is left beside the export.
  QCOMPARE(w.PictureBytes(), picture);
  QCOMPARE(QFileInfo(w.PicturePath()).lastModified(), written);
  QCOMPARE(Entries(w.directory_.path()), (QStringList{"Fraktal1.bmp", name}));
}

void Export::abbrechenLeavesNothingAndTheWindowStaysLive() {
  Window w;
  const QString path = w.directory_.filePath("gross.png");
  QVERIFY(StartLongExport(w, path) != nullptr);
  QTRY_VERIFY(Exports(w)->Running());
  QWidget* progress = Progress(w);
  QVERIFY(progress != nullptr && progress->isVisible());
  // The export writes into a temporary file beside its target while it runs.
  QTRY_COMPARE(Entries(w.directory_.path()).size(), 1);
  QTRY_VERIFY(Exports(w)->FinishedPixels() > 0);
  // The estimate waits for a steady rate, which a sanitizer build on a busy machine reaches late
  // (once 70 s under ThreadSanitizer); the export itself would run for hours.
  QTRY_VERIFY_WITH_TIMEOUT(In<QLabel>(progress, "lblRestzeit")->text().startsWith("noch etwa "),
                           300000);

  // The window answers meanwhile: a render runs to its picture.
  w.Select("cbo_n", "64");
  w.Click("cmd_berechnen");
  QTRY_VERIFY(!w.Bild()->Picture().isNull());
  QTRY_VERIFY(!w.form->Renders().Running());
  // The export is still under way after a complete render, so the two ran side by side.
  QVERIFY(Exports(w)->Running());
  QVERIFY(In<QProgressBar>(progress, "prgExport")->value() < 100);

  QTest::mouseClick(In<QPushButton>(progress, "cmdExportAbbrechen"), Qt::LeftButton);
  QTRY_VERIFY(!Exports(w)->Running());
  QTRY_VERIFY(Progress(w) == nullptr);
  // The one file left is that of the render; the export's temporary file went with the
  // cancellation.
  QCOMPARE(Entries(w.directory_.path()), QStringList{"Fraktal1.bmp"});
  // 100 × 100 is the window's own size: the 20000 pixels entered in the dialog did not reach the
  // render.
  QCOMPARE(w.PictureBytes(), ExpectedPicture(View(kStartView, 100, 100, 64)));
  QVERIFY(w.messages.texts.isEmpty());
}

void Export::closingTheWindowStopsTheExport() {
  Window w;
  QVERIFY(StartLongExport(w, w.directory_.filePath("gross.png")) != nullptr);
  QTRY_VERIFY(Exports(w)->FinishedPixels() > 0);
  // The temporary file is there before the close, which gives the empty directory afterwards its
  // meaning.
  QCOMPARE(Entries(w.directory_.path()).size(), 1);
  w.form->close();
  // The close waited for the export: nothing of it is left, not even its temporary file.
  QVERIFY(!Exports(w)->Running());
  QVERIFY(Progress(w) == nullptr);
  QVERIFY(Entries(w.directory_.path()).isEmpty());
  // The export's end, handed to the window before it stopped, tells nothing.
  QCoreApplication::processEvents();
  QVERIFY(w.messages.texts.isEmpty());
}

void Export::aFailingDiskGivesTheMessageAndLeavesNothing_data() {
  // A row gives the number of bytes the disk accepts before it fails, the errno it then reports
  // and the German text the message must end with.
  QTest::addColumn<ExportFormat>("format");
  QTest::addColumn<int>("bytesBeforeFailure");
  QTest::addColumn<int>("error");
  QTest::addColumn<QString>("description");
  QTest::addRow("PNG, disk full at once")
      << ExportFormat::Png << 0 << ENOSPC << "Kein Speicherplatz mehr auf dem Gerät";
  QTest::addRow("PNG, disk broken halfway")
      << ExportFormat::Png << 4000 << EIO << "Ein-/Ausgabefehler";
  QTest::addRow("BMP, disk full halfway")
      << ExportFormat::Bmp << 20000 << ENOSPC << "Kein Speicherplatz mehr auf dem Gerät";
}

void Export::aFailingDiskGivesTheMessageAndLeavesNothing() {
  QFETCH(ExportFormat, format);
  QFETCH(int, bytesBeforeFailure);
  QFETCH(int, error);
  QFETCH(QString, description);
  Window w;
  const QString path = w.directory_.filePath(format == ExportFormat::Png ? "a.png" : "a.bmp");
  QWidget* dialog = FillIn(w, 160, 120, 2, format, path);
  QVERIFY(dialog != nullptr);
  {
    // The disk fails for as long as this object lives. The block must end before the second export
    // below, which is expected to succeed.
    FailingDisk disk(static_cast<std::size_t>(bytesBeforeFailure), error);
    QTest::mouseClick(In<QPushButton>(dialog, "cmdExportieren"), Qt::LeftButton);
    QTRY_COMPARE(w.messages.texts.size(), 1);
    // Proves that the message came from a failure injected here and not from some other cause.
    QVERIFY(FailingDisk::failures() > 0);
  }
  const QString message = w.messages.texts.first();
  QVERIFY2(message.startsWith("Der Export ist fehlgeschlagen.\nDie Datei „"), qPrintable(message));
  QVERIFY2(message.endsWith("“ kann nicht geschrieben werden: " + description),
           qPrintable(message));
  QVERIFY(!Exports(w)->Running());
  QVERIFY(Progress(w) == nullptr);
  QVERIFY(Entries(w.directory_.path()).isEmpty());

  // The next export succeeds once the cause is gone.
  dialog = FillIn(w, 16, 12, 1, format, path);
  QVERIFY(dialog != nullptr);
  QTest::mouseClick(In<QPushButton>(dialog, "cmdExportieren"), Qt::LeftButton);
  // The messages pile up over the whole test: the first is the failure, the second belongs to this
  // export.
  QTRY_COMPARE(w.messages.texts.size(), 2);
  QCOMPARE(QImage(path).size(), QSize(16, 12));
}

void Export::inputsThatDoNotReadKeepTheDialogOpen() {
  Window w;
  const QString path = w.directory_.filePath("a.png");
  QWidget* dialog = FillIn(w, 16, 12, 1, ExportFormat::Png, path);
  QVERIFY(dialog != nullptr);
  // Two commas make the text unreadable as a number while the file name is still good. The second
  // click turns this round: the box is valid again and the file name is empty, so each message has
  // one possible cause.
  w.Type("txt_rbis", "1,2,3");
  QTest::mouseClick(In<QPushButton>(dialog, "cmdExportieren"), Qt::LeftButton);
  QTRY_COMPARE(w.messages.texts.size(), 1);
  // The render's own message for the box.
  QVERIFY2(w.messages.texts.first().contains("real max"), qPrintable(w.messages.texts.first()));
  TypePath(dialog, "");
  w.Type("txt_rbis", "1");
  QTest::mouseClick(In<QPushButton>(dialog, "cmdExportieren"), Qt::LeftButton);
  QTRY_COMPARE(w.messages.texts.size(), 2);
  QCOMPARE(w.messages.texts.last(), QStringLiteral("Bitte einen Dateinamen angeben."));
  QVERIFY(Dialog(w)->isVisible());
  QVERIFY(!Exports(w)->Running());
  QVERIFY(Entries(w.directory_.path()).isEmpty());
}

void Export::aDeepViewIsExportedAsTheDeepPicture() {
  Window w;
  w.Select("cbo_n", "2048");
  const QString path = w.directory_.filePath("tief.png");
  QWidget* dialog = FillIn(w, 16, 12, 2, ExportFormat::Png, path);
  QVERIFY(dialog != nullptr);
  // 10⁻³⁰ wide about i: far past what doubles can place.
  w.Type("txt_rvon", "-0,0000000000000000000000000000005");
  w.Type("txt_rbis", "0,0000000000000000000000000000005");
  w.Type("txt_ivon", "0,999999999999999999999999999999625");
  w.Type("txt_ibis", "1,000000000000000000000000000000375");
  QTest::mouseClick(In<QPushButton>(dialog, "cmdExportieren"), Qt::LeftButton);
  QTRY_COMPARE(w.messages.texts.size(), 1);
  QCOMPARE(w.messages.texts.first(),
           QStringLiteral("Das Bild wurde nach „%1“ exportiert.").arg(path));

  DeepParameters deep;
  deep.ImageWidth = 16;
  deep.ImageHeight = 12;
  deep.IterationLimit = 2048;
  deep.Region = {"-0.0000000000000000000000000000005", "0.0000000000000000000000000000005",
                 "0.999999999999999999999999999999625", "1.000000000000000000000000000000375"};
  const PaletteTables& palette = LookUpPalette(1, PaletteTables{});
  ExportRequest request;
  // The request carries the view twice: converted to ordinary parameters and, in `deep`, with the
  // bounds as full texts. Its format stays at the default, which has to be PNG for the bytes to
  // agree.
  request.view = ToRenderParameters(deep).parameters;
  request.deep = deep;
  request.colouring = ColouringFor(palette, 0, BgrColour{}, false);
  request.blend = SmoothPalette{palette.blue, palette.green, palette.red, 0};
  request.supersampling = 2;
  // The PNG names its view at the full precision of the boxes.
  Location location;
  location.ImageWidth = 16;
  location.ImageHeight = 12;
  location.IterationLimit = 2048;
  location.view = deep.Region;
  request.texts.push_back({std::string(kPngLocationKeyword), FormatLocation(location)});
  QTemporaryDir elsewhere;
  const QString expectedPath = elsewhere.filePath("tief.png");
  request.path = expectedPath.toStdString();
  QVERIFY(!ExportPicture(request).has_value());
  QCOMPARE(Bytes(path), Bytes(expectedPath));
  // No render ran in this test, so there is no Fraktal1.bmp beside the export.
  QCOMPARE(Entries(w.directory_.path()), (QStringList{"tief.png"}));
}

// While the reference orbit is computed no pixel is done: the bar is busy instead of standing at
// 0 %, and says why; then it shows the share of the pixels again.
void Export::aDeepExportShowsItsReferenceOrbitUnderWay() {
  Window w;
  const QStringList before = Entries(w.directory_.path());
  QWidget* progress = StartDeepExport(w, 400, 300, w.directory_.filePath("tief.png"));
  QVERIFY(progress != nullptr);
  auto* bar = In<QProgressBar>(progress, "prgExport");
  auto* time = In<QLabel>(progress, "lblRestzeit");
  // A QProgressBar whose minimum and maximum are both 0 shows a busy indicator instead of a
  // percentage.
  QTRY_COMPARE(bar->maximum(), 0);
  QCOMPARE(bar->minimum(), 0);
  QCOMPARE(time->text(), kReferenceText);
  QCOMPARE(Exports(w)->FinishedPixels(), 0);

  // The maximum returns to 100 when the orbit is finished. The long limit allows for slow builds.
  QTRY_VERIFY_WITH_TIMEOUT(bar->maximum() == 100, 300000);
  QVERIFY(time->text() != kReferenceText);
  QTRY_VERIFY_WITH_TIMEOUT(Exports(w)->FinishedPixels() > 0, 300000);
  // 400 × 300 pixels at 2 × 2 are 480000 sub-pixels, enough work for the export to be caught
  // running after its first pixels.
  QVERIFY(Exports(w)->Running());
  QTest::mouseClick(In<QPushButton>(progress, "cmdExportAbbrechen"), Qt::LeftButton);
  QTRY_VERIFY(!Exports(w)->Running());
  QTRY_VERIFY(Progress(w) == nullptr);
  QCOMPARE(Entries(w.directory_.path()), before);
  QVERIFY(w.messages.texts.isEmpty());
}

// "Abbrechen" stops the export within its reference orbit, and nothing of it is left.
void Export::abbrechenStopsADeepExportDuringItsReferenceOrbit() {
  Window w;
  const QStringList before = Entries(w.directory_.path());
  QWidget* progress = StartDeepExport(w, 16, 12, w.directory_.filePath("tief.png"));
  QVERIFY(progress != nullptr);
  // Waiting for the busy bar makes sure that the cancellation falls within the orbit and not
  // before it.
  QTRY_COMPARE(In<QProgressBar>(progress, "prgExport")->maximum(), 0);
  QTest::mouseClick(In<QPushButton>(progress, "cmdExportAbbrechen"), Qt::LeftButton);
  // Checked at once, without turning the event loop: the click itself must set the text, and after
  // a wait the progress window could already be gone.
  QCOMPARE(In<QLabel>(progress, "lblRestzeit")->text(), QStringLiteral("Wird abgebrochen …"));
  QTRY_VERIFY_WITH_TIMEOUT(!Exports(w)->Running(), 60000);
  QTRY_VERIFY(Progress(w) == nullptr);
  // Had the orbit run to its end and the picture begun, pixels would have been counted.
  QCOMPARE(Exports(w)->FinishedPixels(), 0);
  QCOMPARE(Entries(w.directory_.path()), before);
  QVERIFY(w.messages.texts.isEmpty());
}

void Export::theColourScaleOfTheSettingsColoursEverySubPixel() {
  Window w;
  w.Select("cbo_n", "256");
  SettingsDialog* settings = OpenSettings(w);
  QVERIFY(settings);
  // These entries correspond to the first fields of `scale` below: density 4, index 1 for the
  // square root, index 1 for shading by distance, and the tick for smooth colouring. The click on
  // Command1 carries them into the window's state.
  Control<QDoubleSpinBox>(settings, "txtFarbdichte")->setValue(4);
  Control<QComboBox>(settings, "cboVerlauf")->setCurrentIndex(1);
  Control<QComboBox>(settings, "cboSchattierung")->setCurrentIndex(1);
  ClickOn(settings, "chkWeich");
  ClickOn(settings, "Command1");
  const ColourScale scale{4, ColourTransfer::SquareRoot, true, Shading::Distance, false, false};
  QCOMPARE(w.state.Colouring, scale);

  const QString path = w.directory_.filePath("skala.png");
  QWidget* dialog = FillIn(w, 40, 30, 2, ExportFormat::Png, path);
  QVERIFY(dialog != nullptr);
  QTest::mouseClick(In<QPushButton>(dialog, "cmdExportieren"), Qt::LeftButton);
  QTRY_COMPARE(w.messages.texts.size(), 1);
  QCOMPARE(w.messages.texts.first(),
           QStringLiteral("Das Bild wurde nach „%1“ exportiert.").arg(path));

  const PaletteTables& palette = LookUpPalette(1, PaletteTables{});
  ExportRequest request;
  request.view = View(kStartView, 40, 30, 256);
  request.colouring = ColouringFor(palette, 0, BgrColour{}, false);
  // The scale is the last member given here. The other tests leave it out and so export with the
  // default scale.
  request.blend = SmoothPalette{palette.blue, palette.green, palette.red, 0, scale};
  request.supersampling = 2;
  request.format = ExportFormat::Png;
  // The PNG's location keeps the scale, so that the window opens it coloured as it was.
  Location location;
  location.ImageWidth = 40;
  location.ImageHeight = 30;
  location.IterationLimit = 256;
  location.view = DeepRegion{"-2", "1", "-1.5", "1.5"};
  location.Colouring = scale;
  request.texts.push_back({std::string(kPngLocationKeyword), FormatLocation(location)});
  QTemporaryDir elsewhere;
  request.path = elsewhere.filePath("skala.png").toStdString();
  QVERIFY(!ExportPicture(request).has_value());
  QCOMPARE(Bytes(path), Bytes(elsewhere.filePath("skala.png")));
  request.blend.scale = {};
  request.texts.clear();
  request.path = elsewhere.filePath("eigen.png").toStdString();
  QVERIFY(!ExportPicture(request).has_value());
  QVERIFY(Bytes(path) != Bytes(elsewhere.filePath("eigen.png")));
}

// A location file takes sides to 10000 pixels only, so a wider PNG carries no location that
// would not read.
void Export::aPngWiderThanALocationNamesNone() {
  Window w;
  w.Select("cbo_n", "64");
  const QString wide = w.directory_.filePath("breit.png");
  const QString widest = w.directory_.filePath("breiter.png");
  // The two widths lie on either side of the limit: 10000 still gets a location, 10001 does not. A
  // height of one pixel keeps both exports short.
  for (const auto& [path, width] : {std::pair{wide, 10000}, std::pair{widest, 10001}}) {
    // Messages from the first pass are still in the list, so the second one waits for one more
    // than it found.
    const qsizetype told = w.messages.texts.size();
    QWidget* dialog = FillIn(w, width, 1, 1, ExportFormat::Png, path);
    QVERIFY(dialog != nullptr);
    QTest::mouseClick(In<QPushButton>(dialog, "cmdExportieren"), Qt::LeftButton);
    QTRY_COMPARE(w.messages.texts.size(), told + 1);
    QCOMPARE(w.messages.texts.last(),
             QStringLiteral("Das Bild wurde nach „%1“ exportiert.").arg(path));
  }
  // Held in variables because ReadPngText is handed a pointer into these bytes.
  const QByteArray wideBytes = Bytes(wide);
  const QByteArray widestBytes = Bytes(widest);
  const auto text = [](const QByteArray& bytes) {
    return ReadPngText({reinterpret_cast<const unsigned char*>(bytes.data()),
                        static_cast<std::size_t>(bytes.size())},
                       kPngLocationKeyword);
  };
  QVERIFY(text(wideBytes).has_value());
  QVERIFY(text(wideBytes)->find("size = \"10000x1\"") != std::string::npos);
  QVERIFY(!text(widestBytes).has_value());
}

void Export::durchsuchenStartsInTheLastFolder() {
  Window w;
  QVERIFY(QDir(w.directory_.path()).mkdir("bilder"));
  const QString folder = w.directory_.filePath("bilder");
  w.form->ExportPicture();
  QWidget* dialog = Dialog(w);
  QVERIFY(dialog != nullptr);
  // The picture size of the window, a free name in the current directory.
  QCOMPARE(In<QSpinBox>(dialog, "spnBreite")->value(), 100);
  QCOMPARE(In<QSpinBox>(dialog, "spnHöhe")->value(), 100);
  QCOMPARE(In<QLineEdit>(dialog, "txtDatei")->text(),
           QDir(QDir::currentPath()).filePath("Fraktal-Export1.png"));

  QStringList suggestions;
  QString answer = folder + "/bild.bmp";
  // Stands in for the real file dialog, which would wait for a person. Both locals are captured by
  // reference: the suggestions can be read afterwards, and changing `answer` changes what the next
  // call returns.
  Exports(w)->SetFileChooser([&](QWidget*, const QString& suggestion, ExportFormat) {
    suggestions << suggestion;
    return answer;
  });
  QTest::mouseClick(In<QPushButton>(dialog, "cmdDurchsuchen"), Qt::LeftButton);
  QCOMPARE(In<QLineEdit>(dialog, "txtDatei")->text(), folder + "/bild.bmp");
  // The ending of the chosen file selects the format, and choosing a format in turn rewrites the
  // ending: bild.bmp becomes bild.png.
  QVERIFY(In<QRadioButton>(dialog, "optBMP")->isChecked());
  QTest::mouseClick(In<QRadioButton>(dialog, "optPNG"), Qt::LeftButton);
  QCOMPARE(In<QLineEdit>(dialog, "txtDatei")->text(), folder + "/bild.png");
  // The dialog is cancelled without an export, yet the folder chosen in it must be remembered.
  QTest::mouseClick(In<QPushButton>(dialog, "cmdAbbrechen"), Qt::LeftButton);
  QTRY_VERIFY(Dialog(w) == nullptr);

  // Opened again, the dialog proposes a name in the folder chosen last.
  w.form->ExportPicture();
  dialog = Dialog(w);
  QVERIFY(dialog != nullptr);
  QCOMPARE(In<QLineEdit>(dialog, "txtDatei")->text(), folder + "/Fraktal-Export1.png");
  answer.clear();  // the person closes the file dialog without a choice
  QTest::mouseClick(In<QPushButton>(dialog, "cmdDurchsuchen"), Qt::LeftButton);
  // Two clicks on cmdDurchsuchen, two suggestions. The empty answer of the second leaves the path
  // in the box unchanged.
  QCOMPARE(suggestions.size(), 2);
  QCOMPARE(suggestions.last(), folder + "/Fraktal-Export1.png");
  QCOMPARE(In<QLineEdit>(dialog, "txtDatei")->text(), folder + "/Fraktal-Export1.png");
  // Browsing and cancelling create no file; the folder made at the start is all there is.
  QVERIFY(Entries(w.directory_.path()) == QStringList{"bilder"});
}

// Supplies main with a QApplication, which the widgets need. The moc file is included below
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(Export)
#include "tst_export.moc"
