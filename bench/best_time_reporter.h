// A console reporter that keeps the best repetition of each benchmark, so
// that one stray slow repetition does not decide a ratio, and prints a
// ratio against a floor measured in the same run.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <limits>
#include <map>
#include <string>
#include <vector>

class BestTimeReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    std::vector<Run> medians;
    for (const Run& run : runs) {
      if (run.error_occurred) continue;
      if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median") medians.push_back(run);
      if (run.run_type != Run::RT_Iteration) continue;
      auto [it, added] = best_.emplace(run.run_name.function_name, run.GetAdjustedRealTime());
      if (!added) it->second = std::min(it->second, run.GetAdjustedRealTime());
    }
    if (!medians.empty()) ConsoleReporter::ReportRuns(medians);
  }
  double Best(const std::string& name) const {
    auto it = best_.find(name);
    return it == best_.end() ? std::numeric_limits<double>::quiet_NaN() : it->second;
  }
  // Prints measured / floor against the goal; true when it is met.
  bool PrintRatio(const char* what, const char* measured, const char* floor, double goal) const {
    double ratio = Best(measured) / Best(floor);
    bool met = ratio <= goal;
    std::printf("%-46s %5.2f x %-14s (goal <= %.2f) %s\n", what, ratio, floor, goal, met ? "met" : "NOT MET");
    return met;
  }

 private:
  std::map<std::string, double> best_;
};

using BenchmarkFunction = void (*)(benchmark::State&);

inline void RegisterRepeated(const char* name, BenchmarkFunction function) {
  benchmark::RegisterBenchmark(name, function)->Repetitions(5)->ReportAggregatesOnly(false)->Unit(
      benchmark::kMicrosecond);
}
