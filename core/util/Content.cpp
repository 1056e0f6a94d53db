/*
 * Finds the content directory once, then reads and parses JSON from it with errors that name the
 * file. Directory caches its answer in function-local statics, which SetDirectory replaces.
 * LoadJson builds the path, ReadText checks that it stays inside the root before opening it, and
 * ParseJson screens the text before building a document.
 */
#include "core/util/Content.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "core/util/Curve.h"
#include "engine/platform/Files.h"

namespace core {

namespace fs = std::filesystem;
using nlohmann::json;

namespace {
std::string& dir() {
  static std::string d;
  return d;
}
// Remembers that a search took place, so a failed one is not repeated on every call to Directory.
bool& searched() {
  static bool done = false;
  return done;
}
const char* EnvironmentDirectory() {
  const char* env = std::getenv("BREWPOP_CONTENT_DIR");
  // A variable that is set but empty counts as unset.
  return env && *env ? env : nullptr;
}
// The installed places: the data directory beside the program, then the one compiled in.
std::vector<std::string> InstalledCandidates() {
  std::vector<std::string> out;
  if (std::string bin = engine::ProgramDirectory(); !bin.empty())
    out.push_back((fs::path(bin) / BREWPOP_CONTENT_FROM_BIN).lexically_normal().string());
  // Skips the compiled-in directory when it equals the one beside the program, so it is neither
  // tried nor listed twice.
  if (out.empty() || out.back() != BREWPOP_INSTALLED_CONTENT) out.push_back(BREWPOP_INSTALLED_CONTENT);
  return out;
}
bool HoldsContent(const std::string& d) {
  // The error_code overload reports a failure as false instead of throwing.
  std::error_code ec;
  return fs::is_directory(fs::path(d) / "settings", ec);
}

// A first pass over the text that builds nothing: it stops at the first fault, knows the field
// it was in, and refuses nesting before any memory is spent on it.
class Screen : public nlohmann::json_sax<json> {
 public:
  std::string fault, field;
  bool syntax = false;

  bool null() override { return Value(); }
  bool boolean(bool) override { return Value(); }
  bool number_integer(number_integer_t) override { return Value(); }
  bool number_unsigned(number_unsigned_t) override { return Value(); }
  bool number_float(number_float_t, const string_t&) override { return Value(); }
  bool string(string_t&) override { return Value(); }
  bool binary(binary_t&) override { return Value(); }
  bool start_object(std::size_t) override { return Open(false); }
  bool start_array(std::size_t) override { return Open(true); }
  bool key(string_t& k) override {
    // A key arrives only inside an object, so the innermost frame exists and belongs to that
    // object.
    frames_.back().key = k;
    return true;
  }
  bool end_object() override { return Close(); }
  bool end_array() override { return Close(); }
  bool parse_error(std::size_t, const std::string& token, const nlohmann::detail::exception& e) override {
    field = Where();
    // Id 406 is the library's out-of-range error for a number such as 1e999; its syntax is valid,
    // so it is reported as a field fault.
    if (e.id == 406) {
      fault = token + " is too large for any number";
    } else {
      syntax = true;
      fault = e.what();
    }
    return false;
  }

 private:
  struct Frame {
    bool array;
    size_t next = 0;
    std::string key;
  };
  std::vector<Frame> frames_;

  // Joins the open frames into a path. Inside key "levels", second element, key "size", this gives
  // "levels[1].size". A frame that has no key yet adds nothing.
  std::string Where() const {
    std::string at;
    for (const Frame& f : frames_) {
      if (f.array) at += "[" + std::to_string(f.next) + "]";
      else if (!f.key.empty()) at += (at.empty() ? "" : ".") + f.key;
    }
    return at;
  }
  // Counts a finished array element, so that next holds the index of the element being read when a
  // fault occurs.
  bool Value() {
    if (!frames_.empty() && frames_.back().array) ++frames_.back().next;
    return true;
  }
  bool Open(bool array) {
    // With kMaxNesting containers open, the next is refused before its frame is pushed; Where then
    // names the field that would have held it.
    if (static_cast<int>(frames_.size()) >= Content::kMaxNesting) {
      field = Where();
      fault = "nests deeper than " + std::to_string(Content::kMaxNesting) + " levels";
      return false;
    }
    frames_.push_back({array, 0, {}});
    return true;
  }
  bool Close() {
    frames_.pop_back();
    // Once popped, the closed container is itself one finished value of its parent, which may be
    // an array.
    return Value();
  }
};
}  // namespace

const std::string& Content::Directory() {
  if (dir().empty() && !searched()) {
    searched() = true;
    // A directory named by the environment is used as it is, like --content, so its faults are told.
    if (const char* env = EnvironmentDirectory()) return dir() = env;
    dir() = engine::FindNearProgram("content", "settings");
    // The first candidate that qualifies makes dir() non-empty, which stops later ones from
    // replacing it.
    for (const std::string& c : InstalledCandidates())
      if (dir().empty() && HoldsContent(c)) dir() = c;
  }
  return dir();
}

std::string Content::NotFoundMessage() {
  std::string bin = engine::ProgramDirectory();
  std::string m = "no content found (a folder holding settings/); looked for content/ in " +
                  (bin.empty() ? std::string("the program's folder") : bin) + " and the folders above it, then in:";
  for (const std::string& c : InstalledCandidates()) m += "\n  " + c;
  return m + "\nname it with --content DIR or BREWPOP_CONTENT_DIR";
}

void Content::SetDirectory(const std::string& d) {
  dir() = d;
  // An empty name clears the flag, so the next call to Directory searches again.
  searched() = !d.empty();
}

// The root must exist, but the tail of the path may be missing; ReadText then reports a missing
// file as unreadable, not as outside.
bool Content::Inside(const std::string& path, const std::string& root) {
  std::error_code ec;
  fs::path r = fs::canonical(root, ec);
  if (ec) return false;
  fs::path p = fs::weakly_canonical(path, ec);
  if (ec) return false;
  // Compares whole path components: /a/content2 is not inside /a/content, though a plain text
  // prefix test would accept it.
  auto [ri, pi] = std::mismatch(r.begin(), r.end(), p.begin(), p.end());
  return ri == r.end();
}

std::string Content::ReadText(const std::string& path, size_t maxBytes, const std::string& root) {
  const std::string& inside = root.empty() ? Directory() : root;
  if (!Inside(path, inside)) {
    std::error_code ec;
    throw ContentError(path + ": lies outside the content directory " + inside + " (it leads to " +
                       fs::weakly_canonical(path, ec).string() + ")");
  }
  std::string why;
  auto text = engine::ReadRegularFile(path, maxBytes, &why);
  if (!text) throw ContentError(path + ": cannot be read: " + why);
  return std::move(*text);
}

// Screens first, because the second pass allocates the whole document. A handler that returns
// false ends sax_parse, leaving the reason in fault and the path in field.
json Content::ParseJson(const std::string& path, const std::string& text) {
  Screen screen;
  if (!json::sax_parse(text, &screen) || !screen.fault.empty()) {
    if (screen.syntax) throw ContentError(path + ": not valid JSON: " + screen.fault);
    throw ContentError(path + ": " + (screen.field.empty() ? "" : "field '" + screen.field + "': ") + screen.fault);
  }
  try {
    return json::parse(text);
  } catch (const json::exception& e) {
    throw ContentError(path + ": not valid JSON: " + e.what());
  }
}

json Content::LoadJson(const std::string& relative, size_t maxBytes) {
  std::string path = Path(relative);
  return ParseJson(path, ReadText(path, maxBytes));
}

}  // namespace core
