// The device-link library's hot paths: FIR design at the panel's lengths, and
// one two-trace spectrum frame drawn onto a retained image as the analyzer
// redraws it ten times a second.
#include <benchmark/benchmark.h>

#include <QImage>

#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "displays/trace_image_surface.h"
#include "velqlib32.h"

namespace {

void calculateIfft(benchmark::State& state)
{
    const auto n = static_cast<int16_t>(state.range(0));
    std::mt19937 random(1);
    std::uniform_real_distribution<float> gain(0.0f, 1.0f);
    std::vector<float> spectrum(n / 2 + 1);
    for (auto& value : spectrum)
        value = gain(random);
    std::vector<float> buffer(2 * 4096);
    for (auto _ : state) {
        std::copy(spectrum.begin(), spectrum.end(), buffer.begin());
        benchmark::DoNotOptimize(CalculateIFFT(n, 1, buffer.data()));
        benchmark::ClobberMemory();
    }
}
BENCHMARK(calculateIfft)->Arg(1024)->Arg(4096)->Unit(benchmark::kMicrosecond);

// Frames alternate between two spectra, so every call erases a trace that
// differs from the one it draws. Argument 0: levels spread over the whole graph
// at random (every segment long, the worst case); 1: a smooth response with a
// few levels of noise, as an analyzer usually shows.
void drawSpectrumFrame(benchmark::State& state)
{
    QImage image(940, 300, QImage::Format_RGB32);
    image.fill(Qt::black);
    ui::TraceImageSurface surface(image);
    const VelqSurface callbacks = surface.callbacks();
    const uint32_t dc = VelqRegisterSurface(&callbacks);

    const bool noisy = state.range(0) == 0;
    std::mt19937 random(2);
    std::uniform_int_distribution<int> anyLevel(0, 230);
    std::uniform_int_distribution<int> jitter(-4, 4);
    std::vector<uint8_t> frames[2][2];
    for (auto& pair : frames)
        for (auto& frame : pair) {
            frame.resize(1104);
            for (size_t i = 0; i < frame.size(); ++i) {
                const int smooth = 150 + static_cast<int>(30.0 * std::sin(static_cast<double>(i) / 60.0));
                frame[i] = static_cast<uint8_t>(noisy ? anyLevel(random) : smooth + jitter(random));
            }
        }
    std::vector<int16_t> blueY(920, 0);
    std::vector<int16_t> yellowY(920, 0);
    std::vector<int16_t> x(920);
    for (int i = 0; i < 920; ++i)
        x[i] = static_cast<int16_t>(10 + i);

    int which = 0;
    for (auto _ : state) {
        DrawSpectrum(dc, 2, 0.1, blueY.data(), yellowY.data(), x.data(), frames[which][0].data(),
                     frames[which][1].data());
        which = 1 - which;
    }
    VelqReleaseSurface(dc);
}
BENCHMARK(drawSpectrumFrame)->ArgName("smooth")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
