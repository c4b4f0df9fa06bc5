// SPDX-License-Identifier: GPL-3.0-or-later
#include "movie_render.h"

#include <sys/stat.h>

#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "frame_pattern.h"
#include "frames_in_flight.h"
#include "mengenschau/location_file/location_writing.h"
#include "mengenschau/location_file/movie_file.h"
#include "mengenschau/location_file/movie_frames.h"
#include "mengenschau/platform/file_writing.h"
#include "mengenschau/platform/number_text.h"
#include "movie_references.h"
#include "picture_output.h"
#include "progress_line.h"
#include "tool_messages.h"
#include "video_assembly.h"

namespace mengenschau {
namespace {

int Refuse(const std::string& option, const std::string& message) {
  Say(std::string(kToolName) + ": " + option + ": " + message);
  return kBadArgument;
}

struct FrameRange {
  std::int64_t first = 0;
  std::int64_t last = 0;
};

// "A-B" or "A" within the movie's frames.
std::optional<FrameRange> ReadFrameRange(const std::string& text, std::int64_t frameCount) {
  if (text.empty()) {
    return FrameRange{0, frameCount - 1};
  }
  const std::size_t dash = text.find('-');
  const auto first = ParseInteger(text.substr(0, dash));
  const auto last = dash == std::string::npos ? first : ParseInteger(text.substr(dash + 1));
  if (!first || !last || *first < 0 || *first > *last || *last >= frameCount) {
    return std::nullopt;
  }
  return FrameRange{*first, *last};
}

// Written files are only ever there whole: each is renamed into place complete.
bool IsOnDisk(const std::string& path) {
  struct stat status {};
  return ::stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode) && status.st_size > 0;
}

// Two: the second frame's pixels fill what the first leaves idle; more would only hold more
// frames' memory.
constexpr std::size_t kFramesInFlight = 2;

std::string FrameText(std::int64_t frame, const std::string& name) {
  return "Bild " + std::to_string(frame) + " („" + name + "“): ";
}

}  // namespace

int RenderMovie(const RenderToolOptions& options) {
  std::variant<Movie, std::string> read = ReadMovieFile(*options.movie);
  if (const auto* message = std::get_if<std::string>(&read)) {
    return Refuse("--movie", *message);
  }
  const Movie& movie = std::get<Movie>(read);
  const std::optional<FrameRange> range = ReadFrameRange(options.frames, movie.frameCount);
  if (!range) {
    return Refuse("--frames", "erwartet A-B oder A mit 0 ≤ A ≤ B ≤ " +
                                  std::to_string(movie.frameCount - 1) + ", erhalten „" +
                                  options.frames + "“");
  }
  if (!options.output && !options.frameCount) {
    return Refuse("--output",
                  "erwartet mit --movie ein Muster für die Bilder, etwa "
                  "--output=bilder/bild-%05d.png");
  }
  std::variant<FramePattern, std::string> frames =
      ReadFramePattern(options.output ? options.output->string() : "%d");
  if (const auto* message = std::get_if<std::string>(&frames)) {
    return Refuse("--output", *message);
  }
  const FramePattern& pattern = std::get<FramePattern>(frames);
  std::optional<FramePattern> locations;
  if (options.saveLocation) {
    std::variant<FramePattern, std::string> read = ReadFramePattern(options.saveLocation->string());
    if (const auto* message = std::get_if<std::string>(&read)) {
      return Refuse("--save-location", *message);
    }
    locations = std::get<FramePattern>(read);
  }
  if (options.video && !IsVideoName(*options.video)) {
    return Refuse("--video", "erwartet einen Namen auf .mp4 oder .webm, erhalten „" +
                                 options.video->string() + "“");
  }
  // Said after the checks, so that a script learns of a bad pattern before it sends any work.
  if (options.frameCount) {
    const std::string count = std::to_string(movie.frameCount) + "\n";
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(count.data());
    if (const auto failure = ReplacingFile::StandardOutput().Commit({bytes, count.size()})) {
      return Fail(failure->description);
    }
    return kWritten;
  }

  // Every frame's options first, so that frames of one centre can share their orbit.
  std::vector<std::int64_t> numbers;
  std::vector<RenderToolOptions> frameOptions;
  for (std::int64_t frame = range->first; frame <= range->last; ++frame) {
    const Location location = FrameLocation(movie, frame);
    const std::string name = FrameName(pattern, frame);
    if (locations) {
      if (const auto failure = WriteLocationFile(FrameName(*locations, frame), location)) {
        return Fail(FrameText(frame, name) + failure->description);
      }
    }
    if (IsOnDisk(name)) {
      continue;
    }
    std::variant<RenderToolOptions, std::string> made =
        OptionsOfLocation(location, movie.supersample);
    if (const auto* message = std::get_if<std::string>(&made)) {
      return Fail(FrameText(frame, name) + *message);
    }
    RenderToolOptions& madeOptions = std::get<RenderToolOptions>(made);
    madeOptions.threads = options.threads;
    // Frames in flight side by side would garble each other's progress lines; one at a time
    // shows its own.
    madeOptions.quiet = options.quiet || options.threads != 1;
    madeOptions.output = name;
    // The pattern's ending, as the options read it, is every frame's.
    madeOptions.format = options.format;
    madeOptions.standardOutput = false;
    numbers.push_back(frame);
    frameOptions.push_back(std::move(madeOptions));
  }
  MovieReferences references(frameOptions);
  // A frame and the next one's pixels overlap; one thread asked for is one frame at a time.
  FramesInFlight inFlight(options.threads == 1 ? 1 : kFramesInFlight);
  for (std::size_t k = 0; k < frameOptions.size(); ++k) {
    RenderToolOptions& frame = frameOptions[k];
    // On this thread, once there is room for the frame and while the one before it may still
    // render: the shared orbit is computed once. Frames side by side are quiet, and one at a
    // time has ended, so the orbit's line is the only one on the terminal.
    if (!inFlight.AwaitRoom()) {
      break;
    }
    if (!options.quiet) {
      Say("Bild " + std::to_string(numbers[k]) + " von " + std::to_string(movie.frameCount - 1) +
          ": " + frame.output->string());
    }
    DeepOptions deep;
    {
      const ProgressLine orbit(0, {1.0}, !options.quiet, true);
      deep.sharedReference = references.For(frame);
    }
    if (!inFlight.Start(numbers[k],
                        [&frame, deep] { return WritePicture(frame, *frame.output, deep); })) {
      break;
    }
  }
  if (const std::optional<std::int64_t> failed = inFlight.Finish()) {
    return Fail(FrameText(*failed, FrameName(pattern, *failed)) +
                "nicht geschrieben; die Bilder davor sind fertig.");
  }

  if (options.video) {
    for (std::int64_t frame = 0; frame < movie.frameCount; ++frame) {
      if (!IsOnDisk(FrameName(pattern, frame))) {
        return Fail("Bild " + std::to_string(frame) + " („" + FrameName(pattern, frame) +
                    "“) fehlt noch; das Video braucht alle " + std::to_string(movie.frameCount) +
                    " Bilder");
      }
    }
    if (const auto failure =
            AssembleVideo(pattern, movie.frameCount, movie.frameRate, *options.video)) {
      return Fail(*failure);
    }
  }
  return kWritten;
}

}  // namespace mengenschau
