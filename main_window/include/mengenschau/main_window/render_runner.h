#pragma once

#include <QObject>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

#include "mengenschau/engine/render_parameters.h"
#include "mengenschau/engine/render_pass.h"

namespace mengenschau {

using RenderFunction = std::function<PlainRender(const RenderParameters&, const RenderControl&)>;

// Runs one render at a time off the UI thread. A new request cancels the running one, and a
// result arrives (on the UI thread) only when its request is still the latest: the latest wins.
// All public members are called on the UI thread.
class RenderRunner : public QObject {
  Q_OBJECT

 public:
  using Done = std::function<void(PlainRender)>;

  explicit RenderRunner(RenderFunction render, QObject* parent = nullptr);
  ~RenderRunner() override;

  void Start(const RenderParameters& parameters, Done done);
  // Stops the running render; its result never arrives.
  void Cancel();
  bool Running() const { return current_ != nullptr; }
  // Pixels finished by the running render, 0 when none runs.
  std::int64_t FinishedPixels() const;

 private:
  struct Job {
    std::uint64_t generation = 0;
    Done done;                            // UI thread only
    std::atomic<std::int64_t> pixels{0};  // raised by the workers, read by the UI thread
    std::atomic<bool> finished{false};    // set by the job's thread as its last act on the job
    std::jthread thread;
  };

  void Arrive(std::uint64_t generation, std::shared_ptr<PlainRender> result);
  void ForgetFinishedJobs();

  RenderFunction render_;
  std::uint64_t generation_ = 0;  // UI thread only
  Job* current_ = nullptr;        // UI thread only; one of jobs_
  // Cancelled jobs stay here until their threads end, so no thread outlives its job.
  std::vector<std::unique_ptr<Job>> jobs_;  // UI thread only
};

}  // namespace mengenschau
