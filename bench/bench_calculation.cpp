// How long a calculation run and the normal quantile take.
#include "calculation/calculation_run.h"
#include "calculation/normal_quantile.h"
#include "calculation/number_text.h"

#include <benchmark/benchmark.h>

namespace {

void dPrimeRun(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(varnelle::runCalculation(0, "0.42", "0.11", ""));
}
BENCHMARK(dPrimeRun);

void baseRateRun(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(varnelle::runCalculation(1, "0.42", "0.11", "0.32"));
}
BENCHMARK(baseRateRun);

void inputErrorRun(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(varnelle::runCalculation(1, "0.42", "0.11", ""));
}
BENCHMARK(inputErrorRun);

// NormalInverse at a typical rate, in the tails, and across (0, 1).
void normalInverse(benchmark::State& state, double p)
{
    const varnelle::MathProbability& probability = varnelle::mathProbability();
    for (auto _ : state)
        benchmark::DoNotOptimize(probability.NormalInverse(p, 0, 1));
}
BENCHMARK_CAPTURE(normalInverse, rate_0_42, 0.42);
BENCHMARK_CAPTURE(normalInverse, lower_tail_1e_minus_100, 1e-100);
BENCHMARK_CAPTURE(normalInverse, upper_tail_1_minus_1e_minus_15, 1 - 1e-15);

void normalInverseSweep(benchmark::State& state)
{
    const varnelle::MathProbability& probability = varnelle::mathProbability();
    double p = 0.0;
    for (auto _ : state) {
        p += 0.000999;
        if (p >= 1.0)
            p -= 0.999999;
        benchmark::DoNotOptimize(probability.NormalInverse(p, 0, 1));
    }
}
BENCHMARK(normalInverseSweep);

void formatNumber(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(varnelle::formatNumber(-0.2018934791418509));
}
BENCHMARK(formatNumber);

} // namespace

BENCHMARK_MAIN();
