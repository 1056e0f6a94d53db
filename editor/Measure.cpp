/*
 * Runs the solver as a child process and turns its plays into win rates and a suggested turn
 * limit. Starting a run spawns the solver with its output on a pipe and a worker thread that
 * counts progress lines until the pipe closes, then reaps the child. The owner polls for the end,
 * which joins the worker and reads the plays' file; summarising is a separate step on those plays.
 * Progress and the running flag are atomics, while the end of a run is handed over under the
 * mutex.
 */
#include "editor/Measure.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <limits>
#include <sstream>

extern char** environ;

namespace editor {

Measurement Summarise(const std::vector<MeasuredPlay>& plays, int limit) {
  Measurement m;
  m.plays = static_cast<int>(plays.size());
  // A lost casual play sorts after all wins, so if the 80 % place falls on a loss, no limit is
  // suggested.
  constexpr int kNever = std::numeric_limits<int>::max();
  std::vector<int> casual;
  int perfectMost = 0;
  int counts[2] = {0, 0}, wins[2] = {0, 0};
  double shares[2] = {0, 0};
  for (const MeasuredPlay& p : plays) {
    const int k = p.casual ? 1 : 0;
    ++counts[k];
    // The plays ran without a limit, so a win in 30 turns against a limit of 25 is no win in the
    // rates, yet its turns still count towards the suggestion.
    if (p.won && p.turns <= limit) {
      ++wins[k];
      shares[k] += limit > 0 ? static_cast<double>(p.turns) / limit : 0;
    }
    if (p.casual) casual.push_back(p.won ? p.turns : kNever);
    else if (p.won) perfectMost = std::max(perfectMost, p.turns);
    else ++m.perfectLosses;
  }
  m.perfectWins = counts[0] ? static_cast<double>(wins[0]) / counts[0] : 0;
  m.casualWins = counts[1] ? static_cast<double>(wins[1]) / counts[1] : 0;
  m.perfectShare = wins[0] ? shares[0] / wins[0] : 0;
  m.casualShare = wins[1] ? shares[1] / wins[1] : 0;
  if (perfectMost == 0 || casual.empty()) return m;
  std::sort(casual.begin(), casual.end());
  // The place of the 80 % play, counted from zero: 10 plays give 8 - 1 = 7, the eighth lowest.
  const size_t k = static_cast<size_t>(std::clamp<long>(std::lround(0.8 * static_cast<double>(casual.size())) - 1, 0,
                                                        static_cast<long>(casual.size()) - 1));
  // A tenth rounded up: a longest perfect win of 25 turns gives (25 + 9) / 10 = 3, so the
  // suggestion is at least 28 even if the casual place asks for less.
  const int spare = std::max(1, (perfectMost + 9) / 10);
  if (casual[k] != kNever) m.suggestedLimit = std::max(casual[k], perfectMost + spare);
  return m;
}

bool ReadPlays(const std::string& path, std::vector<MeasuredPlay>& plays, std::string& error) {
  std::ifstream in(path);
  std::string line;
  // A missing file and an empty one both end here.
  if (!std::getline(in, line)) {
    error = "the solver wrote no plays to " + path;
    return false;
  }
  // The columns by name, as the solver's header gives them.
  std::vector<std::string> names;
  std::stringstream header(line);
  for (std::string cell; std::getline(header, cell, ',');) names.push_back(cell);
  // A name not found gives names.size(), which the check below refuses.
  auto column = [&](const char* name) { return std::find(names.begin(), names.end(), name) - names.begin(); };
  const size_t skill = static_cast<size_t>(column("skill")), won = static_cast<size_t>(column("won")),
               turns = static_cast<size_t>(column("turns"));
  if (skill >= names.size() || won >= names.size() || turns >= names.size()) {
    error = path + ": the columns skill, won and turns are expected";
    return false;
  }
  plays.clear();
  while (std::getline(in, line)) {
    std::vector<std::string> cells;
    std::stringstream row(line);
    for (std::string cell; std::getline(row, cell, ',');) cells.push_back(cell);
    // A row with another number of cells than the header, such as one cut short, is skipped
    // without an error.
    if (cells.size() != names.size()) continue;
    plays.push_back({cells[skill] == "casual", cells[won] == "1", std::atoi(cells[turns].c_str())});
  }
  return true;
}

// Destroying a thread that is still joinable ends the program, so the worker is joined first.
Measure::~Measure() { Stop(); }

bool Measure::Start(const std::string& solver, const std::string& levelFile, const std::string& work, int seeds, int jobs,
                    std::string& error) {
  // The former worker must be joined before its members are reset and `worker_` is assigned again.
  Stop();
  // The file of an earlier run is deleted, so its plays can't be taken for this run's if the
  // solver writes none.
  playsFile_ = work + "/measured-plays.csv";
  ::unlink(playsFile_.c_str());
  int fds[2];
  if (pipe(fds) != 0) {
    error = "cannot make a pipe for the solver";
    return false;
  }
  // The program and every argument are ours; nothing goes through a shell.
  std::vector<std::string> args = {solver, "--level-file", levelFile, "--skill", "both", "--lift-limits",
                                   "--seeds", std::to_string(seeds), "--jobs", std::to_string(jobs),
                                   "--plays", playsFile_, "--progress"};
  // These pointers lead into the strings of `args`, which must stay unchanged until the spawn; the
  // list ends with a null, as posix_spawn requires.
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, fds[0]);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  // A group of its own, so a stop ends the solver's jobs with it.
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
  posix_spawnattr_setpgroup(&attributes, 0);
  pid_t pid = -1;
  int failed = posix_spawn(&pid, solver.c_str(), &actions, &attributes, argv.data(), environ);
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
  // While the parent holds the write end, the worker's read would not see the end of the output.
  close(fds[1]);
  if (failed != 0) {
    close(fds[0]);
    error = "cannot start " + solver;
    return false;
  }
  // All that the worker reads or changes is set before its thread starts. The total is two skills
  // times the seeds: 5 seeds make 10 plays.
  child_ = pid;
  total_ = 2 * seeds;
  done_ = 0;
  ended_ = false;
  error_.clear();
  running_ = true;
  worker_ = std::thread([this, fd = fds[0]] { Watch(fd); });
  return true;
}

void Measure::Watch(int fd) {
  std::string buffer;
  char chunk[256];
  for (ssize_t n; (n = read(fd, chunk, sizeof chunk)) > 0;) {
    buffer.append(chunk, static_cast<size_t>(n));
    // A read can end in the middle of a line, so only whole lines are taken and the rest waits in
    // the buffer for the next chunk.
    for (size_t end; (end = buffer.find('\n')) != std::string::npos; buffer.erase(0, end + 1))
      if (buffer.compare(0, 7, "played ") == 0) ++done_;
  }
  close(fd);
  int status = 0;
  // The pipe's end does not give the result; waitpid does, and it also reaps the child.
  waitpid(child_, &status, 0);
  std::lock_guard<std::mutex> lock(mutex_);
  // The solver fails its run when the perfect bot loses a play: the plays are still the answer.
  if (!WIFEXITED(status) || (WEXITSTATUS(status) != 0 && WEXITSTATUS(status) != 1))
    error_ = "the solver stopped before its plays were done";
  ended_ = true;
  running_ = false;
}

// True means that the run has ended, not that it went well: on failure `plays` is empty and
// `error` is set, on success `error` is left as it was. Each end is reported once, since the flag
// is cleared here.
bool Measure::Finished(std::vector<MeasuredPlay>& plays, std::string& error) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!ended_) return false;
    ended_ = false;
  }
  // Wait may have joined the worker already. Once it is joined, `error_` can be read without the
  // lock.
  if (worker_.joinable()) worker_.join();
  child_ = -1;
  if (!error_.empty()) error = error_;
  else if (ReadPlays(playsFile_, plays, error)) return true;
  plays.clear();
  return true;
}

void Measure::Stop() {
  // The negative id signals the whole process group, whose id is the child's own because it was
  // spawned with group 0. The join then lasts until the worker has seen the pipe close and reaped
  // the child.
  if (child_ > 0 && running_) kill(-child_, SIGTERM);
  if (worker_.joinable()) worker_.join();
  child_ = -1;
  running_ = false;
}

}  // namespace editor
