// SPDX-License-Identifier: GPL-3.0-or-later
// The progress line's text on renders made up of columns that threads finish, read four times a
// second as the tool reads it: the time is the test's own, so the judgement does not depend on
// the machine.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <optional>
#include <ostream>
#include <queue>
#include <string>
#include <vector>

#include "progress_text.h"

namespace mengenschau {
namespace {

constexpr double kPoll = 0.25;

struct Column {
  double finished;  // seconds since the render began
  int pass;
  std::int64_t pixels;  // of the pass, finished once this column is
};

// `passes` passes over `columns` columns of `height` pixels; `threads` threads take the next
// column when free, and a pass begins when the last column of the one before is finished. The
// first pass begins at `start` (a deep view's reference orbit before it).
std::vector<Column> Render(int passes, int columns, int height, int threads, double start,
                           const std::function<double(int, int)>& cost) {
  std::vector<Column> done;
  double begin = start;
  for (int pass = 0; pass < passes; ++pass) {
    std::priority_queue<double, std::vector<double>, std::greater<>> free;
    for (int t = 0; t < threads; ++t) {
      free.push(begin);
    }
    std::vector<double> ends;
    for (int k = 0; k < columns; ++k) {
      const double at = free.top() + cost(pass, k);
      free.pop();
      free.push(at);
      ends.push_back(at);
    }
    std::sort(ends.begin(), ends.end());
    for (std::size_t k = 0; k < ends.size(); ++k) {
      done.push_back({ends[k], pass, static_cast<std::int64_t>(k + 1) * height});
    }
    begin = ends.back();
  }
  return done;
}

double Jittered(int k, double mean, double spread) {
  std::uint32_t x = static_cast<std::uint32_t>(k) * 2654435761u;
  x ^= x >> 13;
  return mean * (1.0 - spread + 2.0 * spread * static_cast<double>(x % 1000) / 1000.0);
}

struct Shown {
  double seconds;
  int percent;
  std::optional<int> left;
  double actuallyLeft;
};

// What the line says at every poll until the render ends.
std::vector<Shown> Poll(const std::vector<Column>& render, const std::vector<double>& shares,
                        std::int64_t perPass) {
  ProgressText text(perPass, shares);
  std::vector<Shown> shown;
  const double end = render.back().finished;
  std::size_t next = 0;
  std::int64_t finished = 0;
  for (double t = kPoll; t < end; t += kPoll) {
    while (next < render.size() && render[next].finished <= t) {
      finished = render[next++].pixels;
    }
    // A new pass that has finished no column yet has set the count back to 0.
    if (next < render.size() && next > 0 && render[next].pass != render[next - 1].pass) {
      finished = 0;
    }
    const std::string line = text.Line(t, finished);
    int percent = -1;
    int left = 0;
    const int read = std::sscanf(
        line.c_str(), "mengenschau-render: %d %% berechnet, noch etwa %d s", &percent, &left);
    EXPECT_GE(read, 1) << line;
    shown.push_back({t, percent, read == 2 ? std::optional(left) : std::nullopt, end - t});
  }
  return shown;
}

struct Case {
  const char* name;
  int passes;
  int columns;
  int threads;
  double start;
  double spread;
};

class UniformRenderTest : public testing::TestWithParam<Case> {};

TEST_P(UniformRenderTest, TheTimeLeftFallsSteadilyAndIsCloseAfterATenth) {
  const Case& c = GetParam();
  const int kColumns = c.columns;
  constexpr int kHeight = 200;
  // 26 s of work in all, in passes of equal cost.
  const double columnCost = 26.0 * c.threads / (kColumns * c.passes);
  const std::vector<Shown> shown = Poll(
      Render(c.passes, kColumns, kHeight, c.threads, c.start,
             [&](int pass, int k) { return Jittered(k + pass * kColumns, columnCost, c.spread); }),
      std::vector<double>(static_cast<std::size_t>(c.passes), 1.0 / c.passes),
      static_cast<std::int64_t>(kColumns) * kHeight);
  int percentBefore = 0;
  std::optional<int> before;
  int checked = 0;
  for (const Shown& s : shown) {
    EXPECT_GE(s.percent, percentBefore) << "at " << s.seconds << " s";
    percentBefore = s.percent;
    if (!s.left) {
      EXPECT_FALSE(before) << "the estimate went away at " << s.seconds << " s";
      continue;
    }
    if (before) {
      EXPECT_LE(*s.left, *before) << "rose at " << s.seconds << " s, " << s.percent << " %";
    }
    before = s.left;
    if (s.percent >= 10) {
      // Whole seconds are shown, so one more may be rounding.
      EXPECT_NEAR(*s.left, s.actuallyLeft, std::max(0.3 * s.actuallyLeft, 1.0))
          << "at " << s.seconds << " s, " << s.percent << " %";
      ++checked;
    }
  }
  EXPECT_GT(checked, 50);
}

INSTANTIATE_TEST_SUITE_P(Renders, UniformRenderTest,
                         testing::Values(Case{"FourThreads", 1, 300, 4, 0.0, 0.15},
                                         Case{"SixteenThreads", 1, 1200, 16, 0.0, 0.15},
                                         Case{"AfterAReferenceOrbit", 1, 1200, 16, 5.0, 0.15},
                                         Case{"ThreadsInBursts", 1, 1200, 16, 0.3, 0.01},
                                         Case{"TwoPasses", 2, 600, 8, 0.0, 0.15}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ProgressTextTest, APassStartsWhereTheOneBeforeEnded) {
  ProgressText text(1000, {0.5, 0.5});
  EXPECT_EQ(text.Line(0.25, 0), "mengenschau-render: 0 % berechnet");
  EXPECT_EQ(text.Line(0.5, 500).substr(0, 33), "mengenschau-render: 25 % berechne");
  text.Line(0.75, 1000);
  EXPECT_EQ(text.Line(1.0, 0).substr(0, 33), "mengenschau-render: 50 % berechne");
  EXPECT_EQ(text.Line(1.25, 500).substr(0, 33), "mengenschau-render: 75 % berechne");
  // No third pass: a count that falls again is read within the last.
  EXPECT_EQ(text.Line(1.5, 100).substr(0, 33), "mengenschau-render: 55 % berechne");
  // A cheap last pass holds a small share.
  ProgressText smooth(1000, {0.99, 0.01});
  smooth.Line(0.25, 500);
  EXPECT_EQ(smooth.Line(0.5, 1000).substr(0, 33), "mengenschau-render: 99 % berechne");
  EXPECT_EQ(smooth.Line(0.75, 0).substr(0, 33), "mengenschau-render: 99 % berechne");
  EXPECT_EQ(smooth.Line(1.0, 1000).substr(0, 34), "mengenschau-render: 100 % berechne");
}

TEST(ProgressTextTest, LongTimesInMinutesAndHours) {
  ProgressText text(1'000'000, {1.0});
  // A tenth in 10 min: 90 min left.
  text.Line(0.0, 0);
  text.Line(300.0, 50'000);
  const std::string line = text.Line(600.0, 100'000);
  EXPECT_EQ(line, "mengenschau-render: 10 % berechnet, noch etwa 1 h 30 min");
  ProgressText shorter(1000, {1.0});
  shorter.Line(0.0, 0);
  shorter.Line(30.0, 250);
  EXPECT_EQ(shorter.Line(60.0, 500), "mengenschau-render: 50 % berechnet, noch etwa 1 min 0 s");
}

const std::string kReference = "mengenschau-render: Referenzbahn wird berechnet …";

struct Look {
  double seconds;
  std::int64_t finished;
  bool computingReference;  // as an export says it
  std::string line;
};

struct ReferenceCase {
  const char* name;
  std::vector<double> shares;
  bool referenceFirst;  // a deep render, which does not say it
  std::vector<Look> looks;
};

std::ostream& operator<<(std::ostream& out, const ReferenceCase& c) {
  return out << c.name;
}

class ReferencePhaseTest : public testing::TestWithParam<ReferenceCase> {};

TEST_P(ReferencePhaseTest, TheLineSaysSoUntilThePixelsBegin) {
  const ReferenceCase& c = GetParam();
  ProgressText text(1000, c.shares, c.referenceFirst);
  for (const Look& look : c.looks) {
    EXPECT_EQ(text.Line(look.seconds, look.finished, look.computingReference), look.line)
        << "at " << look.seconds << " s";
  }
}

INSTANTIATE_TEST_SUITE_P(
    Renders, ReferencePhaseTest,
    testing::Values(
        ReferenceCase{"AShallowRenderHasNone",
                      {1.0},
                      false,
                      {{0.25, 0, false, "mengenschau-render: 0 % berechnet"}}},
        // The seconds of the orbit do not count as slow pixels: at 100 a second, 8 s and then 7 s.
        ReferenceCase{"ADeepRenderUntilItsFirstPixel",
                      {1.0},
                      true,
                      {{0.25, 0, false, kReference},
                       {5.0, 0, false, kReference},
                       {6.0, 100, false, "mengenschau-render: 10 % berechnet"},
                       {7.0, 200, false, "mengenschau-render: 20 % berechnet, noch etwa 8 s"},
                       {8.0, 300, false, "mengenschau-render: 30 % berechnet, noch etwa 7 s"}}},
        ReferenceCase{"ADeepRenderWhosePixelsBeganBeforeTheFirstLook",
                      {1.0},
                      true,
                      {{0.25, 500, false, "mengenschau-render: 50 % berechnet"}}},
        // The second pass sets the count back to 0, which is no orbit.
        ReferenceCase{"ASmoothDeepRenderOnlyBeforeItsFirstPass",
                      {0.99, 0.01},
                      true,
                      {{0.25, 0, false, kReference},
                       {0.5, 1000, false, "mengenschau-render: 99 % berechnet"},
                       {0.75, 0, false, "mengenschau-render: 99 % berechnet"}}},
        ReferenceCase{"AnExportWhileItSaysSo",
                      {1.0},
                      false,
                      {{0.25, 0, true, kReference},
                       {0.5, 0, true, kReference},
                       {0.75, 0, false, "mengenschau-render: 0 % berechnet"},
                       {1.0, 500, false, "mengenschau-render: 50 % berechnet"}}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace mengenschau
