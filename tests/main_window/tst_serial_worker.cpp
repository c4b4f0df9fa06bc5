// The background worker that writes and loads pictures: order, hand-back, and going away.

#include <QtTest>
#include <atomic>
#include <memory>
#include <thread>

#include "mengenschau/main_window/serial_worker.h"

using namespace mengenschau;

class SerialWorkerTest : public QObject {
  Q_OBJECT

 private slots:
  void runsTasksInOrderAndHandsResultsBackOnTheUiThread();
  void dropsWaitingTasksWhenItGoes();
};

void SerialWorkerTest::runsTasksInOrderAndHandsResultsBackOnTheUiThread() {
  SerialWorker worker;
  std::atomic<int> running{0};
  std::atomic<bool> overlapped{false};
  QList<int> results;
  const auto uiThread = std::this_thread::get_id();
  bool allOnUiThread = true;
  for (int i = 0; i < 50; ++i) {
    worker.Post(
        [i, &running, &overlapped, uiThread] {
          overlapped =
              overlapped || running.fetch_add(1) != 0 || std::this_thread::get_id() == uiThread;
          std::this_thread::yield();
          running.fetch_sub(1);
          return i;
        },
        [&](int result) {
          allOnUiThread = allOnUiThread && std::this_thread::get_id() == uiThread;
          results << result;
        });
  }
  QCOMPARE(worker.pending(), 50);
  QTRY_COMPARE(results.size(), 50);
  for (int i = 0; i < 50; ++i) {
    QCOMPARE(results.at(i), i);
  }
  QVERIFY(!overlapped);
  QVERIFY(allOnUiThread);
  QCOMPARE(worker.pending(), 0);
}

void SerialWorkerTest::dropsWaitingTasksWhenItGoes() {
  auto ran = std::make_shared<std::atomic<int>>(0);
  std::atomic<bool> started{false};
  int handedBack = 0;
  int handedBackBeforeItWent = 0;
  {
    SerialWorker worker;
    worker.Post(
        [&started, ran] {
          started = true;
          ++*ran;
          return 0;
        },
        [&](int) { ++handedBack; });
    QTRY_VERIFY(started);
    for (int i = 0; i < 20; ++i) {
      worker.Post([ran] { return ++*ran; }, [&](int) { ++handedBack; });
    }
    handedBackBeforeItWent = handedBack;
  }
  QCoreApplication::processEvents();
  // Nothing arrives once the worker has gone, whatever was still under way or waiting.
  QVERIFY(*ran >= 1);
  QVERIFY(*ran <= 21);
  QCOMPARE(handedBack, handedBackBeforeItWent);
}

QTEST_GUILESS_MAIN(SerialWorkerTest)
#include "tst_serial_worker.moc"
