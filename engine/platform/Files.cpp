/*
 * Handles the game's files on a POSIX system: choosing and locking a data directory, capped reads,
 * crash-resistant writes, and lookups relative to the program. The data directory is shared static
 * state: Set fills it, File builds paths from it, and Claim locks whichever directory is current,
 * so Set or UseDefault comes before Claim. Text and binary reads go through ReadRegularFile, while
 * WriteWholeFile passes ordinary targets to WriteFileAtomic. RemoveStaleTemporaries clears what
 * interrupted atomic writes left behind and has to run before this process starts writing to the
 * same path. Failures come back as false, nullopt or an empty string, in several calls with a
 * reason in the optional error.
 */
#include "engine/platform/Files.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace engine {

namespace fs = std::filesystem;

namespace {
std::string g_dataDir;
// The open descriptor is what holds the lock; -1 means nothing is claimed.
int g_claimFd = -1;
// The directory the lock belongs to, kept apart from g_dataDir because Set can change that one
// while the claim stands.
std::string g_claimedDir;
}

// A variable that is set but empty counts as unset. With XDG_DATA_HOME=/x the result is
// /x/brewpop; with neither variable it is a path relative to the working directory.
std::string DataDirectory::DefaultPath() {
  if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x) return std::string(x) + "/brewpop";
  if (const char* h = std::getenv("HOME"); h && *h) return std::string(h) + "/.local/share/brewpop";
  return "brewpop-data";
}

// g_dataDir changes only after every check has passed, so a failed call keeps the earlier
// directory. An existing claim is not moved: call Claim again afterwards.
bool DataDirectory::Set(const std::string& dir, std::string* error) {
  std::error_code ec;
  if (dir.empty()) {
    if (error) *error = "the data directory is empty";
    return false;
  }
  fs::create_directories(dir, ec);
  std::error_code createError = ec;  // the reason to report: the check below would replace it
  // This check decides the outcome, not the result of the creation: a directory that already
  // exists is fine.
  if (!fs::is_directory(dir, ec)) {
    if (!createError) createError = ec;
    if (error) *error = "cannot create the data directory " + dir + (createError ? ": " + createError.message() : "");
    return false;
  }
  // Search permission (X_OK) is needed as well, since files inside a directory cannot be opened
  // without it.
  if (access(dir.c_str(), R_OK | W_OK | X_OK) != 0) {
    if (error) *error = "the data directory " + dir + " is not writable: " + std::strerror(errno);
    return false;
  }
  g_dataDir = dir;
  return true;
}

bool DataDirectory::UseDefault(std::string* error) { return Set(DefaultPath(), error); }

// Repeating the call for the same directory does nothing. After a change of directory the old lock
// is dropped first, so if the new one cannot be taken, no claim is left.
bool DataDirectory::Claim(std::string* error) {
  if (g_claimFd >= 0 && g_claimedDir == g_dataDir) return true;
  Release();
  std::string path = File("lock");
  // O_CLOEXEC keeps a program started through exec from inheriting the descriptor, which would
  // hold the lock after this process has let go.
  int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) {
    if (error) *error = "cannot open the lock file " + path + ": " + std::strerror(errno);
    return false;
  }
  // LOCK_NB makes a held lock fail at once with EWOULDBLOCK instead of waiting for the other copy
  // to exit.
  if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    int e = errno;
    close(fd);
    if (error)
      *error = e == EWOULDBLOCK ? "the data directory " + g_dataDir + " is in use by another running copy of the game"
                                : "cannot lock " + path + ": " + std::strerror(e);
    return false;
  }
  g_claimFd = fd;
  g_claimedDir = g_dataDir;
  return true;
}

void DataDirectory::Release() {
  if (g_claimFd < 0) return;
  close(g_claimFd);  // the lock goes with the descriptor
  g_claimFd = -1;
  g_claimedDir.clear();
}

const std::string& DataDirectory::Path() { return g_dataDir; }

std::string DataDirectory::File(const std::string& name) {
  return g_dataDir.empty() ? name : g_dataDir + "/" + name;
}

namespace {
const char* KindOf(mode_t mode) {
  if (S_ISDIR(mode)) return "a directory";
  if (S_ISFIFO(mode)) return "a named pipe";
  if (S_ISCHR(mode)) return "a character device";
  if (S_ISBLK(mode)) return "a block device";
  if (S_ISSOCK(mode)) return "a socket";
  return "not a regular file";
}
}  // namespace

std::optional<std::string> ReadRegularFile(const std::string& path, size_t maxBytes, std::string* error) {
  auto fail = [&](const std::string& why) -> std::optional<std::string> {
    if (error) *error = why;
    return std::nullopt;
  };
  auto notFile = [&](mode_t mode) {
    std::string kind = KindOf(mode);
    // Keeps the wording readable for both forms of KindOf: "is a directory, not a file", but plain
    // "is not a regular file".
    return fail(kind.rfind("not ", 0) == 0 ? "is " + kind : "is " + kind + ", not a file");
  };
  // Look before opening: opening a pipe waits for a writer, and some devices act on open.
  struct stat st{};
  if (stat(path.c_str(), &st) != 0) return fail(errno == ENOENT ? "does not exist" : std::strerror(errno));
  if (!S_ISREG(st.st_mode)) return notFile(st.st_mode);
  // O_NONBLOCK keeps the open from hanging if a pipe has taken the file's place, and O_NOCTTY
  // keeps a terminal from becoming the controlling one.
  int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) return fail(std::strerror(errno));
  // The path may have been swapped between the look and the open.
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    close(fd);
    return notFile(st.st_mode);
  }
  auto tooLarge = [&](uint64_t size) {
    close(fd);
    return fail("is " + std::to_string(size) + " bytes, more than the " + std::to_string(maxBytes) + " allowed");
  };
  // Refuses by the reported size before allocating; the loop below applies the cap again to what
  // is really read.
  if (static_cast<uint64_t>(st.st_size) > maxBytes) return tooLarge(static_cast<uint64_t>(st.st_size));
  std::string text;
  text.resize(static_cast<size_t>(st.st_size));
  size_t got = 0;
  for (;;) {
    // A full buffer does not prove the end of the file, so it grows and reads again until read
    // returns 0. Growth stops at maxBytes + 1: with a cap of 10, a file of exactly 10 bytes gets
    // an 11-byte buffer and ends normally, while an eleventh byte fills it and is refused.
    if (got == text.size()) {
      if (text.size() > maxBytes) return tooLarge(text.size());
      text.resize(std::min(maxBytes + 1, text.size() + 4096));  // a file that grows while read
    }
    ssize_t n = read(fd, text.data() + got, text.size() - got);
    if (n < 0) {
      if (errno == EINTR) continue;
      int e = errno;
      close(fd);
      return fail(std::strerror(e));
    }
    if (n == 0) break;
    got += static_cast<size_t>(n);
  }
  close(fd);
  if (got > maxBytes) return fail("is more than the " + std::to_string(maxBytes) + " bytes allowed");
  // Cuts off the unused tail, which also covers a file that shrank after its size was taken.
  text.resize(got);
  return text;
}

std::optional<std::string> ReadFile(const std::string& path) { return ReadRegularFile(path, kDefaultReadCap); }

std::optional<std::vector<unsigned char>> ReadBinaryFile(const std::string& path, size_t maxBytes, std::string* error) {
  auto text = ReadRegularFile(path, maxBytes, error);
  if (!text) return std::nullopt;
  return std::vector<unsigned char>(text->begin(), text->end());
}

namespace {
constexpr const char* kTempMark = ".tmp";  // path + ".tmp<pid>.<n>"

// The writer's process of a temporary's name ("save.sum.tmp4242.7" -> 4242), or 0 when the name
// is not one of a temporary.
long TemporaryWriter(const std::string& name) {
  size_t mark = name.rfind(kTempMark);
  if (mark == std::string::npos || mark == 0) return 0;
  const char* p = name.c_str() + mark + std::strlen(kTempMark);
  char* end = nullptr;
  long pid = std::strtol(p, &end, 10);
  // The first character must be 1 to 9 because strtol would also accept spaces, a sign or leading
  // zeros. A dot and at least one digit have to follow the number.
  if (end == p || *p < '1' || *p > '9' || *end != '.' || !end[1]) return 0;
  for (const char* q = end + 1; *q; ++q)
    if (*q < '0' || *q > '9') return 0;
  return pid;
}
}  // namespace

void RemoveStaleTemporaries(const std::string& path) {
  fs::path p(path);
  std::string stem = p.filename().string();
  fs::path dir = p.parent_path().empty() ? fs::path(".") : p.parent_path();
  std::error_code ec;
  for (auto& f : fs::directory_iterator(dir, ec)) {
    std::string name = f.path().filename().string();
    long pid = TemporaryWriter(name);
    std::string of = name.substr(0, name.rfind(kTempMark));  // the file it was written for
    // Takes temporaries of the path itself and of names extending it with a dot: for "save", both
    // "save.tmp4242.7" and "save.sum.tmp4242.7" match, but "savegame.tmp4242.7" does not.
    if (pid <= 0 || (of != stem && of.rfind(stem + ".", 0) != 0)) continue;
    // Called before this process writes there: a temporary of its own number is a dead writer's.
    bool running = pid != getpid() && (kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM);
    if (running || !f.is_regular_file(ec)) continue;
    fs::remove(f.path(), ec);
  }
}

// Writes a temporary beside the target, flushes it and renames it over the target, so a reader
// opening the path gets the old content or the complete new one, never a part.
bool WriteFileAtomic(const std::string& path, const void* data, size_t size, std::string* error) {
  static std::atomic<unsigned> counter{0};
  // The process id separates running copies and the atomic counter separates calls within one.
  // Staying in the target's directory keeps the rename on one file system. TemporaryWriter parses
  // this format, so change both together.
  std::string tmp = path + kTempMark + std::to_string(getpid()) + "." + std::to_string(counter++);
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
  // The data must reach the disk before the rename, or a crash could leave the final name on
  // incomplete content.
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
  // Syncing the directory is best effort: the new content is already in place, so a failure here
  // is not reported.
  if (dfd >= 0) {
    fsync(dfd);
    close(dfd);
  }
  return true;
}

bool WriteWholeFile(const std::string& path, const void* data, size_t size, std::string* error) {
  struct stat st{};
  // A missing or regular target is replaced atomically. Others, such as a device or pipe, are
  // written in place, because a rename would put a regular file where the node was.
  if (stat(path.c_str(), &st) != 0 || S_ISREG(st.st_mode)) return WriteFileAtomic(path, data, size, error);
  auto fail = [&](const char* what) {
    if (error) *error = std::string(what) + " " + path + ": " + std::strerror(errno);
    return false;
  };
  if (S_ISDIR(st.st_mode)) {
    errno = EISDIR;
    return fail("cannot write");
  }
  // With O_NONBLOCK, opening a pipe that has no reader fails instead of waiting for one.
  int fd = open(path.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) return fail("cannot open");
  const char* p = static_cast<const char*>(data);
  for (size_t left = size; left > 0;) {
    ssize_t n = write(fd, p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      int e = errno;
      close(fd);
      // close may overwrite errno, and fail builds its message from it.
      errno = e;
      return fail("cannot write");
    }
    p += n;
    left -= static_cast<size_t>(n);
  }
  if (close(fd) != 0) return fail("cannot close");
  return true;
}

bool FileExists(const std::string& path) {
  std::error_code ec;
  return fs::exists(path, ec);
}

// False covers both a failed removal and a path that did not exist.
bool RemoveFile(const std::string& path) {
  std::error_code ec;
  return fs::remove(path, ec);
}

std::string MakeTempDirectory(const std::string& prefix) {
  std::error_code ec;
  fs::path base = fs::temp_directory_path(ec);
  if (ec) base = "/tmp";
  std::string pattern = (base / (prefix + "-XXXXXX")).string();
  // mkdtemp replaces the six X characters in place, so it needs a writable, null-terminated
  // buffer. Its result points into buf and is copied into the returned string.
  std::vector<char> buf(pattern.begin(), pattern.end());
  buf.push_back('\0');
  char* made = mkdtemp(buf.data());
  return made ? made : "";
}

std::string ProgramDirectory() {
  std::error_code ec;
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  return ec ? "" : exe.parent_path().string();
}

// Climbs from the program's directory through at most five levels. For a program in /opt/game/bin
// it tries /opt/game/bin/dir, /opt/game/dir, /opt/dir and /dir. A non-empty marker must be a
// directory inside the candidate, yet the candidate itself is returned.
std::string FindNearProgram(const std::string& dir, const std::string& marker) {
  std::error_code ec;
  fs::path p = ProgramDirectory();
  for (int up = 0; up < 5 && !p.empty(); ++up, p = p.parent_path()) {
    fs::path candidate = p / dir;
    if (fs::is_directory(marker.empty() ? candidate : candidate / marker, ec)) return candidate.string();
    // The root is its own parent, so without this stop it would be tried again.
    if (p == p.parent_path()) break;
  }
  return "";
}

}  // namespace engine
