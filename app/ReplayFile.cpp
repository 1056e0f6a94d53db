/*
 * Turns a recorded run into text and back, and fingerprints the content it was played on.
 * FormatReplay writes a header, the events between "events" and "end", then the state hash, and
 * SealReplay adds a checksum over all of it. ParseReplay goes the other way: it tests the first
 * line and the checksum before it reads a field, then takes the lines one by one and stops at the
 * first it cannot read. The file functions wrap these two and put the path into the error. A
 * change to a line's format has to be made on both the writing and the reading side.
 */
#include "app/ReplayFile.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <type_traits>
#include <cstdio>
#include <filesystem>
#include <sstream>

#include "engine/input/Keys.h"
#include "engine/platform/Files.h"

namespace app {

namespace {
constexpr const char* kMagic = "brewpop replay 1";
constexpr size_t kMaxReplayBytes = size_t{64} << 20;

// 64-bit FNV-1a: xor the byte, then multiply, wrapping on overflow. Passing an earlier result as
// `h` continues that hash, which is how ContentHash chains many files. The bytes are taken as
// unsigned, since a negative char would flip the high bits too.
uint64_t Fnv(const std::string& bytes, uint64_t h = 0xcbf29ce484222325ull) {
  for (unsigned char c : bytes) h = (h ^ c) * 0x100000001b3ull;
  return h;
}
std::string Hex(uint64_t v) {
  // Sixteen digits and the terminating zero. The padding keeps the length fixed, so hashes can be
  // compared as text.
  char buf[17];
  std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(v));
  return buf;
}

const char* kB64 = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
// Text fields of the tape are base64, "-" when empty, so a line always splits on spaces.
std::string Encode(const std::string& in) {
  // A real "-" cannot be mistaken for this mark, as it encodes to "LQ==".
  if (in.empty()) return "-";
  std::string out;
  size_t i = 0;
  for (; i + 2 < in.size(); i += 3) {
    uint32_t v = (uint8_t(in[i]) << 16) | (uint8_t(in[i + 1]) << 8) | uint8_t(in[i + 2]);
    for (int k = 18; k >= 0; k -= 6) out += kB64[(v >> k) & 63];
  }
  // One or two bytes left over are padded to four characters: "M" becomes "TQ==" and "Ma" becomes
  // "TWE=". With nothing left over the block is skipped.
  if (size_t rest = in.size() - i) {
    uint32_t v = uint8_t(in[i]) << 16 | (rest > 1 ? uint8_t(in[i + 1]) << 8 : 0);
    out += kB64[(v >> 18) & 63];
    out += kB64[(v >> 12) & 63];
    out += rest > 1 ? kB64[(v >> 6) & 63] : '=';
    out += '=';
  }
  return out;
}
// Collects six bits per character and emits a byte whenever eight are there. For "TWE=": T gives 6
// bits, W makes 12 and yields 'M' with 4 left, E makes 10 and yields 'a', and the last 2 bits are
// padding that is dropped. On false, `out` may hold the part decoded so far.
bool Decode(const std::string& in, std::string& out) {
  out.clear();
  if (in == "-") return true;
  if (in.size() % 4) return false;
  uint32_t v = 0;
  int bits = 0;
  for (size_t i = 0; i < in.size(); ++i) {
    char c = in[i];
    if (c == '=') {
      // Padding may begin at one of the last two places and nowhere earlier.
      if (i + 2 < in.size()) return false;
      break;
    }
    const char* p = std::find(kB64, kB64 + 64, c);
    if (p == kB64 + 64) return false;
    // Old bits run off the top of `v` as it shifts; that does no harm, because just the lowest
    // `bits` bits are still waiting to be used.
    v = (v << 6) | static_cast<uint32_t>(p - kB64);
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      out += static_cast<char>((v >> bits) & 0xff);
    }
  }
  return true;
}

// Shortest text that reads back as the same number, so a replay sees the very values recorded.
template <class T>
std::string Num(T v) {
  char buf[64];
  auto [p, ec] = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, p);
}
// Whole text only; no infinities or NaN (a position the game could not use).
template <class T>
bool Read(const std::string& s, T& out) {
  // from_chars takes no leading space or plus sign, and stopping short of the end is a failure
  // too: "12x" is refused, though `out` has already become 12.
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  if (ec != std::errc() || p != s.data() + s.size()) return false;
  if constexpr (std::is_floating_point_v<T>) return std::isfinite(out);
  return true;
}

// Every command by name; the switch has no default, so a new command cannot go unnamed.
const char* CommandName(engine::Command c) {
  using C = engine::Command;
  switch (c) {
    case C::Pause: return "pause";
    case C::Back: return "back";
    case C::Confirm: return "confirm";
    case C::Fullscreen: return "fullscreen";
    case C::Mute: return "mute";
    case C::ScrollUp: return "scroll-up";
    case C::ScrollDown: return "scroll-down";
    case C::PageUp: return "page-up";
    case C::PageDown: return "page-down";
    case C::Home: return "home";
    case C::End: return "end";
    case C::Next: return "next";
    case C::Previous: return "previous";
    case C::AimLeft: return "aim-left";
    case C::AimRight: return "aim-right";
    case C::PowerUp1: return "power-up-1";
    case C::PowerUp2: return "power-up-2";
    case C::PowerUp3: return "power-up-3";
    case C::PowerUp4: return "power-up-4";
    case C::PowerUpNext: return "power-up-next";
    case C::PowerUpPress: return "power-up-press";
  }
  return nullptr;
}
// How far ParseEvent looks when it turns a name back into a command. Command values must stay
// below it, or a key would be written by name and not found again.
constexpr int kMaxCommand = 64;

std::string EventLine(const engine::TapeEvent& e) {
  using K = engine::TapeEvent::Kind;
  using P = engine::PointerEvent::Type;
  std::string s = Num(e.frame) + " ";
  switch (e.kind) {
    case K::Pointer:
      return s + (e.pointer == P::Down ? "down " : e.pointer == P::Up ? "up " : "move ") + Num(e.x) + " " + Num(e.y);
    case K::Wheel:
      return s + "wheel " + Num(e.x);
    case K::Command:
      if (const char* name = CommandName(static_cast<engine::Command>(e.value)); name && e.value >= 0) return s + "key " + name;
      return s + "key none";
    case K::Focus:
      return s + "focus " + Num(e.value);
    case K::Close:
      return s + "close";
    case K::FrameTime:
      // Narrowed to float because ParseEvent reads it as one, which also keeps the text short:
      // 0.1f is written "0.1", where the same value as a double would need many more digits.
      return s + "dt " + Num(static_cast<float>(e.x));
    case K::Area:
      return s + "area " + Num(e.x) + " " + Num(e.y);
    case K::Answer:
      return s + "answer " + Num(e.value) + " " + Num(e.answerKind) + " " + Num(e.status) + " " + Encode(e.error) + " " +
             Encode(e.body);
  }
  return s;
}

// Checks the word count of an event as well as its values, so extra words are refused. `e` may be
// half filled when this returns false; ParseReplay then drops it.
bool ParseEvent(const std::vector<std::string>& w, engine::TapeEvent& e) {
  using K = engine::TapeEvent::Kind;
  using P = engine::PointerEvent::Type;
  if (w.size() < 2 || !Read(w[0], e.frame) || e.frame < 0) return false;
  const std::string& k = w[1];
  // The comma sets the kind first and returns the check after it; the one-line cases below work
  // the same way.
  if (k == "close") return e.kind = K::Close, w.size() == 2;
  if (w.size() < 3) return false;
  if (k == "down" || k == "move" || k == "up") {
    e.kind = K::Pointer;
    e.pointer = k == "down" ? P::Down : k == "up" ? P::Up : P::Move;
    return w.size() == 4 && Read(w[2], e.x) && Read(w[3], e.y);
  }
  if (k == "area") return e.kind = K::Area, w.size() == 4 && Read(w[2], e.x) && Read(w[3], e.y) && e.x > 0 && e.y > 0;
  if (k == "wheel") return e.kind = K::Wheel, w.size() == 3 && Read(w[2], e.x);
  if (k == "focus") return e.kind = K::Focus, w.size() == 3 && Read(w[2], e.value) && (e.value == 0 || e.value == 1);
  if (k == "dt") {
    float dt = 0;
    e.kind = K::FrameTime;
    e.x = dt;
    // Both ends are allowed, 0 and 10. On a refusal `e.x` keeps the 0 set just above.
    if (w.size() != 3 || !Read(w[2], dt) || !(dt >= 0 && dt <= 10)) return false;
    e.x = dt;
    return true;
  }
  if (k == "key") {
    e.kind = K::Command;
    // Tries the values in turn and leaves `e.value` at the one whose name matches. Values without
    // a name give null and are passed over.
    for (e.value = 0; e.value < kMaxCommand; ++e.value)
      if (const char* name = CommandName(static_cast<engine::Command>(e.value)); name && w.size() == 3 && w[2] == name) return true;
    return false;
  }
  if (k == "answer") {
    e.kind = K::Answer;
    // Seven words in all: frame, "answer", value, kind, status, error, body. An empty error or
    // body still counts as a word thanks to its "-".
    return w.size() == 7 && Read(w[2], e.value) && Read(w[3], e.answerKind) && e.answerKind >= 0 && e.answerKind <= 2 &&
           Read(w[4], e.status) && Decode(w[5], e.error) && Decode(w[6], e.body);
  }
  return false;
}

std::vector<std::string> Words(const std::string& line) {
  std::vector<std::string> w;
  std::istringstream in(line);
  for (std::string s; in >> s;) w.push_back(s);
  return w;
}
}  // namespace

// The order of the header lines is free for the reader, but the state hash has to follow "end",
// and the checksum goes on last because it covers everything before it.
std::string FormatReplay(const Replay& r) {
  std::string s = std::string(kMagic) + "\n";
  auto line = [&](const std::string& key, const std::string& value) { s += key + " " + value + "\n"; };
  // Version, content and state hash are written as they stand, without base64. They have to be
  // single words and not empty, or ParseReplay refuses the file.
  line("version", r.version);
  line("content", r.content);
  line("seed", Num(r.seed));
  line("level", Num(r.level + 1));  // as on the command line, from 1; 0: none
  line("start", r.inGame ? "game" : "loading");
  line("autoplay", Num(int(r.autoplay)));
  line("headless", Num(int(r.headless)));
  line("offline", Num(int(r.offline)));
  line("force-check", Num(int(r.forceCheck)));
  line("probe-url", Encode(r.probeUrl));
  line("config-url", Encode(r.configUrl));
  line("ads-test", Num(int(r.adTestScreens)));
  line("clock", Num(r.clock) + " " + Num(r.zoneOffset));
  line("frame-time", Num(r.frameTime));
  line("area", Num(r.width) + " " + Num(r.height));
  for (auto& [name, bytes] : r.files) line("file", Encode(name) + " " + Encode(bytes));
  line("frames", Num(r.frames));
  s += "events\n";
  for (auto& e : r.events) s += EventLine(e) + "\n";
  s += "end\n";
  line("state hash", r.stateHash);
  return SealReplay(std::move(s));
}

// The body must end in a newline: ParseReplay finds the checksum by searching for "check" at the
// start of a line, and counts that newline as part of the hashed text.
std::string SealReplay(std::string body) {
  const std::string sum = Hex(Fnv(body));
  return body + "check " + sum + "\n";
}

bool ParseReplay(const std::string& text, Replay& out, std::string& error) {
  out = Replay{};
  // Searched from the end, so the last such line counts. The body keeps the newline found here,
  // hence check + 1, and the sum begins 7 characters on, past the newline, "check" and the space.
  size_t check = text.rfind("\ncheck ");
  if (text.rfind(std::string(kMagic) + "\n", 0) != 0) return error = "it is not a replay (no '" + std::string(kMagic) + "' line)", false;
  if (check == std::string::npos) return error = "it has no checksum line: the file is cut short", false;
  const std::string body = text.substr(0, check + 1);
  std::string sum = text.substr(check + 7);
  if (!sum.empty() && sum.back() == '\n') sum.pop_back();
  if (sum != Hex(Fnv(body))) return error = "its checksum does not match: the file is damaged", false;
  std::istringstream in(body);
  std::string lineText;
  std::getline(in, lineText);
  int n = 1;
  bool events = false, ended = false;
  auto bad = [&](const std::string& why) {
    error = "line " + std::to_string(n) + ": " + why;
    return false;
  };
  while (std::getline(in, lineText)) {
    ++n;
    auto w = Words(lineText);
    if (w.empty()) return bad("an empty line");
    // Between "events" and "end" a line is an event or the closing word; header keys are not
    // looked at until "end" has been read.
    if (events) {
      if (w[0] == "end" && w.size() == 1) {
        events = false, ended = true;
        continue;
      }
      engine::TapeEvent e;
      if (!ParseEvent(w, e)) return bad("not an event: '" + lineText + "'");
      // Several events may share a frame: 10, 10, 12 passes, while 10, 9 is refused.
      if (!out.events.empty() && e.frame < out.events.back().frame) return bad("an event before the one above it");
      out.events.push_back(std::move(e));
      continue;
    }
    const std::string& k = w[0];
    int flag = 0;
    // Takes "0" or "1" and nothing else. The comma assigns `v` and then yields true, so storing a
    // 0 does not look like a failure.
    auto flagOf = [&](bool& v) { return w.size() == 2 && Read(w[1], flag) && (flag == 0 || flag == 1) && ((v = flag), true); };
    bool ok = true;
    // A key given twice overwrites the earlier value, except "file", which adds another entry. An
    // unknown key, or "version" with extra words, falls through to the last else and is refused.
    // The level is stored one lower than written: "5" becomes 4, and "0" becomes -1 for none.
    if (k == "version" && w.size() == 2) out.version = w[1];
    else if (k == "content" && w.size() == 2) out.content = w[1];
    else if (k == "seed") ok = w.size() == 2 && Read(w[1], out.seed);
    else if (k == "level") ok = w.size() == 2 && Read(w[1], out.level) && out.level >= 0 && (--out.level, true);
    else if (k == "start") ok = w.size() == 2 && (w[1] == "game" || w[1] == "loading") && ((out.inGame = w[1] == "game"), true);
    else if (k == "autoplay") ok = flagOf(out.autoplay);
    else if (k == "headless") ok = flagOf(out.headless);
    else if (k == "offline") ok = flagOf(out.offline);
    else if (k == "force-check") ok = flagOf(out.forceCheck);
    else if (k == "probe-url") ok = w.size() == 2 && Decode(w[1], out.probeUrl);
    else if (k == "config-url") ok = w.size() == 2 && Decode(w[1], out.configUrl);
    else if (k == "ads-test") ok = flagOf(out.adTestScreens);
    else if (k == "clock") ok = w.size() == 3 && Read(w[1], out.clock) && Read(w[2], out.zoneOffset);
    else if (k == "frame-time") ok = w.size() == 2 && Read(w[1], out.frameTime) && out.frameTime > 0 && out.frameTime <= 1;
    else if (k == "area")
      ok = w.size() == 3 && Read(w[1], out.width) && Read(w[2], out.height) && out.width >= 16 && out.height >= 16 &&
           out.width <= 8192 && out.height <= 8192;
    else if (k == "file") {
      std::string name, bytes;
      // The name must be a plain file name: empty, ".", ".." or one with a "/" is refused. The
      // contents may be empty.
      ok = w.size() == 3 && Decode(w[1], name) && Decode(w[2], bytes) && !name.empty() &&
           name.find('/') == std::string::npos && name != "." && name != "..";
      if (ok) out.files.emplace_back(std::move(name), std::move(bytes));
    } else if (k == "frames") ok = w.size() == 2 && Read(w[1], out.frames) && out.frames >= 1;
    else if (k == "events" && w.size() == 1) events = true;
    else if (k == "state" && w.size() == 3 && w[1] == "hash" && ended) out.stateHash = w[2];
    else ok = false;
    if (!ok) return bad("cannot read '" + lineText + "'");
  }
  // Checks what has no usable default. Other header lines may be absent, and their fields then
  // keep the values Replay starts with.
  if (!ended || out.stateHash.empty() || out.version.empty() || out.content.empty() || out.frames < 1)
    return error = "it lacks its header, its events or its end state", false;
  return true;
}

bool WriteReplayFile(const std::string& path, const Replay& r, std::string& error) {
  std::string why;
  if (!engine::WriteFileAtomic(path, FormatReplay(r), &why)) return error = "cannot write the replay " + path + ": " + why, false;
  return true;
}

// The two messages tell a file that could not be read from one that was read and turned down. A
// failed read leaves `out` as it was; a refused text leaves it reset or partly filled.
bool ReadReplayFile(const std::string& path, Replay& out, std::string& error) {
  std::string why;
  auto text = engine::ReadRegularFile(path, kMaxReplayBytes, &why);
  if (!text) return error = "cannot read the replay " + path + ": " + why, false;
  if (!ParseReplay(*text, out, why)) return error = "the replay " + path + " is refused: " + why, false;
  return true;
}

std::string ContentHash(const std::string& contentDir) {
  namespace fs = std::filesystem;
  std::vector<std::string> names;
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(contentDir, ec); !ec && it != fs::recursive_directory_iterator(); it.increment(ec))
    if (it->is_regular_file(ec)) names.push_back(fs::relative(it->path(), contentDir, ec).generic_string());
  // A directory walk comes in no fixed order, so the names are sorted to give the same files the
  // same hash. They are relative and use "/", which keeps the folder's own location out of it.
  std::sort(names.begin(), names.end());
  uint64_t h = Fnv("brewpop content");
  for (auto& name : names) {
    // The zero byte ends the name. Without it, a file "ab" holding "c" would hash like a file "a"
    // holding "bc".
    h = Fnv(name + '\0', h);
    auto bytes = engine::ReadRegularFile(contentDir + "/" + name, size_t{64} << 20);
    // A file that cannot be read still counts, under a marker of its own, so the result differs
    // from that of an empty or absent file.
    h = Fnv(bytes ? *bytes : std::string("\1unreadable"), h);
  }
  return Hex(h);
}

}  // namespace app
