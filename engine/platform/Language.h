#pragma once
// The look-up of every text a player sees, in the message catalogues of the chosen language
// (gettext's: <dir>/<code>/LC_MESSAGES/brewpop.mo). English is the message itself.
//
// Texts are marked where they are written, so that scripts/extract-messages.sh finds them:
// Tr("Settings"), TrN("{0} move", "{0} moves", n), and N_("...") for a text kept in a table and
// looked up later with Tr(). Numbers and names go in through {0}, {1}: word order is the
// language's, never a concatenation.
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/scene/StaticState.h"

namespace engine {

class Language {
 public:
  struct Info {
    std::string code;  // "en", "de", "pt_BR"
    std::string name;  // in the language itself: "Deutsch"
  };
  // English first, then every language whose catalogue is installed, in the order of kNames.
  static std::vector<Info> Available();
  // The available language for a locale name ("de_DE.UTF-8", "pt", "C"), else "".
  static std::string Match(std::string_view wanted);
  // The first of LANGUAGE (each of its entries), LC_ALL, LC_MESSAGES and LANG that matches, else "en".
  static std::string FromEnvironment();
  // The language `asked` for this run, else the one stored in the preferences (kPreference,
  // chosen in the settings), else the system's.
  static void Choose(const std::string& asked);
  static constexpr const char* kPreference = "language";
  // Switches the look-up; false (and nothing changes) when `code` is not available.
  static bool Use(const std::string& code);
  static const std::string& Current();
  // Counts the switches, so a text can tell it was written in another language.
  static unsigned Generation();
  // The folder holding the catalogues: set, else locale/ near the program, else the installed one.
  static void SetCatalogueDirectory(const std::string& dir);
  static std::string CatalogueDirectory();
  // The code's own name, or the code itself when it has none.
  static std::string NameOf(const std::string& code);
  // Every message looked up since the start, for the test that the template holds each.
  static std::vector<std::string> MessagesLookedUp();
  static void UnloadStatic();
  static inline const bool resetRegistered_ = StaticState::Register(&UnloadStatic);
};

std::string Tr(const char* message);
inline std::string Tr(const std::string& message) { return Tr(message.c_str()); }
// The form for n that the language's plural rule picks, with {0} replaced by n.
std::string TrN(const char* singular, const char* plural, long n);
// Marks a text for the catalogue where it cannot be looked up yet; Tr() it when shown.
constexpr const char* N_(const char* message) { return message; }
// A text shown in one language, shown again in the current one: the same message when the
// look-up produced it, else the text unchanged (numbers, names).
std::string Retranslated(const std::string& shown);

// Replaces {0}, {1}... in `pattern` by the arguments (numbers written in full).
std::string FormatArgs(std::string_view pattern, const std::vector<std::string>& args);
template <class... A>
std::string Format(std::string_view pattern, const A&... args) {
  auto text = [](const auto& a) {
    if constexpr (std::is_arithmetic_v<std::decay_t<decltype(a)>>) return std::to_string(a);
    else return std::string(a);
  };
  return FormatArgs(pattern, {text(args)...});
}

}  // namespace engine
