#pragma once
#include <optional>
#include <string>
#include <vector>

namespace engine {

// The per-user persistent data directory: --data-dir when given, else XDG's data home.
class DataDirectory {
 public:
  // Creates the directory when missing; returns false with a reason when it cannot be used.
  static bool Set(const std::string& dir, std::string* error = nullptr);
  static bool UseDefault(std::string* error = nullptr);
  // Makes the directory this process's alone (a lock on its "lock" file, held until Release or
  // exit); false with the reason when another running copy of the game holds it.
  static bool Claim(std::string* error = nullptr);
  static void Release();
  static const std::string& Path();
  static std::string File(const std::string& name);
  static std::string DefaultPath();
};

// Reads a regular file of at most `maxBytes`. Anything else is refused without blocking or
// reading past the cap, and `error` says what was found: "does not exist", "is a named pipe,
// not a file", "is a directory, not a file", "is 9000000 bytes, more than the 1048576 allowed".
std::optional<std::string> ReadRegularFile(const std::string& path, size_t maxBytes, std::string* error = nullptr);
constexpr size_t kDefaultReadCap = size_t{64} << 20;
std::optional<std::string> ReadFile(const std::string& path);  // ReadRegularFile with the default cap
std::optional<std::vector<unsigned char>> ReadBinaryFile(const std::string& path, size_t maxBytes = kDefaultReadCap,
                                                         std::string* error = nullptr);
// Writes to a temporary file beside `path`, flushes it to disk and renames it over `path`,
// so a crash leaves either the old file or the new one, never a torn one.
bool WriteFileAtomic(const std::string& path, const void* data, size_t size, std::string* error = nullptr);
// WriteFileAtomic for a new or regular file; what already stands there as no file (a device, a
// pipe with a reader) is written in place, never replaced. Every short write is an error.
bool WriteWholeFile(const std::string& path, const void* data, size_t size, std::string* error = nullptr);
inline bool WriteFileAtomic(const std::string& path, const std::string& text, std::string* error = nullptr) {
  return WriteFileAtomic(path, text.data(), text.size(), error);
}
// Removes the temporaries that WriteFileAtomic left beside `path`, and beside the files named
// `path`.something, when a kill cut their write short: only names as it makes them, of a writer
// that no longer runs. Their content never reached the file, so nothing is lost.
void RemoveStaleTemporaries(const std::string& path);
bool FileExists(const std::string& path);
// A new empty directory under the system's temporary one, named `prefix` and six random
// characters; empty when none can be made.
std::string MakeTempDirectory(const std::string& prefix);
// The directory that holds the running program; empty when it cannot be told.
std::string ProgramDirectory();
// `dir` beside the running program or beside one of its first few ancestors, the nearest first,
// where `dir`/`marker` is a directory; empty when there is none.
std::string FindNearProgram(const std::string& dir, const std::string& marker = "");
bool RemoveFile(const std::string& path);

}  // namespace engine
