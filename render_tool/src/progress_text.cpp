// SPDX-License-Identifier: GPL-3.0-or-later
#include "progress_text.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "mengenschau/render_tool/render_options.h"

namespace mengenschau {
namespace {

std::string TimeText(double seconds) {
  const long whole = static_cast<long>(seconds + 0.5);
  if (whole < 60) {
    return std::to_string(whole) + " s";
  }
  if (whole < 3600) {
    return std::to_string(whole / 60) + " min " + std::to_string(whole % 60) + " s";
  }
  return std::to_string(whole / 3600) + " h " + std::to_string(whole / 60 % 60) + " min";
}

}  // namespace

ProgressText::ProgressText(std::int64_t pixelsPerPass, std::vector<double> passShares,
                           bool referenceFirst)
    : pixelsPerPass_(pixelsPerPass > 0 ? pixelsPerPass : 1),
      shares_(std::move(passShares)),
      awaitingReference_(referenceFirst) {
  if (shares_.empty()) {
    shares_.push_back(1.0);
  }
}

std::string ProgressText::Line(double seconds, std::int64_t finished, bool computingReference) {
  awaitingReference_ = awaitingReference_ && finished == 0;
  if (computingReference || awaitingReference_) {
    // As the export dialog says it; no share and no time left until the pixels have begun.
    return std::string(kToolName) + ": Referenzbahn wird berechnet …";
  }
  if (finished < last_ && pass_ + 1 < shares_.size()) {
    before_ += shares_[pass_++];  // the next pass has begun
  }
  last_ = finished;
  const double done = std::min(1.0, before_ + shares_[pass_] * static_cast<double>(finished) /
                                                  static_cast<double>(pixelsPerPass_));
  std::string line = std::string(kToolName) + ": " +
                     std::to_string(static_cast<int>(done * 100.0)) + " % berechnet";
  left_.Add(seconds, done);
  if (const std::optional<double> left = left_.Seconds()) {
    line += ", noch etwa " + TimeText(*left);
  }
  return line;
}

}  // namespace mengenschau
