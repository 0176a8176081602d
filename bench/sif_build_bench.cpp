// The spectral inverse filter's shape computed from a measured spectrum, alone
// (no window, no download): it runs inside the Build button's handler, so it
// should stay well under a millisecond. Both operations, with the Voice tilt.
#include <benchmark/benchmark.h>

#include "adaptive/sif_build.h"
#include "settings/scales.h"

#include <array>
#include <cmath>

namespace {

std::array<int16_t, kSifPoints> measuredSpectrum()
{
    std::array<int16_t, kSifPoints> y{};
    for (int p = 0; p < kSifPoints; ++p)
        y[static_cast<size_t>(p)] = DbToGraphY(static_cast<float>(-30.0 + 20.0 * std::sin(p / 17.0)));
    return y;
}

void BM_SifBuild(benchmark::State& state)
{
    const std::array<int16_t, kSifPoints> spectrum = measuredSpectrum();
    const auto mode = static_cast<int16_t>(state.range(0));
    for (auto _ : state) {
        auto shape = buildSifShape(SifBuildInput{spectrum, 40, 300, 30, mode, 2, 1024.0f, 7200.0f});
        benchmark::DoNotOptimize(shape);
    }
}
BENCHMARK(BM_SifBuild)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
