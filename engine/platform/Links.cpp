#include "engine/platform/Links.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cctype>

#include "engine/platform/Log.h"

extern char** environ;

namespace engine {

namespace {
bool SpawnDetached(const std::vector<std::string>& argv) {
  std::vector<char*> args;
  for (auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  pid_t pid;
  if (posix_spawnp(&pid, args[0], nullptr, nullptr, args.data(), environ) != 0) return false;
  // The opener returns quickly; reap it so it leaves no zombie.
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}
Links::Launcher g_launcher = SpawnDetached;
}  // namespace

bool Links::IsSafeWebLink(const std::string& url) {
  std::string lower;
  for (char c : url.substr(0, 8)) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  size_t hostStart;
  if (lower.rfind("https://", 0) == 0) hostStart = 8;
  else if (lower.rfind("http://", 0) == 0) hostStart = 7;
  else return false;
  if (url.size() <= hostStart || url.size() > 2048) return false;
  if (url[hostStart] == '/' || url[hostStart] == '-') return false;
  for (unsigned char c : url) {
    if (c <= 0x20 || c >= 0x7f) return false;  // spaces, controls, raw non-ASCII
    switch (c) {
      case '"': case '\'': case '`': case '\\': case '<': case '>': case '|': case ';':
      case '$': case '&': case '(': case ')': case '{': case '}': case '^': case '*':
        return false;  // shell metacharacters: no honest link of ours needs them unescaped
      default:
        break;
    }
  }
  return true;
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

void Links::SetLauncher(Launcher launcher) { g_launcher = launcher ? std::move(launcher) : SpawnDetached; }

}  // namespace engine
