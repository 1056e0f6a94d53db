#include "engine/platform/Files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace engine {

namespace fs = std::filesystem;

namespace {
std::string g_dataDir;
}

std::string DataDirectory::DefaultPath() {
  if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x) return std::string(x) + "/brewpop";
  if (const char* h = std::getenv("HOME"); h && *h) return std::string(h) + "/.local/share/brewpop";
  return "brewpop-data";
}

bool DataDirectory::Set(const std::string& dir, std::string* error) {
  std::error_code ec;
  if (dir.empty()) {
    if (error) *error = "the data directory is empty";
    return false;
  }
  fs::create_directories(dir, ec);
  std::error_code createError = ec;  // the reason to report: the check below would replace it
  if (!fs::is_directory(dir, ec)) {
    if (!createError) createError = ec;
    if (error) *error = "cannot create the data directory " + dir + (createError ? ": " + createError.message() : "");
    return false;
  }
  if (access(dir.c_str(), R_OK | W_OK | X_OK) != 0) {
    if (error) *error = "the data directory " + dir + " is not writable: " + std::strerror(errno);
    return false;
  }
  g_dataDir = dir;
  return true;
}

bool DataDirectory::UseDefault(std::string* error) { return Set(DefaultPath(), error); }

const std::string& DataDirectory::Path() { return g_dataDir; }

std::string DataDirectory::File(const std::string& name) {
  return g_dataDir.empty() ? name : g_dataDir + "/" + name;
}

std::optional<std::string> ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

std::optional<std::vector<unsigned char>> ReadBinaryFile(const std::string& path) {
  auto text = ReadFile(path);
  if (!text) return std::nullopt;
  return std::vector<unsigned char>(text->begin(), text->end());
}

bool WriteFileAtomic(const std::string& path, const void* data, size_t size, std::string* error) {
  static std::atomic<unsigned> counter{0};
  std::string tmp = path + ".tmp" + std::to_string(getpid()) + "." + std::to_string(counter++);
  auto fail = [&](const char* what) {
    if (error) *error = std::string(what) + " " + tmp + ": " + std::strerror(errno);
    unlink(tmp.c_str());
    return false;
  };
  int fd = open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return fail("cannot create");
  const char* p = static_cast<const char*>(data);
  size_t left = size;
  while (left > 0) {
    ssize_t n = write(fd, p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      close(fd);
      return fail("cannot write");
    }
    p += n;
    left -= static_cast<size_t>(n);
  }
  if (fsync(fd) != 0) {
    close(fd);
    return fail("cannot flush");
  }
  if (close(fd) != 0) return fail("cannot close");
  if (rename(tmp.c_str(), path.c_str()) != 0) return fail("cannot rename");
  // Make the rename itself durable.
  std::string dir = fs::path(path).parent_path().string();
  if (dir.empty()) dir = ".";
  int dfd = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dfd >= 0) {
    fsync(dfd);
    close(dfd);
  }
  return true;
}

bool FileExists(const std::string& path) {
  std::error_code ec;
  return fs::exists(path, ec);
}

bool RemoveFile(const std::string& path) {
  std::error_code ec;
  return fs::remove(path, ec);
}

}  // namespace engine
