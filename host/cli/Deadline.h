// A time limit on a run of kalvet-host: when it passes, the work in MuPDF is asked to stop; when the
// work has not stopped a few seconds later (a single operation MuPDF does not interrupt), the process
// ends with a message, so that a pipeline can rely on the limit.
#pragma once

#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

namespace cli {

class Deadline {
  public:
    // No limit when `seconds` is 0. `missed` is written to standard error, and the process ends with
    // `exitCode`, when the work outlives the limit by the grace period.
    Deadline(double seconds, std::string missed, int exitCode);
    // Ends the watch: from here on the run is not ended for the time it takes.
    ~Deadline();
    void finish();

    // How long the work may go on after it was asked to stop.
    static constexpr double kGraceSeconds = 5;

  private:
    void watch(double seconds);

    std::string mMissed;
    int mExitCode;
    std::mutex mMutex;
    std::condition_variable mChanged;
    bool mFinished = false;
    std::thread mWatcher;
};

} // namespace cli
