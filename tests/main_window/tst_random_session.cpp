// A long random session: thousands of mouse, keyboard and dialog events from a seeded generator
// on a real main window with its real settings dialog, and after each of them the checks that
// the program still answers, that its windows and state are whole and that every picture file
// on disk is complete. Every 250 events, and at the end, the last render must give the picture
// the engine and the writer give for the view.
//
// The generator is std::mt19937_64 with a fixed seed; MENGENSCHAU_SESSION_SEED and
// MENGENSCHAU_SESSION_EVENTS (events per locale) override the seed and the count. A failure
// prints the seed, the event number and the last events, so the run can be repeated; a crash, a
// sanitizer report or a hang prints the same through a signal handler, the sanitizer's death
// callback or a watchdog thread. The same seed gives the same draws; what varies from run to run
// is how far a render has got when the next event comes (and so the picture size that picks a
// pixel, or whether a box holds a number), the random c and the random palette, both seeded from
// the clock. MENGENSCHAU_SESSION_MESSAGES=1 lists the messages the session answered.

#include <unistd.h>
#include <QCheckBox>
#include <QClipboard>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QRadioButton>
#include <QScrollBar>
#include <QThread>
#include <QWheelEvent>
#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <map>
#include <random>
#include <thread>

#include "mengenschau/engine/render_parameters_reading.h"
#include "mengenschau/main_window/large_picture.h"
#include "mengenschau/main_window/qt_texts.h"
#include "mengenschau/platform/number_text.h"
#include "settings_test_support.h"

#if defined(__SANITIZE_ADDRESS__)
#define MENGENSCHAU_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define MENGENSCHAU_SANITIZED 1
#endif
#endif
#if defined(MENGENSCHAU_SANITIZED) && __has_include(<sanitizer/common_interface_defs.h>)
#include <sanitizer/common_interface_defs.h>
#define MENGENSCHAU_DEATH_CALLBACK 1
#endif

using namespace mengenschau;
using namespace mengenschau::testing;

namespace {

#ifdef MENGENSCHAU_SANITIZED
constexpr int kSlowdown = 4;
#else
constexpr int kSlowdown = 1;
#endif

constexpr std::uint64_t kDefaultSeed = 20240611;
constexpr int kDefaultEvents = 3000;  // per locale
// The event loop must turn within this, a render finish within the second; the watchdog ends
// a process whose test thread has not come back for the third.
constexpr int kTurnLimitMs = 10000 * kSlowdown;
constexpr int kRenderLimitMs = 60000 * kSlowdown;
constexpr int kWatchdogLimitMs = 90000 * kSlowdown;
// Every so many events the picture of the current view is checked as at the end.
constexpr int kCheckpointEvery = 250;
// Events kept for the report.
constexpr std::size_t kRemembered = 16;

const std::array<int, 9> kSizes{50, 100, 200, 300, 400, 500, 800, 1000, 1200};
const std::array<int, 8> kIterationCounts{64, 128, 256, 512, 1024, 2048, 4096, 8192};
constexpr int kLargestIterationCount = 8192;

bool IsListedSize(std::int64_t size) {
  return std::find(kSizes.begin(), kSizes.end(), size) != kSizes.end();
}

std::uint64_t EnvironmentNumber(const char* name, std::uint64_t fallback) {
  const QByteArray text = qgetenv(name);
  if (text.isEmpty()) {
    return fallback;
  }
  bool ok = false;
  const qulonglong value = text.trimmed().toULongLong(&ok, 0);
  if (!ok) {
    qFatal("%s=%s is not a number", name, text.constData());
  }
  return value;
}

// ---------------------------------------------------------------------------------------------
// What went on, for the report of a failure, a crash or a hang.

class SessionLog {
 public:
  static SessionLog& Instance() {
    static SessionLog log;
    return log;
  }

  void Begin(const QString& row, std::uint64_t seed, int events) {
    row_ = row;
    seed_ = seed;
    events_ = events;
    number_ = 0;
    lastNumber_ = -1;
    last_.clear();
    Publish();
  }
  // An event about to run; Record then replaces it with what it did.
  void Announce(int number, const QString& description) {
    number_ = number;
    last_.push_back(QStringLiteral("  #%1 %2 ...").arg(number).arg(description));
    lastNumber_ = number;
    while (last_.size() > kRemembered) {
      last_.pop_front();
    }
    Publish();
  }
  void Record(int number, const QString& description) {
    if (lastNumber_ == number && !last_.empty()) {
      last_.pop_back();
    }
    Announce(number, description);
    last_.back().chop(4);
    Publish();
  }
  QString Report(const QString& failure) const {
    return QStringLiteral("%1\n%2").arg(failure, Context());
  }
  // The report as it stood after the last event, for a signal handler: two buffers, so that the
  // one being read is never the one being written.
  const char* CrashText() const { return texts_[current_.load()].data(); }

 private:
  QString Context() const {
    QString text = QStringLiteral(
                       "Random session \"%1\", seed %2, at event %3 of %4. Repeat with\n"
                       "  MENGENSCHAU_SESSION_SEED=%2 MENGENSCHAU_SESSION_EVENTS=%4 "
                       "tst_random_session aLongRandomSession:%1\n"
                       "The last events:\n")
                       .arg(row_)
                       .arg(seed_)
                       .arg(number_)
                       .arg(events_);
    for (const QString& line : last_) {
      text += line + QLatin1Char('\n');
    }
    return text;
  }
  void Publish() {
    const int next = 1 - current_.load();
    const QByteArray text = Context().toUtf8();
    std::array<char, 8192>& buffer = texts_[next];
    const std::size_t length = std::min<std::size_t>(text.size(), buffer.size() - 1);
    std::memcpy(buffer.data(), text.constData(), length);
    buffer[length] = '\0';
    current_.store(next);
  }

  QString row_;
  std::uint64_t seed_ = 0;
  int events_ = 0;
  int number_ = 0;
  int lastNumber_ = -1;
  std::deque<QString> last_;
  std::array<std::array<char, 8192>, 2> texts_{};
  std::atomic<int> current_{0};
};

// Set once the report has been written, so that the abort after it does not write it again.
std::atomic<bool> crashReported{false};

void WriteCrashText(const char* headline) {
  if (crashReported.exchange(true)) {
    return;
  }
  const char* text = SessionLog::Instance().CrashText();
  [[maybe_unused]] ssize_t ignored = ::write(STDERR_FILENO, headline, std::strlen(headline));
  ignored = ::write(STDERR_FILENO, text, std::strlen(text));
}

std::array<struct sigaction, 32> previousActions{};
constexpr std::array<int, 5> kFatalSignals{SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};

void OnFatalSignal(int signal) {
  WriteCrashText("\n*** The random session died of a signal.\n");
  // On to the handler that was there before (Qt Test's, which may print a stack).
  sigaction(signal, &previousActions[static_cast<std::size_t>(signal)], nullptr);
  raise(signal);
}

#ifdef MENGENSCHAU_DEATH_CALLBACK
void OnSanitizerDeath() {
  WriteCrashText("\n*** The random session was stopped by a sanitizer.\n");
}
#endif

// The offscreen platform says for every message box that it cannot raise it or pass on its size
// hints; thousands of those would bury everything else.
QtMessageHandler previousMessageHandler = nullptr;
void QuietAboutThePlatform(QtMsgType type, const QMessageLogContext& context,
                           const QString& message) {
  if (type == QtWarningMsg && message.startsWith(QLatin1String("This plugin does not support"))) {
    return;
  }
  previousMessageHandler(type, context, message);
}

void InstallCrashReports() {
  static bool installed = false;
  if (installed) {
    return;
  }
  installed = true;
  previousMessageHandler = qInstallMessageHandler(QuietAboutThePlatform);
  for (int signal : kFatalSignals) {
    struct sigaction action {};
    action.sa_handler = OnFatalSignal;
    sigemptyset(&action.sa_mask);
    sigaction(signal, &action, &previousActions[static_cast<std::size_t>(signal)]);
  }
#ifdef MENGENSCHAU_DEATH_CALLBACK
  __sanitizer_set_death_callback(OnSanitizerDeath);
#endif
}

// Ends the process with the report when the test thread stops coming back: a handler that never
// returns, a message box that never goes away, a lock that is never freed.
class Watchdog {
 public:
  Watchdog() : thread_([this](std::stop_token stop) { Watch(stop); }) { Beat(); }
  void Beat() { last_.store(Now()); }

 private:
  static std::int64_t Now() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
  }
  void Watch(std::stop_token stop) {
    while (!stop.stop_requested()) {
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
      if (Now() - last_.load() > kWatchdogLimitMs) {
        char headline[160];
        std::snprintf(headline, sizeof headline,
                      "\n*** The random session hangs: the test thread has not come back for "
                      "%d s.\n",
                      kWatchdogLimitMs / 1000);
        WriteCrashText(headline);
        std::abort();
      }
    }
  }

  std::atomic<std::int64_t> last_{0};
  std::jthread thread_;
};

// ---------------------------------------------------------------------------------------------
// The picture files on disk.

std::uint32_t Little32(const QByteArray& bytes, int at) {
  std::uint32_t value = 0;
  for (int i = 3; i >= 0; --i) {
    value = (value << 8) | static_cast<std::uint8_t>(bytes.at(at + i));
  }
  return value;
}
std::uint16_t Little16(const QByteArray& bytes, int at) {
  return static_cast<std::uint16_t>(static_cast<std::uint8_t>(bytes.at(at)) |
                                    (static_cast<std::uint8_t>(bytes.at(at + 1)) << 8));
}

struct BitmapSize {
  int width = 0;
  int height = 0;
};

// Whether `bytes` are a whole bottom-up 24-bit BMP with zero padding; the failure otherwise.
std::optional<QString> CheckBitmap(const QByteArray& bytes, BitmapSize& size) {
  if (bytes.size() < 54) {
    return QStringLiteral("only %1 bytes").arg(bytes.size());
  }
  if (bytes.at(0) != 'B' || bytes.at(1) != 'M') {
    return QStringLiteral("no \"BM\" at its start");
  }
  const std::uint32_t fileSize = Little32(bytes, 2);
  const std::uint32_t offset = Little32(bytes, 10);
  const std::uint32_t infoSize = Little32(bytes, 14);
  const auto width = static_cast<std::int32_t>(Little32(bytes, 18));
  const auto height = static_cast<std::int32_t>(Little32(bytes, 22));
  const std::uint16_t planes = Little16(bytes, 26);
  const std::uint16_t bits = Little16(bytes, 28);
  const std::uint32_t compression = Little32(bytes, 30);
  const std::uint32_t imageSize = Little32(bytes, 34);
  if (Little32(bytes, 6) != 0 || offset != 54 || infoSize != 40 || planes != 1 || bits != 24 ||
      compression != 0) {
    return QStringLiteral("a header of offset %1, info size %2, %3 planes, %4 bits, compression %5")
        .arg(offset)
        .arg(infoSize)
        .arg(planes)
        .arg(bits)
        .arg(compression);
  }
  if (width <= 0 || height <= 0) {
    return QStringLiteral("a size of %1 x %2").arg(width).arg(height);
  }
  const std::int64_t rowBytes = (3 * static_cast<std::int64_t>(width) + 3) / 4 * 4;
  const std::int64_t pixelBytes = rowBytes * height;
  if (fileSize != bytes.size() || imageSize != pixelBytes || 54 + pixelBytes != bytes.size()) {
    return QStringLiteral("%1 bytes, its header saying %2 in all and %3 of pixels for %4 x %5")
        .arg(bytes.size())
        .arg(fileSize)
        .arg(imageSize)
        .arg(width)
        .arg(height);
  }
  for (std::int64_t row = 0; row < height; ++row) {
    for (std::int64_t pad = 3 * width; pad < rowBytes; ++pad) {
      if (bytes.at(static_cast<qsizetype>(54 + row * rowBytes + pad)) != 0) {
        return QStringLiteral("a padding byte that is not 0 in row %1").arg(row + 1);
      }
    }
  }
  size = {width, height};
  return std::nullopt;
}

QByteArray FileBytes(const QString& path, bool& exists) {
  QFile file(path);
  exists = file.open(QIODevice::ReadOnly);
  return exists ? file.readAll() : QByteArray();
}

QByteArray Bytes(const EncodedPicture& encoded) {
  return QByteArray(reinterpret_cast<const char*>(encoded.bytes.data()),
                    static_cast<qsizetype>(encoded.bytes.size()));
}

// ---------------------------------------------------------------------------------------------
// The event loop turning.

class Echo : public QObject {
 public:
  static QEvent::Type Type() {
    static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
    return type;
  }
  bool arrived = false;

 protected:
  void customEvent(QEvent* event) override {
    if (event->type() == Type()) {
      arrived = true;
    }
  }
};

// ---------------------------------------------------------------------------------------------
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

// ---------------------------------------------------------------------------------------------
// The session.

struct Sizes {
  int width = 0;
  int height = 0;
};

// What the test expects of the palette state, from what it did in the dialog.
struct PaletteModel {
  std::int32_t number = 1;
  std::int32_t offset = 0;
  BgrColour set;
  bool paintSet = false;
};

const char* const kPaletteOptions[] = {"optFlammen",  "OptZufall", "optGold",    "OptBunt",
                                       "optSW",       "OptZebra",  "OptRainbow", "OptEis",
                                       "OptRainbow2", "optRetro",  "OptOzean"};
const char* const kRegionBoxes[] = {"txt_rvon", "txt_rbis", "txt_ivon", "txt_ibis"};
const char* const kPreviewBoxes[] = {"txt_a_rvon", "txt_a_rbis", "txt_a_ivon", "txt_a_ibis"};
const char* const kFormulas[] = {"optFormel1", "OptFormel2", "optFormel3", "OptFormel4",
                                 "OptSmooth"};
const char* const kModes[] = {"optZoom", "OptZentrieren", "OptC"};
const char* const kBars[] = {"PalettenVersatz", "blau", "grün", "rot"};

// A named control, where it stands and whether it shows.
struct ControlPlace {
  QPointer<QWidget> widget;
  QString name;
  QString parent;
  QRect geometry;
  bool visible = false;
};

std::vector<ControlPlace> PlacesOf(const QWidget* window) {
  std::vector<ControlPlace> places;
  for (QWidget* child : window->findChildren<QWidget*>()) {
    const QString name = child->objectName();
    if (name.isEmpty() || name.startsWith(QLatin1String("qt_"))) {
      continue;
    }
    places.push_back(
        {child, name, child->parentWidget()->objectName(), child->geometry(), child->isVisible()});
  }
  return places;
}

class Session {
 public:
  Session(Window& w, std::uint64_t seed, bool german)
      : w_(w), random_(seed), german_(german), separator_(german ? "," : ".") {}

  // Runs `events` events; the failure with its report, or nothing.
  std::optional<QString> Run(int events);

  const std::map<QString, int>& counts() const { return counts_; }
  qint64 longestTurnMs() const { return longestTurnMs_; }
  int renders() const { return renders_; }
  int pictures() const { return pictures_; }
  int messages() const { return static_cast<int>(w_.messages.texts.size()); }

 private:
  // Drawing.
  int Below(int n) {
    return static_cast<int>(std::uniform_int_distribution<int>(0, n - 1)(random_));
  }
  int Between(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }
  bool Chance(double p) { return std::bernoulli_distribution(p)(random_); }
  double Uniform(double low, double high) {
    return std::uniform_real_distribution<double>(low, high)(random_);
  }
  template <class T, std::size_t N>
  const T& OneOf(const T (&items)[N]) {
    return items[Below(static_cast<int>(N))];
  }
  template <class T, std::size_t N>
  const T& OneOf(const std::array<T, N>& items) {
    return items[Below(static_cast<int>(N))];
  }
  int Weighted(std::initializer_list<int> weights) {
    std::discrete_distribution<int> pick(weights.begin(), weights.end());
    return pick(random_);
  }

  // The events.
  QString NextEvent();
  QString MoveOverPicture();
  QString MoveOverBareWindow();
  QString ClickPicture();
  QString ClickBesideThePicture();
  QString ChooseMode();
  QString Command();
  QString Escape();
  QString RenderTwice();
  QString TypeNumber();
  QString EditKeys();
  QString PasteText();
  QString ChooseSet();
  QString ChooseFormula();
  QString ChooseSize();
  QString ChooseIterations();
  QString ChooseZoomFactor();
  QString OpenDialog();
  QString DialogEvent();
  QString DialogAction();
  QString CloseDialog(bool ok);
  QString ClickPaletteOption(const char* name);
  QString KeysInDialog();
  QString KeysOnMainControl();
  QString MoveBar();
  QString ActivateWindow();
  QString CloseLargeWindow();
  QString Pause();
  QString WaitForTheRender();

  // Helpers of the events.
  NumberLocale Locale() const { return german_ ? NumberLocale::German() : NumberLocale::English(); }
  QPoint PicturePixel();
  QString NumberFor(const char* box);
  QString GoodNumber(double value);
  void TypeInto(QLineEdit* box, const QString& text, bool replace);
  void KeyText(QWidget* widget, const QString& text);
  void SendMove(QWidget* widget, QPoint position);
  QString KeepRendersQuick();
  Form2* Dialog() const;

  // The checks after each event.
  std::optional<QString> Check();
  std::optional<QString> CheckTurns();
  std::optional<QString> CheckNoMessageBoxLeft();
  std::optional<QString> CheckControls();
  std::optional<QString> CheckState();
  std::optional<QString> CheckGrids();
  std::optional<QString> CheckFiles();
  std::optional<QString> CheckIdle();
  std::optional<QString> CheckDialogLoaded(Form2* dialog);
  // Processes events until `done` or the time is up; whether it became true.
  bool Until(const std::function<bool()>& done, int limitMs);

  // The end: the last render and its picture.
  std::optional<QString> Finish();
  std::optional<QString> ExpectedPictureOfTheView(QByteArray& expected, BandGrid& grid);

  Window& w_;
  std::mt19937_64 random_;
  const bool german_;
  const QString separator_;
  Watchdog watchdog_;
  PaletteModel model_;
  std::map<QString, int> counts_;
  qint64 longestTurnMs_ = 0;
  int renders_ = 0;
  int pictures_ = 0;
  qint64 pictureKey_ = 0;
  int event_ = 0;

  std::vector<ControlPlace> mainPlaces_;
  std::vector<ControlPlace> dialogPlaces_;
  QPointer<Form2> loadedDialog_;
  // The grid last looked at, and the number of messages before it came.
  const std::int32_t* gridCells_ = nullptr;
  Sizes gridSize_;
  qsizetype messagesBeforeGrid_ = 0;
  qsizetype messagesAtLastCheck_ = 0;
  const double* colourCells_ = nullptr;
};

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

// ---------------------------------------------------------------------------------------------
// The checks.

bool Session::Until(const std::function<bool()>& done, int limitMs) {
  QElapsedTimer clock;
  clock.start();
  while (!done()) {
    if (clock.elapsed() >= limitMs) {
      return false;
    }
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    watchdog_.Beat();
    if (!done()) {
      QThread::usleep(200);
    }
  }
  return true;
}

std::optional<QString> Session::Check() {
  for (auto check :
       {&Session::CheckTurns, &Session::CheckNoMessageBoxLeft, &Session::CheckControls,
        &Session::CheckState, &Session::CheckGrids, &Session::CheckFiles, &Session::CheckIdle}) {
    if (auto failure = (this->*check)()) {
      return failure;
    }
  }
  messagesAtLastCheck_ = w_.messages.texts.size();
  const QImage& shown = w_.Bild()->Picture();
  if (shown.cacheKey() != pictureKey_) {
    pictureKey_ = shown.cacheKey();
    ++pictures_;
    // A picture of 800 pixels or more comes with the large window, which nothing can have closed
    // since: the events that close it let no picture arrive after them.
    LargePicture* large = w_.form->largePicture();
    if ((shown.width() >= 800 || shown.height() >= 800) && (!large || !large->isVisible())) {
      return QStringLiteral("a picture of %1 x %2 was shown without the large picture window")
          .arg(shown.width())
          .arg(shown.height());
    }
  }
  return std::nullopt;
}

std::optional<QString> Session::CheckTurns() {
  // A zero-time timer and a posted event must both come through the event loop.
  Echo echo;
  bool fired = false;
  QTimer::singleShot(0, &echo, [&fired] { fired = true; });
  QCoreApplication::postEvent(&echo, new QEvent(Echo::Type()));
  QElapsedTimer clock;
  clock.start();
  const bool turned = Until([&] { return fired && echo.arrived; }, kTurnLimitMs);
  longestTurnMs_ = std::max(longestTurnMs_, clock.elapsed());
  if (!turned) {
    return QStringLiteral("the event loop did not turn within %1 ms (timer %2, posted event %3)")
        .arg(kTurnLimitMs)
        .arg(fired ? "fired" : "not fired")
        .arg(echo.arrived ? "arrived" : "not arrived");
  }
  return std::nullopt;
}

std::optional<QString> Session::CheckNoMessageBoxLeft() {
  // Every message box runs its own loop until it is answered; one still showing out here was
  // shown without one, and nobody would answer it.
  auto visibleBox = [] {
    for (QWidget* top : QApplication::topLevelWidgets()) {
      if (qobject_cast<QMessageBox*>(top) && top->isVisible()) {
        return true;
      }
    }
    return false;
  };
  if (!Until([&] { return !visibleBox(); }, 2000)) {
    return QStringLiteral("a message box stays open");
  }
  return std::nullopt;
}

std::optional<QString> CompareControls(const std::vector<ControlPlace>& places,
                                       const QString& window) {
  for (const ControlPlace& place : places) {
    if (!place.widget) {
      return QStringLiteral("%1 of %2 has gone").arg(place.name, window);
    }
    if (place.widget->parentWidget()->objectName() != place.parent ||
        place.widget->geometry() != place.geometry) {
      return QStringLiteral("%1 of %2 moved from (%3, %4, %5 x %6) to (%7, %8, %9 x %10)")
          .arg(place.name, window)
          .arg(place.geometry.x())
          .arg(place.geometry.y())
          .arg(place.geometry.width())
          .arg(place.geometry.height())
          .arg(place.widget->geometry().x())
          .arg(place.widget->geometry().y())
          .arg(place.widget->geometry().width())
          .arg(place.widget->geometry().height());
    }
    if (place.name != "cmdMischen" && place.widget->isVisible() != place.visible) {
      return QStringLiteral("%1 of %2 is %3")
          .arg(place.name, window, place.visible ? "hidden" : "shown");
    }
  }
  return std::nullopt;
}

std::optional<QString> Session::CheckControls() {
  if (!w_.form->isVisible()) {
    return QStringLiteral("the main window has closed");
  }
  if (auto failure = CompareControls(mainPlaces_, QStringLiteral("the main window"))) {
    return failure;
  }
  for (const ControlPlace& place : mainPlaces_) {
    if (place.name != "cmd_undo" && !place.widget->isEnabled()) {
      return QStringLiteral("%1 is disabled").arg(place.name);
    }
  }
  Form2* dialog = Dialog();
  if (dialog == nullptr || !dialog->isVisible()) {
    return std::nullopt;
  }
  if (dialog != loadedDialog_) {
    // A new dialog: it must have loaded the state as it stands.
    loadedDialog_ = dialog;
    if (auto failure = CheckDialogLoaded(dialog)) {
      return failure;
    }
    // Every dialog has the controls of the first, at the same places.
    if (dialogPlaces_.empty()) {
      dialogPlaces_ = PlacesOf(dialog);
    } else {
      for (ControlPlace& place : dialogPlaces_) {
        place.widget = Control<QWidget>(dialog, place.name.toUtf8().constData());
      }
    }
  }
  if (auto failure = CompareControls(dialogPlaces_, QStringLiteral("the dialog"))) {
    return failure;
  }
  const QString chosen = QString::fromUtf8(kPaletteOptions[model_.number - 1]);
  if (!Control<QRadioButton>(dialog, kPaletteOptions[model_.number - 1])->isChecked()) {
    return QStringLiteral("palette %1 should be chosen in the dialog, but %2 is not checked")
        .arg(model_.number)
        .arg(chosen);
  }
  if (Control<QCheckBox>(dialog, "ChkMandelPalette")->isChecked() != model_.paintSet) {
    return QStringLiteral("the check box of the dialog does not show the palette for the set");
  }
  const bool random = Control<QRadioButton>(dialog, "OptZufall")->isChecked();
  if (Control<QPushButton>(dialog, "cmdMischen")->isVisible() != random) {
    return QStringLiteral("mischen is %1 while Zufall is %2")
        .arg(random ? "hidden" : "shown", random ? "chosen" : "not chosen");
  }
  const QString offsetText =
      QString::number(Bar(dialog, "PalettenVersatz")->value()) + QLatin1Char('%');
  if (Control<QLabel>(dialog, "lblPalettenVersatz")->text() != offsetText) {
    return QStringLiteral("the offset label reads %1 for %2")
        .arg(Control<QLabel>(dialog, "lblPalettenVersatz")->text(), offsetText);
  }
  return std::nullopt;
}

std::optional<QString> Session::CheckDialogLoaded(Form2* dialog) {
  const int checked = [&] {
    for (int number = 1; number <= 11; ++number) {
      if (Control<QRadioButton>(dialog, kPaletteOptions[number - 1])->isChecked()) {
        return number;
      }
    }
    return 0;
  }();
  const BgrColour bars{Bar(dialog, "blau")->value(), Bar(dialog, "grün")->value(),
                       Bar(dialog, "rot")->value()};
  if (checked != model_.number || bars != model_.set ||
      Bar(dialog, "PalettenVersatz")->value() != model_.offset ||
      Control<QCheckBox>(dialog, "ChkMandelPalette")->isChecked() != model_.paintSet) {
    return QStringLiteral(
               "the dialog opened with palette %1, colour %2/%3/%4, offset %5, check box %6; the "
               "state was palette %7, colour %8/%9/%10, offset %11, check box %12")
        .arg(checked)
        .arg(bars.blue)
        .arg(bars.green)
        .arg(bars.red)
        .arg(Bar(dialog, "PalettenVersatz")->value())
        .arg(Control<QCheckBox>(dialog, "ChkMandelPalette")->isChecked())
        .arg(model_.number)
        .arg(model_.set.blue)
        .arg(model_.set.green)
        .arg(model_.set.red)
        .arg(model_.offset)
        .arg(model_.paintSet);
  }
  return std::nullopt;
}

std::optional<QString> Session::CheckState() {
  const RenderState& s = w_.state;
  if (s.PaletteNumber != model_.number || s.PaintSetWithPalette != model_.paintSet ||
      s.PaletteOffset != model_.offset || s.SetColour != model_.set) {
    return QStringLiteral(
               "the state holds palette %1, offset %2, colour %3/%4/%5, palette for the set %6; "
               "the dialog was left at palette %7, offset %8, colour %9/%10/%11, %12")
        .arg(s.PaletteNumber)
        .arg(s.PaletteOffset)
        .arg(s.SetColour.blue)
        .arg(s.SetColour.green)
        .arg(s.SetColour.red)
        .arg(s.PaintSetWithPalette)
        .arg(model_.number)
        .arg(model_.offset)
        .arg(model_.set.blue)
        .arg(model_.set.green)
        .arg(model_.set.red)
        .arg(model_.paintSet);
  }
  if (!IsListedSize(s.ImageWidth) || !IsListedSize(s.ImageHeight)) {
    return QStringLiteral("the picture size is %1 x %2").arg(s.ImageWidth).arg(s.ImageHeight);
  }
  auto* progress = w_.Find<QProgressBar>("ProgressBar");
  if (progress->value() < progress->minimum() || progress->value() > progress->maximum()) {
    return QStringLiteral("the progress bar stands at %1 of %2..%3")
        .arg(progress->value())
        .arg(progress->minimum())
        .arg(progress->maximum());
  }
  return std::nullopt;
}

std::optional<QString> Session::CheckGrids() {
  const RenderState& s = w_.state;
  if (s.IterationGrid) {
    const BandGrid& grid = *s.IterationGrid;
    if (!IsListedSize(grid.width()) || !IsListedSize(grid.height())) {
      return QStringLiteral("IterationGrid is %1 x %2").arg(grid.width()).arg(grid.height());
    }
    const std::int32_t* cells = grid.column(1).data();
    if (cells != gridCells_ || gridSize_.width != grid.width() ||
        gridSize_.height != grid.height()) {
      gridCells_ = cells;
      gridSize_ = {grid.width(), grid.height()};
      messagesBeforeGrid_ = messagesAtLastCheck_;
      for (std::int32_t x = 1; x <= grid.width(); ++x) {
        for (const std::int32_t band : grid.column(x)) {
          if (band < 0 || band > kLargestIterationCount) {
            return QStringLiteral("IterationGrid holds band %1 in column %2").arg(band).arg(x);
          }
        }
      }
    }
  }
  if (s.ChannelGrids) {
    const ColourGrids& colours = *s.ChannelGrids;
    const Grid<double>& blue = colours.blue;
    if (!IsListedSize(blue.width()) || !IsListedSize(blue.height()) ||
        !colours.covers(blue.width(), blue.height())) {
      return QStringLiteral("ChannelGrids are %1 x %2, %3 x %4 and %5 x %6")
          .arg(blue.width())
          .arg(blue.height())
          .arg(colours.green.width())
          .arg(colours.green.height())
          .arg(colours.red.width())
          .arg(colours.red.height());
    }
    if (blue.column(1).data() != colourCells_) {
      colourCells_ = blue.column(1).data();
      for (const Grid<double>* channel : {&colours.blue, &colours.green, &colours.red}) {
        for (std::int32_t x = 1; x <= channel->width(); ++x) {
          for (const double value : channel->column(x)) {
            if (!(value >= 0 && value <= 255)) {
              return QStringLiteral("ChannelGrids hold %1 in column %2").arg(value).arg(x);
            }
          }
        }
      }
    }
  }
  return std::nullopt;
}

std::optional<QString> Session::CheckFiles() {
  // Right after the event, whatever the writer is doing: a file is there whole or not at all.
  bool exists = false;
  const QByteArray picture = FileBytes(w_.PicturePath(), exists);
  if (exists) {
    BitmapSize size;
    if (auto failure = CheckBitmap(picture, size)) {
      return QStringLiteral("Fraktal1.bmp is broken: ") + *failure;
    }
    if (!IsListedSize(size.width) || !IsListedSize(size.height)) {
      return QStringLiteral("Fraktal1.bmp is %1 x %2, a size nobody asked for")
          .arg(size.width)
          .arg(size.height);
    }
  }
  const QByteArray preview = FileBytes(PalettePath(w_), exists);
  if (exists) {
    BitmapSize size;
    if (auto failure = CheckBitmap(preview, size)) {
      return QStringLiteral("Palette.bmp is broken: ") + *failure;
    }
    if (size.width != 104 || size.height != 30) {
      return QStringLiteral("Palette.bmp is %1 x %2").arg(size.width).arg(size.height);
    }
    // Palette 2 is the palette the strip shows: entry b at bytes 54 + 3b.
    const PaletteTables& tables = w_.randomPalette.tables;
    if (w_.randomPalette.RandomPaletteReady) {
      for (std::size_t b = 0; b < 104; ++b) {
        const auto at = static_cast<qsizetype>(54 + 3 * b);
        if (tables.blue.size() != 104 ||
            static_cast<std::uint8_t>(preview.at(at)) != tables.blue[b] ||
            static_cast<std::uint8_t>(preview.at(at + 1)) != tables.green[b] ||
            static_cast<std::uint8_t>(preview.at(at + 2)) != tables.red[b]) {
          return QStringLiteral("Palette.bmp does not show the random palette at entry %1").arg(b);
        }
      }
    }
  }
  return std::nullopt;
}

std::optional<QString> Session::CheckIdle() {
  if (w_.form->RenderRunning()) {
    return std::nullopt;
  }
  // Nothing is being written: no temporary file is left, and the picture shown is the file.
  const QStringList left = QDir(w_.directory_.path())
                               .entryList(QStringList{".Fraktal1.bmp.*", ".Palette.bmp.*"},
                                          QDir::Files | QDir::Hidden | QDir::System);
  if (!left.isEmpty()) {
    return QStringLiteral("temporary files are left: ") + left.join(", ");
  }
  bool exists = false;
  const QByteArray picture = FileBytes(w_.PicturePath(), exists);
  const QImage& shown = w_.Bild()->Picture();
  if (!exists) {
    if (!shown.isNull()) {
      return QStringLiteral("the picture box shows a picture, but there is no file");
    }
    return std::nullopt;
  }
  BitmapSize size;
  CheckBitmap(picture, size);
  if (shown.size() != QSize(size.width, size.height)) {
    return QStringLiteral("the picture box shows %1 x %2, the file is %3 x %4")
        .arg(shown.width())
        .arg(shown.height())
        .arg(size.width)
        .arg(size.height);
  }
  if (shown != QImage::fromData(picture, "BMP")) {
    return QStringLiteral("the picture box does not show the file");
  }
  // The grid is the one the file was written from, unless its write failed.
  const RenderState& s = w_.state;
  bool writeFailed = false;
  for (qsizetype i = messagesBeforeGrid_; i < w_.messages.texts.size(); ++i) {
    writeFailed = writeFailed || w_.messages.texts.at(i).contains(QLatin1String("SchreibenDatei"));
  }
  if (s.IterationGrid && !writeFailed && !s.IterationGrid->covers(size.width, size.height)) {
    return QStringLiteral("IterationGrid is %1 x %2, its picture %3 x %4")
        .arg(s.IterationGrid->width())
        .arg(s.IterationGrid->height())
        .arg(size.width)
        .arg(size.height);
  }
  return std::nullopt;
}

// ---------------------------------------------------------------------------------------------
// The end.

std::optional<QString> Session::ExpectedPictureOfTheView(QByteArray& expected, BandGrid& grid) {
  auto combo = [this](const char* name) { return Utf8(w_.Find<QComboBox>(name)->currentText()); };
  auto text = [this](const char* name) { return Utf8(w_.Text(name)); };
  auto checked = [this](const char* name) { return w_.Find<QRadioButton>(name)->isChecked(); };
  ParameterTexts texts;
  texts.ImageHeight = combo("cboHöhe");
  texts.ImageWidth = combo("cboBreite");
  texts.IterationLimit = combo("cbo_n");
  texts.realMin = text("txt_rvon");
  texts.realMax = text("txt_rbis");
  texts.imagMin = text("txt_ivon");
  texts.imagMax = text("txt_ibis");
  texts.cReal = text("txt_cr");
  texts.cImag = text("txt_ci");
  texts.juliaSelected = checked("optJulia");
  texts.formulaSelected = {checked("optFormel1"), checked("OptFormel2"), checked("optFormel3"),
                           checked("OptFormel4")};
  texts.Exponent = text("txtPotenz");
  texts.smoothSelected = checked("OptSmooth");
  const ParameterReading reading =
      ReadRenderParameters(texts, german_ ? NumberLocale::German() : NumberLocale::English());
  if (reading.failure) {
    return Qs(DescribeRenderFailure(*reading.failure));
  }
  const RenderParameters& p = reading.parameters;
  const PaletteTables& palette = LookUpPalette(model_.number, w_.randomPalette.tables);
  const PictureColouring colouring{palette.blue,  palette.green, palette.red,
                                   model_.offset, model_.set,    model_.paintSet};
  if (p.SmoothColouring) {
    SmoothRender render =
        RenderSmooth(p, SmoothPalette{palette.blue, palette.green, palette.red, model_.offset});
    if (render.failure) {
      return Qs(DescribeRenderFailure(*render.failure));
    }
    expected = Bytes(EncodePicture(render.grid, &render.channels, colouring));
    grid = std::move(render.grid);
  } else {
    PlainRender render = RenderPlain(p);
    if (render.failure) {
      return Qs(DescribeRenderFailure(*render.failure));
    }
    expected = Bytes(EncodePicture(render.grid, nullptr, colouring));
    grid = std::move(render.grid);
  }
  return std::nullopt;
}

std::optional<QString> Session::Finish() {
  const int at = event_;
  auto record = [this, at](const QString& text) {
    SessionLog::Instance().Record(++event_, QStringLiteral("(after #%1) ").arg(at) + text);
  };
  if (Form2* dialog = Dialog(); dialog && dialog->isVisible()) {
    record(QStringLiteral("the end: close the dialog"));
    model_.offset = Bar(dialog, "PalettenVersatz")->value();
    model_.set = {Bar(dialog, "blau")->value(), Bar(dialog, "grün")->value(),
                  Bar(dialog, "rot")->value()};
    dialog->close();
  }
  record(QStringLiteral("the end: wait for the last render"));
  if (!Until([this] { return !w_.form->RenderRunning(); }, kRenderLimitMs)) {
    return QStringLiteral("the last render did not finish within %1 ms").arg(kRenderLimitMs);
  }
  if (auto failure = Check()) {
    return failure;
  }
  QByteArray expected;
  BandGrid grid;
  if (const auto unrenderable = ExpectedPictureOfTheView(expected, grid)) {
    // The view does not render: the window must say so and keep its picture; then the start
    // region with readable texts.
    record(QStringLiteral("the end: the view does not render (%1); Berechnen").arg(*unrenderable));
    const QByteArray before = w_.PictureBytes();
    const qsizetype told = w_.messages.texts.size();
    w_.Click("cmd_berechnen");
    if (!Until([&] { return w_.messages.texts.size() > told && !w_.form->RenderRunning(); },
               kRenderLimitMs)) {
      return QStringLiteral("a view that does not render (%1) was not told").arg(*unrenderable);
    }
    if (w_.PictureBytes() != before) {
      return QStringLiteral("a view that does not render (%1) changed the picture file")
          .arg(*unrenderable);
    }
    record(QStringLiteral("the end: type the start view"));
    const QString two = QStringLiteral("2");
    w_.Type("txt_cr", "0");
    w_.Type("txt_ci", "0");
    w_.Type("txtPotenz", two);
    w_.Type("txt_rvon", "-2");
    w_.Type("txt_rbis", "1");
    w_.Type("txt_ivon", "-1" + separator_ + "5");
    w_.Type("txt_ibis", "1" + separator_ + "5");
    if (auto failure = ExpectedPictureOfTheView(expected, grid)) {
      return QStringLiteral("the start view does not render: ") + *failure;
    }
  }
  record(QStringLiteral("the end: Berechnen and wait"));
  const qsizetype told = w_.messages.texts.size();
  w_.Click("cmd_berechnen");
  if (!Until([this] { return !w_.form->RenderRunning(); }, kRenderLimitMs)) {
    return QStringLiteral("the final render did not finish within %1 ms").arg(kRenderLimitMs);
  }
  if (auto failure = Check()) {
    return failure;
  }
  for (qsizetype i = told; i < w_.messages.texts.size(); ++i) {
    // Only a region of zero width may be told: its picture is written all the same.
    if (w_.messages.texts.at(i) !=
        Qs(DescribeRenderFailure({RenderFailureKind::ZeroWidth, {}, {}}))) {
      return QStringLiteral("the final render told \"%1\"").arg(w_.messages.texts.at(i));
    }
  }
  const QByteArray file = w_.PictureBytes();
  if (file != expected) {
    BitmapSize fileSize;
    BitmapSize expectedSize;
    CheckBitmap(file, fileSize);
    CheckBitmap(expected, expectedSize);
    qsizetype first = 0;
    while (first < std::min(file.size(), expected.size()) && file.at(first) == expected.at(first)) {
      ++first;
    }
    return QStringLiteral(
               "the final picture (%1 x %2, %3 bytes) is not what the engine and the writer "
               "give (%4 x %5, %6 bytes); they differ first at byte %7")
        .arg(fileSize.width)
        .arg(fileSize.height)
        .arg(file.size())
        .arg(expectedSize.width)
        .arg(expectedSize.height)
        .arg(expected.size())
        .arg(first);
  }
  if (!w_.state.IterationGrid || !(*w_.state.IterationGrid == grid)) {
    return QStringLiteral("IterationGrid is not the engine's grid of the final view");
  }
  if (w_.Bild()->Picture() != QImage::fromData(file, "BMP")) {
    return QStringLiteral("the picture box does not show the final picture");
  }
  LargePicture* large = w_.form->largePicture();
  if ((grid.width() >= 800 || grid.height() >= 800) &&
      (!large || !large->isVisible() || large->Picture() != QImage::fromData(file, "BMP"))) {
    return QStringLiteral("the large picture window does not show the final picture");
  }
  return std::nullopt;
}

}  // namespace

class RandomSession : public QObject {
  Q_OBJECT

 private slots:
  void aLongRandomSession_data();
  void aLongRandomSession();
};

void RandomSession::aLongRandomSession_data() {
  QTest::addColumn<bool>("german");
  QTest::addRow("German") << true;
  QTest::addRow("English") << false;
}

void RandomSession::aLongRandomSession() {
  QFETCH(bool, german);
  InstallCrashReports();
  const std::uint64_t seed = EnvironmentNumber("MENGENSCHAU_SESSION_SEED", kDefaultSeed);
  const int events =
      static_cast<int>(EnvironmentNumber("MENGENSCHAU_SESSION_EVENTS", kDefaultEvents));
  const QString row = QString::fromUtf8(QTest::currentDataTag());
  SessionLog::Instance().Begin(row, seed, events);
  QElapsedTimer clock;
  clock.start();
  Window w(german ? NumberLocale::German() : NumberLocale::English());
  // Each locale draws its own events from the seed.
  Session session(w, seed ^ (german ? 0 : 0x9e3779b97f4a7c15ull), german);
  const std::optional<QString> failure = session.Run(events);
  QString counts;
  for (const auto& [kind, count] : session.counts()) {
    counts += QStringLiteral(" %1 %2,").arg(kind).arg(count);
  }
  counts.chop(1);
  qInfo(
      "%s: seed %llu, %d events in %.1f s, %d renders waited for, %d pictures shown, %d "
      "messages answered, the longest turn of the event loop %lld ms;%s",
      qPrintable(row), static_cast<unsigned long long>(seed), events, clock.elapsed() / 1000.0,
      session.renders(), session.pictures(), session.messages(), session.longestTurnMs(),
      qPrintable(counts));
  if (qEnvironmentVariableIsSet("MENGENSCHAU_SESSION_MESSAGES")) {
    std::map<QString, int> told;
    for (const QString& text : w.messages.texts) {
      ++told[text.left(60)];
    }
    for (const auto& [text, count] : told) {
      qInfo("%5d × %s", count, qPrintable(text));
    }
  }
  if (failure) {
    QFAIL(qPrintable(*failure));
  }
}

QTEST_MAIN(RandomSession)
#include "tst_random_session.moc"
