/*
 * Translates texts through gettext and keeps track of which language is current. Choose picks a
 * language and Use checks it; Switch then binds the catalogue folder, points LANGUAGE at the code
 * and raises the generation. Tr and TrN look texts up, and Tr also remembers which message each
 * shown text came from, so that Retranslated can show it again after a switch. One State behind
 * one mutex holds all this. The mutex is not recursive, so a method that calls another locking one
 * must do so without holding it.
 */
#include "engine/platform/Language.h"

#include <libintl.h>

#include <algorithm>
#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <optional>
#include <unordered_map>
#include <unordered_set>

#include "engine/platform/Files.h"
#include "engine/platform/Log.h"
#include "engine/platform/Preferences.h"

namespace engine {

namespace {
namespace fs = std::filesystem;
constexpr const char* kDomain = "brewpop";

// `code` is both the name of the catalogue's folder and the key that Use compares, so the two must
// match exactly.
struct Known {
  const char* code;
  const char* name;
};
// Every language the game has a catalogue for, each named in itself.
constexpr Known kNames[] = {
    {"en", "English"}, {"de", "Deutsch"}, {"es", "Español"}, {"fr", "Français"}, {"pt_BR", "Português (Brasil)"},
};

struct State {
  std::mutex lock;
  std::string current = "en";
  std::string directory;  // set by SetCatalogueDirectory; else searched
  // Empty until the first switch, which is how Use and SetCatalogueDirectory tell whether gettext
  // has been set up.
  std::string bound;      // the folder the domain is bound to
  unsigned generation = 0;
  // The system's LANGUAGE, kept before the first switch writes ours there; given back at the end.
  bool switched = false;
  std::optional<std::string> systemLanguage;
  std::unordered_map<std::string, std::string> origin;  // a translation -> its message
  std::unordered_set<std::string> plurals;  // the singulars TrN looked up
};
State& state() {
  static State s;
  return s;
}

// Takes no lock, because callers hold it already. The installed path is the last resort and is
// returned without a look at the disk.
std::string SearchedDirectory() {
  if (std::string near = FindNearProgram("locale"); !near.empty()) return near;
  std::error_code ec;
  if (std::string bin = ProgramDirectory(); !bin.empty()) {
    // The ".." parts are resolved as text: /a/bin joined with ../share gives /a/share.
    fs::path beside = (fs::path(bin) / BREWPOP_LOCALE_FROM_BIN).lexically_normal();
    if (fs::is_directory(beside, ec)) return beside.string();
  }
  return BREWPOP_INSTALLED_LOCALE;
}

// Binds the domain to the catalogue folder, once per folder. Messages are looked up in the
// locale's LC_MESSAGES category, which must not be "C" (gettext then answers every message
// with itself): C.UTF-8 is there on every glibc system, whatever locales are installed.
void Bind(State& s) {
  std::string dir = s.directory.empty() ? SearchedDirectory() : s.directory;
  if (dir == s.bound) return;
  // A static initialiser runs once per process, so the warning appears at most once however often
  // the folder changes.
  static const bool localeSet = [] {
    if (std::setlocale(LC_MESSAGES, "C.UTF-8")) return true;
    Log::Warning("[Language]: no C.UTF-8 locale; texts stay in English");
    return false;
  }();
  (void)localeSet;
  bindtextdomain(kDomain, dir.c_str());
  // Translations come back as UTF-8 whatever encoding a catalogue was written in.
  bind_textdomain_codeset(kDomain, "UTF-8");
  s.bound = dir;
}

// gettext reads LANGUAGE at each look-up; textdomain() tells it that the loaded catalogues changed.
void Switch(State& s, const std::string& code) {
  Bind(s);
  // Only the first switch may save the variable. With "fr" from the system and a switch to "de",
  // saving again at the next switch would record our own "de" as the system's.
  if (!s.switched) {
    const char* system = std::getenv("LANGUAGE");
    s.systemLanguage = system ? std::optional<std::string>(system) : std::nullopt;
    s.switched = true;
  }
  setenv("LANGUAGE", code.c_str(), 1);
  textdomain(kDomain);
  s.current = code;
  // Raised even when the code stays the same, since a new folder can bring other texts.
  ++s.generation;
}

bool HasCatalogue(const std::string& dir, const std::string& code) {
  std::error_code ec;
  return fs::is_regular_file(fs::path(dir) / code / "LC_MESSAGES" / (std::string(kDomain) + ".mo"), ec);
}
}  // namespace

// English needs no catalogue file and is always listed. This takes the lock through
// CatalogueDirectory, so call it without holding the lock.
std::vector<Language::Info> Language::Available() {
  std::string dir = CatalogueDirectory();
  std::vector<Info> out;
  for (const Known& k : kNames)
    if (std::string_view(k.code) == "en" || HasCatalogue(dir, k.code)) out.push_back({k.code, k.name});
  return out;
}

// Cuts the encoding and modifier first: "de_DE.UTF-8" becomes "de_DE", which has no exact entry,
// and its language part then finds "de".
std::string Language::Match(std::string_view wanted) {
  wanted = wanted.substr(0, wanted.find_first_of(".@"));
  if (wanted.empty() || wanted == "C" || wanted == "POSIX") return "";
  std::string_view language = wanted.substr(0, wanted.find('_'));
  std::vector<Info> available = Available();
  // Exact codes are tried over the whole list first, so a country's own catalogue wins over a
  // sibling's.
  for (const Info& i : available)
    if (i.code == wanted) return i.code;
  // A country the game has no catalogue for takes the language's other one (pt_PT reads pt_BR).
  for (const Info& i : available)
    if (std::string_view(i.code).substr(0, i.code.find('_')) == language) return i.code;
  return "";
}

std::string Language::FromEnvironment() {
  std::optional<std::string> language;
  {
    State& s = state();
    std::lock_guard<std::mutex> hold(s.lock);
    const char* now = std::getenv("LANGUAGE");
    // After a switch the variable holds the game's own choice, so the saved value stands in for
    // it. The copy also lets the lock go before Match, which takes it again.
    language = s.switched ? s.systemLanguage : now ? std::optional<std::string>(now) : std::nullopt;
  }
  auto variable = [&](const char* name) -> std::string_view {
    if (std::string_view(name) == "LANGUAGE") return language ? std::string_view(*language) : "";
    const char* v = std::getenv(name);
    return v ? v : "";
  };
  // The first variable that is set decides, even when nothing matches it: LC_ALL=it_IT with
  // LANG=de_DE and no LANGUAGE gives "en".
  std::string_view locale;
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"})
    if (locale = variable(name); !locale.empty()) break;
  // As gettext does, LANGUAGE counts only when the locale is not C.
  std::string_view base = locale.substr(0, locale.find_first_of(".@"));
  if (base.empty() || base == "C" || base == "POSIX") return "en";
  std::string_view list = variable("LANGUAGE");
  while (!list.empty()) {
    std::string_view entry = list.substr(0, list.find(':'));
    // Drops the entry and its colon; the last entry has no colon, so the count is capped at what
    // is left. "fr:de" loses 3 characters, then 2.
    list.remove_prefix(std::min(list.size(), entry.size() + 1));
    if (std::string code = Match(entry); !code.empty()) return code;
  }
  std::string code = Match(locale);
  return code.empty() ? "en" : code;
}

// Each source falls through to the next when its language is unavailable, for example a stored one
// whose catalogue is gone. `asked` must be an exact code, as it does not pass through Match.
void Language::Choose(const std::string& asked) {
  if (!asked.empty() && Use(asked)) return;
  if (std::string stored = Preferences::GetString(kPreference); !stored.empty() && Use(stored)) return;
  Use(FromEnvironment());
}

bool Language::Use(const std::string& code) {
  bool known = false;
  for (const Info& i : Available()) known = known || i.code == code;
  if (!known) return false;
  State& s = state();
  std::lock_guard<std::mutex> hold(s.lock);
  // The first call switches even to "en", to bind the folder; after that, choosing the current
  // language again leaves the generation alone.
  if (s.current != code || s.bound.empty()) Switch(s, code);
  return true;
}

const std::string& Language::Current() { return state().current; }

unsigned Language::Generation() { return state().generation; }

// Before the first switch the folder is only remembered; later it is bound at once. An empty `dir`
// brings the search back.
void Language::SetCatalogueDirectory(const std::string& dir) {
  State& s = state();
  std::lock_guard<std::mutex> hold(s.lock);
  s.directory = dir;
  if (!s.bound.empty()) Switch(s, s.current);
}

std::string Language::CatalogueDirectory() {
  State& s = state();
  std::lock_guard<std::mutex> hold(s.lock);
  return s.directory.empty() ? SearchedDirectory() : s.directory;
}

std::string Language::NameOf(const std::string& code) {
  for (const Known& k : kNames)
    if (code == k.code) return k.name;
  return code;
}

std::vector<std::string> Language::MessagesLookedUp() {
  State& s = state();
  std::lock_guard<std::mutex> hold(s.lock);
  std::vector<std::string> out;
  for (auto& [shown, message] : s.origin) out.push_back(message);
  out.insert(out.end(), s.plurals.begin(), s.plurals.end());
  std::sort(out.begin(), out.end());
  out.erase(std::unique(out.begin(), out.end()), out.end());
  return out;
}

void Language::UnloadStatic() {
  State& s = state();
  std::lock_guard<std::mutex> hold(s.lock);
  s.directory.clear();
  s.origin.clear();
  s.plurals.clear();
  // This must precede the restore below, because Switch writes LANGUAGE itself.
  if (s.current != "en") Switch(s, "en");
  if (s.switched) {
    if (s.systemLanguage) setenv("LANGUAGE", s.systemLanguage->c_str(), 1);
    else unsetenv("LANGUAGE");
    textdomain(kDomain);
    // Lets the next switch save the system's value afresh.
    s.switched = false;
  }
}

std::string Tr(const char* message) {
  if (!message || !*message) return "";  // "" would answer with the catalogue's header
  State& s = state();
  std::lock_guard<std::mutex> hold(s.lock);
  // English skips gettext, so it works without any catalogue.
  std::string out = s.current == "en" ? message : dgettext(kDomain, message);
  // When two messages share a translation, the first one looked up keeps the entry.
  s.origin.try_emplace(out, message);
  return out;
}

std::string TrN(const char* singular, const char* plural, long n) {
  std::string form;
  {
    State& s = state();
    std::lock_guard<std::mutex> hold(s.lock);
    // The magnitude picks the form while the signed number is shown: -1 gives "-1 move". The
    // finished text is not entered in `origin`.
    unsigned long count = n < 0 ? static_cast<unsigned long>(-n) : static_cast<unsigned long>(n);
    form = s.current == "en" ? (count == 1 ? singular : plural) : dngettext(kDomain, singular, plural, count);
    s.plurals.insert(singular);
  }
  return Format(form, n);
}

std::string Retranslated(const std::string& shown) {
  std::string message;
  {
    State& s = state();
    std::lock_guard<std::mutex> hold(s.lock);
    auto it = s.origin.find(shown);
    // The inner block ends before Tr is called, because Tr takes the same lock.
    if (it == s.origin.end()) return shown;
    message = it->second;
  }
  return Tr(message);
}

std::string FormatArgs(std::string_view pattern, const std::vector<std::string>& args) {
  std::string out;
  out.reserve(pattern.size());
  for (size_t i = 0; i < pattern.size(); ++i) {
    size_t close = pattern[i] == '{' ? pattern.find('}', i) : std::string_view::npos;
    // Accepts one or two characters between the braces, so "{0}" and "{12}" can be replaced, while
    // "{}" and "{123}" stay as written. So does an index without an argument.
    if (close != std::string_view::npos && close > i + 1 && close - i <= 3) {
      int index = 0;
      bool digits = true;
      for (size_t k = i + 1; k < close; ++k) {
        digits = digits && pattern[k] >= '0' && pattern[k] <= '9';
        index = index * 10 + (pattern[k] - '0');
      }
      if (digits && index < static_cast<int>(args.size())) {
        out += args[static_cast<size_t>(index)];
        // The loop's own step then moves past the brace. Inserted text is not scanned again, so
        // braces inside an argument stay.
        i = close;
        continue;
      }
    }
    out += pattern[i];
  }
  return out;
}

}  // namespace engine
