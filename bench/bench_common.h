// Shared pieces of the benchmarks: a headless program with the generated
// pictures and sounds, and a reporter that keeps every run's time so that a
// benchmark can print its figures (and ratios against references measured in
// the same run) once all runs are done.
#pragma once

#include <benchmark/benchmark.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <map>
#include <string>
#include <vector>

#include "headless/runner.h"

namespace bench {

// Headless drivers, set before SDL starts; the caller's own choice wins.
inline void HeadlessEnv() {
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
}

// Opens the game as SDL_main does, in the run directory with the generated
// assets; a failure ends the benchmark program (there is nothing to measure).
inline void OpenGame() {
  HeadlessEnv();
  if (chdir(TESSAROON_RUN_DIR) != 0) {
    fprintf(stderr, "cannot enter %s\n", TESSAROON_RUN_DIR);
    exit(2);
  }
  if (HeadlessOpen(1, 32) != 0) {
    fprintf(stderr, "cannot open the headless game\n");
    exit(2);
  }
}

inline double NowSeconds() {
  timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

// The processor time of this thread: the machine the benchmarks run on is
// shared, and waiting for a processor is not the game's cost.
inline double ThreadSeconds() {
  timespec ts;
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

// Reads what a spawned child writes into the pipe until it closes, then waits
// for the child; the number of bytes read (the text is zero-terminated).
inline ssize_t ReadChildReport(int fd, pid_t pid, char* text, size_t size) {
  ssize_t got = 0, n;
  while (got < static_cast<ssize_t>(size) - 1 &&
         (n = read(fd, text + got, size - 1 - static_cast<size_t>(got))) > 0)
    got += n;
  text[got > 0 ? got : 0] = '\0';
  close(fd);
  int status = 0;
  waitpid(pid, &status, 0);
  return got;
}

// Console output as usual, plus the seconds per iteration of every run by
// name: processor time, and the benchmark's own measure for those that set
// one. Run repeated (--benchmark_repetitions), a benchmark's figure is the
// median of its repetitions: one run slowed by another guest of a shared
// machine does not move it, and neither does one lucky run.
class KeepingReporter : public benchmark::ConsoleReporter {
 public:
  KeepingReporter() : ConsoleReporter(OO_Tabular) {}
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& r : runs) {
      if (r.run_type != Run::RT_Iteration || r.error_occurred || r.iterations == 0) continue;
      const double n = static_cast<double>(r.iterations);
      seconds[r.benchmark_name()].push_back(r.cpu_accumulated_time / n);
      manual[r.benchmark_name()].push_back(r.real_accumulated_time / n);
    }
  }
  // The median seconds per iteration of a run (its name with or without the
  // options benchmark appends after a '/'), or -1 when it did not run.
  double Get(const std::string& name) const { return Find(seconds, name); }
  double GetManual(const std::string& name) const { return Find(manual, name); }
  typedef std::map<std::string, std::vector<double>> Times;
  static double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
  }
  static double Find(const Times& m, const std::string& name) {
    for (const auto& kv : m)
      if (!kv.second.empty() &&
          (kv.first == name || kv.first.compare(0, name.size() + 1, name + "/") == 0))
        return Median(kv.second);
    return -1.0;
  }
  Times seconds;
  Times manual;
};

// Runs every registered benchmark and returns the reporter with their times.
inline void RunAll(int argc, char** argv, KeepingReporter* rep) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks(rep);
  benchmark::Shutdown();
}

// One figure line in the form the make target collects.
inline void PrintRatio(const char* name, double ours, double reference) {
  if (ours < 0 || reference <= 0)
    printf("ratio %s n/a\n", name);
  else
    printf("ratio %s %.3f\n", name, ours / reference);
}

inline void PrintFigure(const char* name, double value) {
  if (value < 0)
    printf("bench %s n/a\n", name);
  else
    printf("bench %s %.3f\n", name, value);
}

}  // namespace bench
