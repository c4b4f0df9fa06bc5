// The whole plain render at 1200 × 1200, n = 8192, on 1, 2 and all threads.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <thread>

#include "bench_views.h"
#include "mengenschau/engine/render_pass.h"

namespace mengenschau {
namespace {

void Render(benchmark::State& state, const RenderParameters& parameters) {
  RenderControl control;
  control.threads = static_cast<std::int32_t>(state.range(0));
  std::int64_t iterations = 0;
  for (auto _ : state) {
    const PlainRender render = RenderPlain(parameters, control);
    if (render.failure) {
      state.SkipWithError("the render failed");
      return;
    }
    iterations = IterationsOf(render.grid, parameters.IterationLimit);
  }
  state.counters["iterations/s"] =
      benchmark::Counter(static_cast<double>(iterations) * static_cast<double>(state.iterations()),
                         benchmark::Counter::kIsRate);
  state.counters["threads"] = static_cast<double>(control.threads);
}

void Arguments(benchmark::internal::Benchmark* benchmark) {
  const auto all = static_cast<std::int64_t>(std::thread::hardware_concurrency());
  benchmark->Arg(1)->Arg(2);
  if (all > 2) {
    benchmark->Arg(all);
  }
  benchmark->Unit(benchmark::kMillisecond)->UseRealTime();
}

void StartViewRender(benchmark::State& state) {
  Render(state, StartView());
}
void DeepViewRender(benchmark::State& state) {
  Render(state, DeepView());
}

BENCHMARK(StartViewRender)->Apply(Arguments);
BENCHMARK(DeepViewRender)->Apply(Arguments);

}  // namespace
}  // namespace mengenschau

BENCHMARK_MAIN();
