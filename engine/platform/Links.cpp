/*
 * Checks web addresses and hands accepted ones to the desktop's opener. Open runs IsSafeWebLink
 * first, which splits the address into scheme, host, port and rest and checks each against a
 * narrow set of characters. Only then does it call g_launcher, normally SpawnDetached, which
 * starts the program and leaves a thread to wait for it. A true result from Open means the opener
 * started, not that a page was shown.
 */
#include "engine/platform/Links.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cctype>
#include <cerrno>
#include <cstring>
#include <string_view>
#include <thread>

#include "engine/platform/Log.h"

extern char** environ;

namespace engine {

namespace {
bool SpawnDetached(const std::vector<std::string>& argv) {
  std::vector<char*> args;
  // The pointers refer to the strings in argv, which must stay unchanged until the spawn returns.
  for (auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  pid_t pid;
  if (posix_spawnp(&pid, args[0], nullptr, nullptr, args.data(), environ) != 0) return false;
  // The opener may run for as long as it likes: it is reaped aside, never on the frame loop.
  std::thread([pid, url = argv.back()] {
    int status = 0;
    // Waiting collects the ended child, which would otherwise remain as a zombie; an interrupted
    // wait is repeated.
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) Log::Warning("[Links]: the opener failed for " + url);
  }).detach();
  return true;
}
Links::Launcher g_launcher = SpawnDetached;

bool Alpha(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool Digit(char c) { return c >= '0' && c <= '9'; }
bool Hex(char c) { return Digit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }
bool Unreserved(char c) { return Alpha(c) || Digit(c) || c == '-' || c == '.' || c == '_' || c == '~'; }
// strchr also matches the terminating null, so '\0' is ruled out first.
bool SubDelim(char c) { return c != '\0' && std::strchr("!$&'()*+,;=", c) != nullptr; }

// A host name of dot-separated labels of letters, digits and inner hyphens, or a dotted IPv4
// address, or a bracketed IPv6 one.
bool WellFormedHost(std::string_view h) {
  if (h.empty() || h.size() > 253) return false;
  if (h.front() == '[') {
    // The shortest bracketed form is "[::]", four characters. Only the character set is checked
    // inside the brackets, not the grouping.
    if (h.size() < 4 || h.back() != ']') return false;
    for (char c : h.substr(1, h.size() - 2))
      if (!Hex(c) && c != ':' && c != '.') return false;
    return true;
  }
  size_t start = 0;
  for (;;) {
    size_t dot = h.find('.', start);
    std::string_view label = h.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start);
    // An empty label refuses "a..b" and also a trailing dot, as in "example.com.".
    if (label.empty() || label.size() > 63 || label.front() == '-' || label.back() == '-') return false;
    for (char c : label)
      if (!Alpha(c) && !Digit(c) && c != '-') return false;
    if (dot == std::string_view::npos) return true;
    start = dot + 1;
  }
}

// Path, query and fragment: unreserved and sub-delimiting characters, ':', '@', '/', '?', and
// '%' followed by two hex digits; '#' once, before the fragment.
bool WellFormedRest(std::string_view r) {
  bool fragment = false;
  for (size_t i = 0; i < r.size(); ++i) {
    char c = r[i];
    if (c == '%') {
      // Both digits must lie inside the text: "/a%2F" passes, while "/a%2" ends too early.
      if (i + 2 >= r.size() || !Hex(r[i + 1]) || !Hex(r[i + 2])) return false;
      i += 2;
    } else if (c == '#') {
      if (fragment) return false;
      fragment = true;
    } else if (!Unreserved(c) && !SubDelim(c) && c != ':' && c != '@' && c != '/' && c != '?') {
      return false;
    }
  }
  return true;
}
}  // namespace

bool Links::IsSafeWebLink(const std::string& url) {
  if (url.size() > 2048) return false;
  std::string_view u = url;
  size_t colon = u.find("://");
  if (colon == std::string_view::npos) return false;
  std::string scheme;
  // Schemes ignore case, so "HTTPS" is accepted like "https".
  for (char c : u.substr(0, colon)) scheme += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (scheme != "http" && scheme != "https") return false;
  std::string_view rest = u.substr(colon + 3);
  size_t end = rest.find_first_of("/?#");
  std::string_view authority = rest.substr(0, end);
  // No user part: "https://bank.example@elsewhere" only shows one host and goes to another.
  if (authority.find('@') != std::string_view::npos) return false;
  std::string_view host = authority;
  size_t portAt = authority.rfind(':');
  // A colon inside an IPv6 address is not a port mark. In "[::1]" a ']' follows the last colon, so
  // no port is read; in "[::1]:8080" none follows, and the port is 8080.
  if (portAt != std::string_view::npos && authority.find(']', portAt) == std::string_view::npos) {
    std::string_view port = authority.substr(portAt + 1);
    // At most five digits keep n at 99999 or less, so the sum cannot overflow before the range
    // check.
    if (port.empty() || port.size() > 5) return false;
    int n = 0;
    for (char c : port) {
      if (!Digit(c)) return false;
      n = n * 10 + (c - '0');
    }
    if (n < 1 || n > 65535) return false;
    host = authority.substr(0, portAt);
  }
  if (!WellFormedHost(host)) return false;
  return end == std::string_view::npos || WellFormedRest(rest.substr(end));
}

bool Links::Open(const std::string& url) {
  if (!IsSafeWebLink(url)) {
    Log::Error("[Links]: refused to open " + url);
    return false;
  }
  if (!g_launcher({"xdg-open", url})) {
    Log::Warning("[Links]: could not open " + url);
    return false;
  }
  return true;
}

// An empty launcher restores the default one.
void Links::SetLauncher(Launcher launcher) { g_launcher = launcher ? std::move(launcher) : SpawnDetached; }

}  // namespace engine
