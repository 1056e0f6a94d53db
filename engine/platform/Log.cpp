/*
 * Writes log lines to the standard streams and, while a LogCapture lives, keeps them in memory as
 * well. The level, the number of captures and the captured lines share one State under one mutex.
 * Write prints a line as given; Outside is the separate step that makes foreign text printable
 * first.
 */
#include "engine/platform/Log.h"

#include <cstdint>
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
// Built on first use, so other static initialisers can already log.
State& state() {
  static State s;
  return s;
}
}  // namespace

void Log::Write(LogLevel level, const std::string& line) {
  State& s = state();
  std::lock_guard<std::mutex> lock(s.mutex);
  // Kept before the level check, so a capture also sees lines too low to be printed.
  if (s.captures > 0) s.captured.push_back({level, line});
  if (level < s.printLevel) return;
  const char* tag = level == LogLevel::Info ? "" : level == LogLevel::Warning ? "warning: " : "error: ";
  // Each line goes out whole at once, also into a pipe, where stdout would hold it back.
  std::FILE* out = level == LogLevel::Info ? stdout : stderr;
  std::fprintf(out, "%s%s\n", tag, line.c_str());
  std::fflush(out);
}

namespace {
// The length of the valid UTF-8 sequence at `i`, or 0.
size_t Utf8Length(const std::string& t, size_t i) {
  auto b = [&](size_t k) { return static_cast<unsigned char>(t[k]); };
  unsigned char c = b(i);
  // The lead byte's top bits give the length: 0xC3 >> 5 is 6, so 2 bytes. A stray continuation
  // byte gives 0.
  size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
  if (n == 0 || i + n > t.size()) return 0;
  for (size_t k = 1; k < n; ++k)
    if ((b(i + k) >> 6) != 2) return 0;
  // Strips the length bits, then adds 6 bits per byte: C3 A9 gives 3 << 6 | 0x29 = 0xE9.
  uint32_t cp = n == 1 ? c : n == 2 ? c & 0x1F : n == 3 ? c & 0x0F : c & 0x07;
  for (size_t k = 1; k < n; ++k) cp = (cp << 6) | (b(i + k) & 0x3F);
  static const uint32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
  if (cp < least[n] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;  // overlong, out of range, surrogates
  return n;
}
}  // namespace

// Bad bytes and control characters become \xNN one at a time, so a newline cannot split the line.
// The cap is tested before each piece, so no character is cut, though the last may overrun it:
// "abcdef" with 4 gives "abcd... (6 bytes)".
std::string Log::Outside(const std::string& text, size_t maxBytes) {
  std::string out;
  size_t i = 0;
  while (i < text.size() && out.size() < maxBytes) {
    size_t n = Utf8Length(text, i);
    unsigned char c = static_cast<unsigned char>(text[i]);
    if (n == 0 || (n == 1 && (c < 0x20 || c == 0x7F))) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\x%02X", c);
      out += buf;
      ++i;
      continue;
    }
    out.append(text, i, n);
    i += n;
  }
  if (i < text.size()) out += "... (" + std::to_string(text.size()) + " bytes)";
  return out;
}

void Log::SetPrintLevel(LogLevel level) {
  std::lock_guard<std::mutex> lock(state().mutex);
  state().printLevel = level;
}

LogCapture::LogCapture() {
  std::lock_guard<std::mutex> lock(state().mutex);
  // Nested captures share one list: only the outermost starts it empty, and the last to go drops
  // it.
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

// Searches a copy without the lock. A line that holds the text twice counts once.
size_t LogCapture::Count(const std::string& text) const {
  size_t n = 0;
  for (auto& l : Lines())
    if (l.text.find(text) != std::string::npos) ++n;
  return n;
}

void LogCapture::Clear() {
  std::lock_guard<std::mutex> lock(state().mutex);
  state().captured.clear();
}

}  // namespace engine
