#pragma once
#include <string>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

class Log {
 public:
  static void Info(const std::string& line) { Write(LogLevel::Info, line); }
  static void Warning(const std::string& line) { Write(LogLevel::Warning, line); }
  static void Error(const std::string& line) { Write(LogLevel::Error, line); }
  static void Write(LogLevel level, const std::string& line);
  // Lines below this level are not printed (they still reach captures).
  static void SetPrintLevel(LogLevel level);
  // Text from outside (an address, a key, an error) made fit for one log line: control bytes and
  // invalid UTF-8 written as \xNN, cut after `maxBytes` with the length said.
  static std::string Outside(const std::string& text, size_t maxBytes = 200);
};

struct LogLine {
  LogLevel level;
  std::string text;
};

// Collects every line written while it lives; tests read what a service said.
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;
  std::vector<LogLine> Lines() const;
  bool Contains(const std::string& text) const;
  size_t Count(const std::string& text) const;
  void Clear();
};

}  // namespace engine
