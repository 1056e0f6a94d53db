#pragma once
// Measuring the level being edited: the solver plays it with both skills over a few seeds, with
// the turn limit lifted, in the background; the plays give the win rates at the level's limit,
// the turns the wins use and a limit to suggest.
#include <algorithm>
#include <atomic>
#include <mutex>
#include <string>
#include <sys/types.h>
#include <thread>
#include <vector>

namespace editor {

struct MeasuredPlay {
  bool casual = false, won = false;
  int turns = 0;  // of a win, with the limit lifted
};

struct Measurement {
  int plays = 0;
  double perfectWins = 0, casualWins = 0;    // shares of plays won within the limit
  double perfectShare = 0, casualShare = 0;  // mean turns of those wins as a share of the limit
  // Casual players win about 80 % within it and the perfect bot keeps a tenth of its turns in
  // hand over its wins, as the shipped levels' limits were fitted; -1 without wins of both skills.
  int suggestedLimit = -1;
  int perfectLosses = 0;  // even with the limit lifted: the level has a trap to look at
};

Measurement Summarise(const std::vector<MeasuredPlay>& plays, int limit);
// The plays of the solver's --plays file; false when it cannot be read.
bool ReadPlays(const std::string& path, std::vector<MeasuredPlay>& plays, std::string& error);

// One run of the solver on a level file, on a worker thread; the plays themselves run in the
// solver's processes, since the game's state is one per process.
class Measure {
 public:
  ~Measure();
  // `solver` is the brewpop-solve program; `work` a folder for the plays' file.
  bool Start(const std::string& solver, const std::string& levelFile, const std::string& work, int seeds, int jobs,
             std::string& error);
  bool Running() const { return running_; }
  // The solver may play more than asked (helped attempts after losses): the bar stops full.
  float Progress() const { return total_ ? std::min(1.f, static_cast<float>(done_) / static_cast<float>(total_)) : 0.f; }
  // Once it has ended: the plays, or why there are none.
  bool Finished(std::vector<MeasuredPlay>& plays, std::string& error);
  // Blocks until the solver has ended.
  void Wait() {
    if (worker_.joinable()) worker_.join();
  }
  void Stop();

 private:
  void Watch(int fd);
  std::thread worker_;
  std::atomic<bool> running_{false};
  std::atomic<int> done_{0};
  int total_ = 0;
  pid_t child_ = -1;
  std::mutex mutex_;
  std::string playsFile_, error_;
  bool ended_ = false;
};

}  // namespace editor
