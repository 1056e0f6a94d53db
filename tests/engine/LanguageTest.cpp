// The one look-up of every text: the language chosen from the system or asked for, the catalogue's
// words and plural forms, and texts already on screen written again after a switch.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

#include "engine/platform/Language.h"
#include "engine/platform/Preferences.h"
#include "engine/ui/Text.h"
#include "tests/support/TestKit.h"

namespace {

using engine::Language;

class LanguageTest : public testkit::EngineTest {};

// Sets the locale variables for one case and gives the old values back after it.
class Environment {
 public:
  // Saves and unsets all the listed variables before setting those of the case, so that nothing
  // from the machine running the test shows through. The old value is copied at once, because
  // setenv and unsetenv may invalidate what getenv returned, and an empty optional marks a
  // variable that was not set at all.
  Environment(std::initializer_list<std::pair<const char*, const char*>> values) {
    for (const char* name : kNames) {
      const char* old = std::getenv(name);
      saved_.push_back(old ? std::optional<std::string>(old) : std::nullopt);
      unsetenv(name);
    }
    for (auto [name, value] : values) setenv(name, value, 1);
  }
  // Relies on saved_ having been filled in the order of kNames.
  ~Environment() {
    for (size_t i = 0; i < std::size(kNames); ++i)
      if (saved_[i]) setenv(kNames[i], saved_[i]->c_str(), 1);
      else unsetenv(kNames[i]);
  }

 private:
  // A case may set only variables listed here; another one would be neither cleared before nor
  // restored after.
  static constexpr const char* kNames[] = {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"};
  std::vector<std::optional<std::string>> saved_;
};

TEST_F(LanguageTest, TheSystemsLocaleNamesTheLanguage) {
  struct Case {
    std::initializer_list<std::pair<const char*, const char*>> env;
    const char* expected;
  };
  // LC_ALL beats LC_MESSAGES, which beats LANG. The region is dropped when only the bare language
  // has a catalogue, as with fr_CA, and a language without one ends at English. LANGUAGE is a list
  // tried in order: ja has no catalogue, so es is taken.
  const Case cases[] = {
      {{}, "en"},
      {{{"LANG", "de_DE.UTF-8"}}, "de"},
      {{{"LANG", "fr_CA.UTF-8@euro"}}, "fr"},
      {{{"LANG", "pt_BR.UTF-8"}}, "pt_BR"},
      {{{"LANG", "pt_PT.UTF-8"}}, "pt_BR"},  // the only Portuguese there is
      {{{"LANG", "ja_JP.UTF-8"}}, "en"},
      {{{"LANG", "de_DE.UTF-8"}, {"LC_MESSAGES", "es_ES.UTF-8"}}, "es"},
      {{{"LANG", "de_DE.UTF-8"}, {"LC_MESSAGES", "es_ES.UTF-8"}, {"LC_ALL", "fr_FR.UTF-8"}}, "fr"},
      {{{"LANG", "de_DE.UTF-8"}, {"LANGUAGE", "ja:es:fr"}}, "es"},
      {{{"LANG", "C"}, {"LANGUAGE", "de"}}, "en"},  // as gettext: LANGUAGE counts only outside C
      {{{"LC_ALL", "C.UTF-8"}, {"LANG", "de_DE.UTF-8"}}, "en"},
  };
  for (const Case& c : cases) {
    // Lives for one pass of the loop, so each case starts from the restored environment.
    Environment env(c.env);
    std::string shown;
    for (auto [k, v] : c.env) shown += std::string(k) + "=" + v + " ";
    EXPECT_EQ(Language::FromEnvironment(), c.expected) << shown;
  }
}

TEST_F(LanguageTest, EveryCatalogueIsAvailableAndNamedInItsOwnLanguage) {
  std::vector<std::string> codes;
  for (const Language::Info& l : Language::Available()) codes.push_back(l.code + " " + l.name);
  EXPECT_EQ(codes, (std::vector<std::string>{"en English", "de Deutsch", "es Español", "fr Français", "pt_BR Português (Brasil)"}));
  // A refused code leaves the current language as it was.
  EXPECT_FALSE(Language::Use("xx"));
  EXPECT_EQ(Language::Current(), "en");
}

TEST_F(LanguageTest, MessagesComeFromTheCatalogueWithTheirArguments) {
  EXPECT_EQ(engine::Tr("Settings"), "Settings");
  ASSERT_TRUE(Language::Use("de"));
  EXPECT_EQ(engine::Tr("Settings"), "Einstellungen");
  // The placeholder survives translation, so the argument is filled in after the look-up.
  EXPECT_EQ(engine::Format(engine::Tr("Finish level {0} first"), 4), "Schaffe zuerst Level 4");
  // A message missing from the catalogue comes back unchanged.
  EXPECT_EQ(engine::Tr("no such message"), "no such message");
  ASSERT_TRUE(Language::Use("pt_BR"));
  EXPECT_EQ(engine::Tr("Settings"), "Ajustes");
  ASSERT_TRUE(Language::Use("en"));
  EXPECT_EQ(engine::Tr("Settings"), "Settings");
}

TEST_F(LanguageTest, PluralFormsFollowTheLanguagesRule) {
  // German says 0 in the plural, French and Brazilian Portuguese in the singular; English keeps
  // its one word for the moves left.
  struct Case {
    const char* code;
    long n;
    const char* word;
  };
  // Spanish 21 guards against a rule that looks at the last digit: only 1 itself is singular
  // there.
  for (const Case& c : {Case{"en", 1, "moves"}, Case{"de", 0, "Züge"}, Case{"de", 1, "Zug"}, Case{"de", 2, "Züge"},
                        Case{"fr", 0, "coup"}, Case{"fr", 1, "coup"}, Case{"fr", 2, "coups"}, Case{"pt_BR", 0, "jogada"},
                        Case{"es", 0, "jugadas"}, Case{"es", 21, "jugadas"}}) {
    ASSERT_TRUE(Language::Use(c.code));
    // Singular and plural keys are the same word because English uses one form; the catalogue
    // still tells the two apart by count.
    EXPECT_EQ(engine::TrN("moves", "moves", c.n), c.word) << c.code << " " << c.n;
  }
  EXPECT_EQ(engine::TrN("{0} life", "{0} lives", 1), "1 life") << "a message the catalogue lacks keeps English's rule";
}

TEST_F(LanguageTest, FormatFillsEveryArgumentAndLeavesOtherBracesAlone) {
  EXPECT_EQ(engine::Format("{1} of {0}, {1}", 7, "three"), "three of 7, three");
  // With one argument, {2} has nothing to fill it, and the other braces hold no plain index, so
  // all stay as written.
  EXPECT_EQ(engine::Format("{0:mm} {2} {} {x}", 1), "{0:mm} {2} {} {x}");
}

TEST_F(LanguageTest, ATextOnScreenIsWrittenAgainInTheNewLanguage) {
  auto* o = engine::GameObject::Create("Label");
  auto* label = o->Add<engine::Text>();
  auto* number = o->Add<engine::Text>();
  label->text = engine::Tr("Music");
  number->text = "12";
  ASSERT_TRUE(Language::Use("es"));
  // The comma operator asks for the width first, and that call is what brings the text up to date
  // before it is read.
  EXPECT_EQ((label->preferredWidth(), label->text), "Música");
  ASSERT_TRUE(Language::Use("fr"));
  number->preferredWidth();
  // The label holds Spanish by now, so the change has to lead from there to the French for the
  // same message.
  EXPECT_EQ((label->preferredWidth(), label->text), "Musique");
  // A text that did not come from the catalogue must pass through both switches untouched.
  EXPECT_EQ(number->text, "12");
}

TEST_F(LanguageTest, TheStoredChoiceWinsOverTheSystemAndTheAskedOneOverBoth) {
  Environment env({{"LANG", "de_DE.UTF-8"}});
  // Nothing is stored yet, so the locale set above decides.
  Language::Choose("");
  EXPECT_EQ(Language::Current(), "de");
  engine::Preferences::SetString(Language::kPreference, "es");
  Language::Choose("");
  EXPECT_EQ(Language::Current(), "es");
  // Beats both the stored es and the locale's de.
  Language::Choose("fr");
  EXPECT_EQ(Language::Current(), "fr");
  engine::Preferences::SetString(Language::kPreference, "xx");  // a damaged setting: the system's
  Language::Choose("");
  EXPECT_EQ(Language::Current(), "de");
}

}  // namespace
