#include "mengenschau/main_window/ui_hand_off.h"

#include <utility>

namespace mengenschau {

UiHandOff::UiHandOff(QObject* parent) : QObject(parent) {}

void UiHandOff::Post(std::function<void()> task) {
  bool wake = false;
  {
    const std::lock_guard lock(mutex_);
    wake = tasks_.empty();  // otherwise a run is already due that takes this one too
    tasks_.push_back(std::move(task));
  }
  if (wake) {
    // By name, so that no functor built on this thread is read on the UI thread.
    QMetaObject::invokeMethod(this, "RunWaitingTasks", Qt::QueuedConnection);
  }
}

void UiHandOff::RunWaitingTasks() {
  // One at a time: a task may open a modal message box, and the tasks after it must still run
  // in their order, after it.
  while (true) {
    std::function<void()> task;
    {
      const std::lock_guard lock(mutex_);
      if (tasks_.empty()) {
        return;
      }
      task = std::move(tasks_.front());
      tasks_.pop_front();
    }
    task();
  }
}

}  // namespace mengenschau
