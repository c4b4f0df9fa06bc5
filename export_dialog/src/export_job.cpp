// SPDX-License-Identifier: GPL-3.0-or-later
#include "export_job.h"

#include <utility>

namespace mengenschau {
namespace {

ExportRequest Watched(ExportRequest request, std::atomic<bool>& reference) {
  request.computingReference = &reference;
  return request;
}

}  // namespace

ExportJob::ExportJob(ExportRequest request, std::shared_ptr<const PaletteTables> palette,
                     UiHandOff& handOff, Done done)
    : request_(Watched(std::move(request), reference_)),
      palette_(std::move(palette)),
      total_(ExportPixelCount(request_)),
      thread_([this, &handOff, done = std::move(done)](std::stop_token stop) {
        RenderControl control;
        control.stop = std::move(stop);
        control.finishedPixels = &pixels_;
        std::optional<ExportFailure> failure = ExportPicture(request_, control);
        handOff.Post([done, failure = std::move(failure)] { done(failure); });
      }) {}

ExportJob::~ExportJob() {
  thread_.request_stop();
  // The jthread joins as it goes.
}

}  // namespace mengenschau
