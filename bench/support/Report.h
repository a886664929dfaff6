#pragma once

#include <algorithm>
#include <chrono>
#include <string_view>
#include <vector>

#include <fmt/format.h>

/// The rows of the table that bench.sh prints. A row that misses its bound says so, but fails nothing.
namespace Kiln::Bench {

inline void PrintRow(std::string_view what, double value, std::string_view unit, std::string_view bound,
                     std::string_view verdict, std::string_view note) {
    fmt::print("{:<66} {:>9.2f} {:<3} {:<10} {:<4} {}\n", what, value, unit, bound, verdict, note);
    std::fflush(stdout);
}

inline void AtMost(std::string_view what, double value, double limit, std::string_view unit = "x",
                   std::string_view note = "") {
    PrintRow(what, value, unit, fmt::format("<= {}", limit), value <= limit ? "ok" : "MISS", note);
}

inline void AtLeast(std::string_view what, double value, double limit, std::string_view unit = "x",
                    std::string_view note = "") {
    PrintRow(what, value, unit, fmt::format(">= {}", limit), value >= limit ? "ok" : "MISS", note);
}

/// A figure without a bound.
inline void Figure(std::string_view what, double value, std::string_view unit, std::string_view note = "") {
    PrintRow(what, value, unit, "", "", note);
}

template <class Body>
double SecondsOf(Body&& body) {
    const auto start = std::chrono::steady_clock::now();
    body();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

template <class Body>
double MedianSeconds(int runs, Body&& body) {
    std::vector<double> samples(runs);
    for (double& sample : samples) sample = SecondsOf(body);
    std::ranges::sort(samples);
    return samples[samples.size() / 2];
}

/// Calls of `operator new` on this thread so far. A program that uses it links `kiln_bench_allocations`.
long AllocationCount();

template <class Body>
double AllocationsOf(Body&& body) {
    const long before = AllocationCount();
    body();
    return static_cast<double>(AllocationCount() - before);
}

}  // namespace Kiln::Bench
