#pragma once
// What the fuzz targets share: a private copy of some content to write inputs into, and the
// file an input replaces, put back after each run.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace fuzz {

// A new temporary directory, removed when the fuzzer exits.
inline std::string TempDirectory(const char* tag) {
  static std::string made;  // one a process
  if (!made.empty()) std::abort();
  made = (std::filesystem::temp_directory_path() / (std::string("brewpop-fuzz-") + tag + "-XXXXXX")).string();
  if (!mkdtemp(made.data())) std::abort();
  std::atexit([] {
    std::error_code ec;
    std::filesystem::remove_all(made, ec);
  });
  return made;
}

// A copy of `from` in a new temporary directory.
inline std::string CopyToTemp(const std::string& from, const char* tag) {
  std::string dir = TempDirectory(tag);
  std::filesystem::copy(from, dir, std::filesystem::copy_options::recursive);
  return dir;
}

inline std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

inline void WriteAll(const std::string& path, const uint8_t* data, size_t size) {
  std::ofstream(path, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data),
                                                                static_cast<std::streamsize>(size));
}

// Puts `path` in place of the input for the life of the object, then its original back.
class Replaced {
 public:
  Replaced(std::string path, const uint8_t* data, size_t size) : path_(std::move(path)), original_(ReadAll(path_)) {
    WriteAll(path_, data, size);
  }
  ~Replaced() { WriteAll(path_, reinterpret_cast<const uint8_t*>(original_.data()), original_.size()); }

 private:
  std::string path_, original_;
};

// The source tree: BREWPOP_SOURCE_DIR, else the working directory (the run script's).
inline std::string Source(const std::string& relative) {
  const char* root = std::getenv("BREWPOP_SOURCE_DIR");
  return (root && *root ? std::string(root) + "/" : std::string()) + relative;
}

}  // namespace fuzz
