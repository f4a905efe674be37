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
  // Repeated benchmarks show their medians; the others their one run.
  void ReportRuns(const std::vector<Run>& runs) override {
    std::vector<Run> medians;
    for (const Run& run : runs) {
      if (run.error_occurred) continue;
      if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median") medians.push_back(run);
      if (run.run_type != Run::RT_Iteration) continue;
      Keep(best_, run.run_name.function_name, run.GetAdjustedRealTime());
      Keep(best_by_full_name_, run.benchmark_name(), run.GetAdjustedRealTime());
    }
    ConsoleReporter::ReportRuns(medians.empty() ? runs : medians);
  }
  // The best time of a benchmark by its function name.
  double Best(const std::string& name) const { return Find(best_, name); }
  // The same by the full name the table shows, arguments included
  // ("FillSpan/734", "FirstDraw/iterations:40").
  double Time(const std::string& full_name) const { return Find(best_by_full_name_, full_name); }
  // Prints measured / floor against the goal; true when it is met.
  bool PrintRatio(const char* what, const char* measured, const char* floor, double goal) const {
    return PrintRatioNamed(what, measured, floor, floor, goal);
  }
  // The same with the floor shown under a name of its own.
  bool PrintRatioNamed(const char* what, const char* measured, const char* floor, const char* floorName,
                       double goal) const {
    double ratio = Best(measured) / Best(floor);
    bool met = ratio <= goal;
    std::printf("%-46s %5.2f x %-14s (goal <= %.2f) %s\n", what, ratio, floorName, goal, met ? "met" : "NOT MET");
    return met;
  }
  // Prints measured / floor with no goal, for the record.
  void PrintRecord(const char* what, const char* measured, const char* floor, const char* floorName) const {
    std::printf("%-46s %5.2f x %s (for the record)\n", what, Best(measured) / Best(floor), floorName);
  }

 private:
  static void Keep(std::map<std::string, double>& times, const std::string& name, double time) {
    auto [it, added] = times.emplace(name, time);
    if (!added) it->second = std::min(it->second, time);
  }
  static double Find(const std::map<std::string, double>& times, const std::string& name) {
    auto it = times.find(name);
    return it == times.end() ? std::numeric_limits<double>::quiet_NaN() : it->second;
  }

  std::map<std::string, double> best_;
  std::map<std::string, double> best_by_full_name_;
};

using BenchmarkFunction = void (*)(benchmark::State&);

inline void RegisterRepeated(const char* name, BenchmarkFunction function) {
  benchmark::RegisterBenchmark(name, function)->Repetitions(5)->ReportAggregatesOnly(false)->Unit(
      benchmark::kMicrosecond);
}

// Initializes the library with its repetitions interleaved at random by
// default, so that a measurement and its floor share whatever else the
// machine is doing during the run; flags given on the command line win.
inline void InitializeInterleaved(int* argc, char** argv) {
  static char interleave[] = "--benchmark_enable_random_interleaving=true";
  static std::vector<char*> args;
  args.assign(argv, argv + *argc);
  args.insert(args.begin() + 1, interleave);
  args.push_back(nullptr);
  int count = int(args.size()) - 1;
  benchmark::Initialize(&count, args.data());
}
