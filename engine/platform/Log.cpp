/*
 * Prints log lines and, while at least one LogCapture lives, stores them in one shared list. A
 * single mutex guards the level, the capture count and the list, so lines may come from several
 * threads.
 */
#include "engine/platform/Log.h"

#include <cstdio>
#include <mutex>

namespace engine {

namespace {
struct State {
  std::mutex mutex;
  LogLevel printLevel = LogLevel::Info;
  int captures = 0;
  std::vector<LogLine> captured;
};
// Built on first use, so logging works even during static initialisation.
State& state() {
  static State s;
  return s;
}
}  // namespace

void Log::Write(LogLevel level, const std::string& line) {
  State& s = state();
  std::lock_guard<std::mutex> lock(s.mutex);
  // Done before the level check, so captures also see lines that are not printed.
  if (s.captures > 0) s.captured.push_back({level, line});
  if (level < s.printLevel) return;
  const char* tag = level == LogLevel::Info ? "" : level == LogLevel::Warning ? "warning: " : "error: ";
  std::fprintf(level == LogLevel::Info ? stdout : stderr, "%s%s\n", tag, line.c_str());
}

void Log::SetPrintLevel(LogLevel level) {
  std::lock_guard<std::mutex> lock(state().mutex);
  state().printLevel = level;
}

LogCapture::LogCapture() {
  std::lock_guard<std::mutex> lock(state().mutex);
  // Only the outermost capture empties the list; a nested one shares it and sees earlier lines.
  if (state().captures++ == 0) state().captured.clear();
}

LogCapture::~LogCapture() {
  std::lock_guard<std::mutex> lock(state().mutex);
  if (--state().captures == 0) state().captured.clear();
}

std::vector<LogLine> LogCapture::Lines() const {
  std::lock_guard<std::mutex> lock(state().mutex);
  return state().captured;
}

bool LogCapture::Contains(const std::string& text) const { return Count(text) > 0; }

size_t LogCapture::Count(const std::string& text) const {
  size_t n = 0;
  // Lines returns a copy, so the search runs without the lock. A line counts once however often
  // the text occurs in it.
  for (auto& l : Lines())
    if (l.text.find(text) != std::string::npos) ++n;
  return n;
}

void LogCapture::Clear() {
  std::lock_guard<std::mutex> lock(state().mutex);
  state().captured.clear();
}

}  // namespace engine
