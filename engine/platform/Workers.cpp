/*
 * Runs each job on a detached thread and counts unfinished jobs under one mutex, which is what
 * WaitAll waits on.
 */
#include "engine/platform/Workers.h"

#include <condition_variable>
#include <mutex>
#include <thread>

namespace engine {

namespace {
std::mutex g_mutex;
std::condition_variable g_done;
int g_running = 0;
}  // namespace

void Workers::Run(std::function<void()> job) {
  {
    std::lock_guard<std::mutex> lock(g_mutex);
    // Counted before the thread starts, so a WaitAll straight after Run cannot miss the job.
    ++g_running;
  }
  std::thread([job = std::move(job)] {
    job();
    std::lock_guard<std::mutex> lock(g_mutex);
    --g_running;
    g_done.notify_all();
  }).detach();
}

void Workers::WaitAll() {
  std::unique_lock<std::mutex> lock(g_mutex);
  g_done.wait(lock, [] { return g_running == 0; });
}

int Workers::Running() {
  std::lock_guard<std::mutex> lock(g_mutex);
  return g_running;
}

}  // namespace engine
