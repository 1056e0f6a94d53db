/*
 * Turns the argument list into an Options value, or stops at the first fault with a message. One
 * loop walks the arguments: an option either sets a flag or takes the next argument through a
 * shared lambda, and most values have their form or range checked on the spot. Rules between
 * options run after the loop, so their order on the command line does not matter. The names seen
 * are kept in a list for those rules, because a field at its default cannot show whether its
 * option was given. Usage is separate text, so a new option has to be added in both places.
 */
#include "app/CommandLine.h"

#include <algorithm>
#include <charconv>

#include "app/StartupSettings.h"

namespace app {

namespace {
// Accepts s only when the whole of it is one number that fits T. "12" gives 12, while "", "12a", "
// 12" and "+12" fail, and so does a value too large for T. An unsigned T also turns down a minus
// sign.
template <class T>
bool ParseNumber(const std::string& s, T& out) {
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  // from_chars stops at the first character it cannot use and still reports success, so the end
  // pointer is compared too. Without that, "12a" would pass as 12.
  return ec == std::errc() && p == s.data() + s.size();
}
}  // namespace

// The literals join into one string. The defaults named in it, seed 1 and 540x960, repeat those in
// Options by hand and have to change together with them.
std::string Usage() {
  return "usage: brewpop [options]\n"
         "  --help              show this help and exit\n"
         "  --version           show the version and exit\n"
         "  --headless          run without a window (the default when there is no display)\n"
         "  --data-dir DIR      keep the save and preferences in DIR\n"
         "  --content DIR       read the levels, sounds and settings from DIR\n"
         "  --seed N            seed of the random source (default 1)\n"
         "  --frames N          run N frames, then quit\n"
         "  --screenshot PATH   write a PNG of the last frame to PATH\n"
         "  --window WxH        window or offscreen size in pixels (default: the last window, or 540x960)\n"
         "  --level N           open straight into level N (from 1)\n"
         "  --autoplay          let the bot play (headless runs always do)\n"
         "  --demo NAME         show a demo instead of the game: field, obstacles or widgets\n"
         "  --offline           start without checking the connection\n"
         "  --probe-url URL     check the connection against URL (http or https)\n"
         "  --config-url URL    fetch the remote configuration from URL (http or https)\n"
         "  --force-check       the in-game watch probes even while the device reports a network\n"
         "  --ads test          the ad test screens (banner, interstitial, rewarded video) for every ad type\n"
         "  --verbose           print the services' routine messages too\n"
         "  --language CODE     show the texts in the language CODE (de, es, fr, pt_BR, en); by default the\n"
         "                      one chosen in the settings, else the system's (LANGUAGE, LC_ALL, LANG)\n"
         "  --list-languages    print the code and name of each language the game has, then exit\n"
         "  --reduced-motion    no bursts of particles, no glides of the map, only small wobbles\n"
         "  --record FILE       write the run's inputs to FILE, to be played again with --replay\n"
         "  --replay FILE       play FILE's run again: headless as fast as it goes, then compare the end\n"
         "                      state (exit 1 when it differs); in a window at its own speed (Space or P\n"
         "                      pause, Right or . step a frame, Escape stop)\n"
         "  --any-content       with --replay: play it on content other than it was made with, to see\n"
         "                      whether the play still ends the same\n"
         "  --edit FILE         open the level editor on the level file FILE (made when missing)\n"
         "Keys: Escape or P pause, Enter or Space press the main button, M mutes, F11 or Alt+Enter\n"
         "toggle fullscreen. On the field Tab picks a bubble, the arrows aim and pull, Space launches.\n"
         "Runs with --level, --frames or --autoplay and no --data-dir keep their\n"
         "data in a temporary folder removed at exit.\n";
}

// The loop starts at index 0, so args must not hold the program name, which would be refused as an
// unknown option. A repeated option overwrites its earlier value. --help does not end the parse,
// so a fault after it still fails the call.
std::optional<Options> ParseCommandLine(const std::vector<std::string>& args, std::string& error) {
  Options o;
  std::vector<std::string> given;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Just the option names land here, because value() moves i past the argument it takes. The
    // checks after the loop therefore cannot mistake a value for an option.
    given.push_back(a);
    auto value = [&](std::string& out) {
      // An argument that starts with two dashes counts as the next option, so "--content
      // --verbose" reports a missing value. A single dash passes, which lets "--frames -5" reach
      // the range check and its fuller message.
      if (i + 1 >= args.size() || args[i + 1].rfind("--", 0) == 0) {
        error = "option " + a + " needs a value";
        return false;
      }
      // Moving i here makes the loop skip the value. The reference a still names the option, so
      // messages built after this call can use it.
      out = args[++i];
      return true;
    };
    std::string v;
    if (a == "--help" || a == "-h") {
      o.help = true;
    } else if (a == "--version") {
      o.version = true;
    } else if (a == "--headless") {
      o.headless = o.headlessForced = true;
    } else if (a == "--data-dir") {
      if (!value(o.dataDir)) return std::nullopt;
      if (o.dataDir.empty()) {
        error = "option --data-dir needs a directory";
        return std::nullopt;
      }
    } else if (a == "--content") {
      if (!value(o.contentDir)) return std::nullopt;
      if (o.contentDir.empty()) {
        error = "option --content needs a directory";
        return std::nullopt;
      }
    } else if (a == "--seed") {
      if (!value(v)) return std::nullopt;
      if (!ParseNumber(v, o.seed)) {
        error = "option --seed takes a whole number from 0, not '" + v + "'";
        return std::nullopt;
      }
    } else if (a == "--frames") {
      if (!value(v)) return std::nullopt;
      if (!ParseNumber(v, o.frames) || o.frames < 1) {
        error = "option --frames takes a whole number from 1, not '" + v + "'";
        return std::nullopt;
      }
    } else if (a == "--screenshot") {
      if (!value(o.screenshot)) return std::nullopt;
    } else if (a == "--window") {
      if (!value(v)) return std::nullopt;
      auto x = v.find('x');
      int w = 0, h = 0;
      // For "540x960" x is 3, and the two sides parse as 540 and 960. "540x" leaves an empty right
      // side and "540x960x2" leaves "960x2", and ParseNumber refuses both. The locals keep o.width
      // and o.height untouched until both sides have passed.
      if (x == std::string::npos || !ParseNumber(v.substr(0, x), w) || !ParseNumber(v.substr(x + 1), h) || w < 64 ||
          h < 64 || w > 8192 || h > 8192) {
        error = "option --window takes WIDTHxHEIGHT between 64 and 8192, not '" + v + "'";
        return std::nullopt;
      }
      o.width = w;
      o.height = h;
      o.windowGiven = true;
    } else if (a == "--level") {
      if (!value(v)) return std::nullopt;
      if (!ParseNumber(v, o.level) || o.level < 1 || o.level > 100000) {
        error = "option --level takes a level number from 1, not '" + v + "'";
        return std::nullopt;
      }
      // Stored counting from 0: "--level 1" becomes 0, which stays distinct from the default -1
      // for no level given.
      o.level -= 1;
    } else if (a == "--verbose") {
      o.verbose = true;
    } else if (a == "--reduced-motion") {
      o.reducedMotion = true;
    } else if (a == "--language") {
      if (!value(o.language)) return std::nullopt;
      // Checks the form alone: "pt_BR" passes, "pt-BR" and "en_US.UTF-8" do not. Whether the game
      // has that language is not decided here.
      if (o.language.empty() || o.language.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ_") != std::string::npos) {
        error = "option --language takes a language code such as de or pt_BR, not '" + o.language + "'";
        return std::nullopt;
      }
    } else if (a == "--list-languages") {
      o.listLanguages = true;
    } else if (a == "--autoplay") {
      o.autoplay = true;
    } else if (a == "--demo") {
      if (!value(o.demo)) return std::nullopt;
      if (o.demo != "field" && o.demo != "obstacles" && o.demo != "widgets") {
        error = "option --demo takes field, obstacles or widgets, not '" + o.demo + "'";
        return std::nullopt;
      }
    } else if (a == "--offline") {
      o.offline = true;
    } else if (a == "--ads") {
      if (!value(v)) return std::nullopt;
      if (v != "test") {
        error = "option --ads takes test, not '" + v + "'";
        return std::nullopt;
      }
      o.adTestScreens = true;
    } else if (a == "--force-check") {
      o.forceCheck = true;
    } else if (a == "--probe-url" || a == "--config-url") {
      // The reference picks the field to fill, so both options share one check and a message that
      // names the one given.
      std::string& url = a == "--probe-url" ? o.probeUrl : o.configUrl;
      if (!value(url)) return std::nullopt;
      if (!StartupSettings::IsWebAddress(url)) {
        error = "option " + a + " takes an http or https address, not '" + url + "'";
        return std::nullopt;
      }
    } else if (a == "--any-content") {
      o.anyContent = true;
    } else if (a == "--record" || a == "--replay" || a == "--edit") {
      std::string& file = a == "--record" ? o.record : a == "--replay" ? o.replay : o.edit;
      if (!value(file)) return std::nullopt;
      if (file.empty()) {
        error = "option " + a + " needs a file";
        return std::nullopt;
      }
    } else {
      error = "unknown option '" + a + "'";
      return std::nullopt;
    }
  }
  // A replay brings its own level, seed, frames and starting data; a demo has no replay.
  const char* const notWithReplay[] = {"--record", "--data-dir", "--level", "--seed", "--frames", "--autoplay", "--demo", "--window", "--ads"};
  // Looks at the names given, not at the fields, so "--seed 1" is refused with a replay although 1
  // is also the default. The first clash in the order of this table is the one reported.
  for (const char* other : notWithReplay)
    if (!o.replay.empty() && std::find(given.begin(), given.end(), other) != given.end()) {
      error = std::string("option ") + other + " does not go with --replay: the replay names its own run";
      return std::nullopt;
    }
  if (o.anyContent && o.replay.empty()) {
    error = "option --any-content goes with --replay";
    return std::nullopt;
  }
  // The editor's window is a run of its own: it plays its level itself.
  const char* const notWithEdit[] = {"--record", "--replay", "--demo", "--autoplay", "--level"};
  // --replay with --edit is caught here, since the table above does not list --edit.
  for (const char* other : notWithEdit)
    if (!o.edit.empty() && std::find(given.begin(), given.end(), other) != given.end()) {
      error = std::string("option ") + other + " does not go with --edit";
      return std::nullopt;
    }
  if (!o.record.empty() && !o.demo.empty()) {
    error = "option --record does not go with --demo";
    return std::nullopt;
  }
  return o;
}

}  // namespace app
