/*
 * Checks that the sounds, fonts and tween curves described in the content directory load, and that
 * a bad entry throws a ContentError naming the exact field. The sound tests render recipes
 * directly or load whole clip sets; the font tests write a small content directory of their own.
 * Content::SetDirectory changes state shared by the whole process, so tests that point it
 * elsewhere put the former directory back before they end.
 */
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <set>

#include "core/audio/SoundSynth.h"
#include "core/tween/Tween.h"
#include "core/tween/TweenSettings.h"
#include "core/util/Content.h"
#include "core/util/Curve.h"
#include "core/util/FontSettings.h"
#include "engine/render/Text.h"
#include "tests/support/TestKit.h"

using namespace core;

namespace {

TEST(SoundContent, EveryClipIsMadeAudibleAndDistinct) {
  auto clips = SoundSynth::LoadClips();
  ASSERT_TRUE(clips);
  // Keyed by the samples themselves: a clip equal to an earlier one sample for sample is not
  // inserted, and second is then false.
  std::set<std::vector<int16_t>> seen;
  for (auto& [name, member] : AudioClips::Fields()) {
    const ClipRef& c = (*clips).*member;
    ASSERT_TRUE(c) << name;
    int peak = 0;
    for (int16_t s : c->samples()) peak = std::max(peak, std::abs(static_cast<int>(s)));
    // The loudest sample must lie above 3276, a tenth of the 16-bit maximum, and below 32767,
    // where a wave would be cut flat.
    EXPECT_GT(peak, 32767 / 10) << name << " is too quiet";
    EXPECT_LT(peak, 32767) << name << " clips";
    EXPECT_TRUE(seen.insert(c->samples()).second) << name << " sounds like another clip";
    EXPECT_LT(c->length(), std::string(name) == "music" ? 60.f : 2.f) << name;
  }
  // 64 x 60 / 96 / 2 gives 20 s, well under the 60 s that the loop above allows for music.
  EXPECT_NEAR(clips->music->length(), 64 * 60.f / 96 / 2, 0.01f);
}

TEST(SoundContent, NotesAndBadRecipesNameTheirField) {
  EXPECT_NEAR(SoundSynth::NoteFrequency("A4", "n"), 440, 1e-3);
  EXPECT_NEAR(SoundSynth::NoteFrequency("C4", "n"), 261.63f, 0.01f);
  EXPECT_NEAR(SoundSynth::NoteFrequency("Bb2", "n"), SoundSynth::NoteFrequency("A#2", "n"), 1e-3);
  struct Case {
    const char* recipe;
    const char* field;
  };
  // Field paths count layers from 0 and begin with the name handed to RenderEffect, here x. Each
  // recipe has one fault, so the message can point to one place only.
  for (Case c : {Case{R"({"length":0.1,"layers":[{"wave":"organ"}]})", "x.layers[0].wave"},
                 Case{R"({"length":0.1,"layers":[]})", "x.layers"},
                 Case{R"({"layers":[{"wave":"sine"}]})", "x.length"},
                 Case{R"({"length":0.1,"layers":[{"from":-5}]})", "x.layers[0].from"}}) {
    try {
      SoundSynth::RenderEffect(nlohmann::json::parse(c.recipe), "x", 1);
      ADD_FAILURE() << c.recipe << " was accepted";
    } catch (const ContentError& e) {
      EXPECT_NE(std::string(e.what()).find(c.field), std::string::npos) << e.what();
    }
  }
  try {
    // C4:3 is fine, so the fault must be told for the second note, index 1.
    SoundSynth::RenderLoop(nlohmann::json::parse(R"({"steps":4,"tracks":[{"notes":["C4:3","H2"]}]})"), "music", 1);
    ADD_FAILURE();
  } catch (const ContentError& e) {
    EXPECT_NE(std::string(e.what()).find("music.tracks[0].notes[1]"), std::string::npos) << e.what();
  }
  // Tracks are made side by side; the fault told is the first in track order.
  try {
    // Tracks 1 and 2 are both wrong; the answer must be track 1 even if track 2 is finished
    // sooner.
    SoundSynth::RenderLoop(
        nlohmann::json::parse(R"({"steps":4,"tracks":[{"notes":["C4"]},{"notes":["Q4"]},{"wave":"organ","notes":[]}]})"),
        "music", 1);
    ADD_FAILURE();
  } catch (const ContentError& e) {
    EXPECT_NE(std::string(e.what()).find("music.tracks[1].notes[0]"), std::string::npos) << e.what();
  }
}

TEST(SoundContent, ClipsMadeSideBySideComeOutTheSameEveryTimeAndTellTheirFirstFault) {
  auto a = SoundSynth::LoadClips(), b = SoundSynth::LoadClips();
  for (auto& [name, member] : AudioClips::Fields()) EXPECT_EQ(((*a).*member)->samples(), ((*b).*member)->samples()) << name;

  // Two clips broken: the one earlier in the list of clips is named.
  nlohmann::json j = nlohmann::json::parse(std::ifstream(Content::Path("audio/sounds.json")));
  // The order of this list decides which fault is told: effects[1] must win over effects[2],
  // although both are broken. Music is left out, as the damage is done to effects under clips.
  const auto& fields = AudioClips::Fields();
  std::vector<std::string> effects;
  for (auto& [name, member] : fields)
    if (std::string(name) != "music") effects.push_back(name);
  ASSERT_GE(effects.size(), 3u);
  j["clips"][effects[1]]["layers"] = nlohmann::json::array();
  j["clips"][effects[2]]["layers"][0]["wave"] = "organ";
  testkit::TempDir d;
  std::string before = Content::Directory();
  std::filesystem::create_directories(d.path() + "/audio");
  std::ofstream(d.File("audio/sounds.json")) << j.dump();
  Content::SetDirectory(d.path());
  try {
    SoundSynth::LoadClips();
    ADD_FAILURE();
  } catch (const ContentError& e) {
    EXPECT_NE(std::string(e.what()).find("clips." + effects[1] + ".layers"), std::string::npos) << e.what();
  }
  Content::SetDirectory(before);
}

TEST(SoundContent, AMissingClipFailsTheLoadWithFileAndField) {
  testkit::TempDir d;
  std::string before = Content::Directory();
  std::filesystem::create_directories(d.path() + "/audio");
  // Only buttonSound is given, and its one empty layer must not be what stops the load; the fault
  // expected is the missing loseSound.
  std::ofstream(d.File("audio/sounds.json")) << R"({"clips":{"buttonSound":{"length":0.1,"layers":[{}]}}})";
  Content::SetDirectory(d.path());
  try {
    SoundSynth::LoadClips();
    ADD_FAILURE();
  } catch (const ContentError& e) {
    std::string m = e.what();
    EXPECT_NE(m.find("audio/sounds.json"), std::string::npos) << m;
    EXPECT_NE(m.find("clips.loseSound"), std::string::npos) << m;
  }
  Content::SetDirectory(before);
}

// The game's fonts are found when the content is read: shipped files must lie in the content and
// be files, families must match a font of this system; every fault names the file and field.
class FontContent : public testkit::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    before = Content::Directory();
    std::filesystem::create_directories(content.path() + "/settings");
    std::filesystem::create_directories(content.path() + "/fonts");
    // Copies a font of this system into the content, so a shipped file exists without the test
    // carrying one.
    std::filesystem::copy_file(engine::Fonts::Path(engine::FontStyle::Bold), content.File("fonts/Shipped.ttf"));
    Content::SetDirectory(content.path());
  }
  void TearDown() override {
    Content::SetDirectory(before);
    EngineTest::TearDown();
  }
  // The stream is a temporary that closes at the end of the statement, so the text is written out
  // before the next Load reads it.
  void Write(const std::string& text) { std::ofstream(content.File("settings/fonts.json"), std::ios::trunc) << text; }
  testkit::TempDir content;
  std::string before;
};

TEST_F(FontContent, ShippedFilesAndFamiliesAreFoundAndApplied) {
  FontSettings none = FontSettings::Load();  // no file: the defaults, found
  EXPECT_EQ(none.regular, engine::Fonts::FindFamily(engine::Fonts::DefaultFamily(engine::FontStyle::Regular)));
  EXPECT_EQ(none.bold, engine::Fonts::FindFamily(engine::Fonts::DefaultFamily(engine::FontStyle::Bold)));

  Write(R"({"regular": {"family": "sans-serif"}, "bold": {"file": "fonts/Shipped.ttf"}})");
  FontSettings s = FontSettings::Load();
  EXPECT_EQ(s.regular, engine::Fonts::FindFamily("sans-serif"));
  EXPECT_EQ(s.bold, content.File("fonts/Shipped.ttf"));
  s.Apply();
  EXPECT_EQ(engine::Fonts::Path(engine::FontStyle::Bold), content.File("fonts/Shipped.ttf"));
  EXPECT_NE(engine::Fonts::Get(18, engine::FontStyle::Bold), nullptr);
}

TEST_F(FontContent, BadEntriesNameTheirFileAndField) {
  struct Case {
    const char* json;
    const char* field;
  };
  // A fault inside an entry is told with a dot, as bold.file; a fault of the entry as a whole,
  // such as both a family and a file, with its quoted name. The list also covers a path that
  // leaves the content directory, a directory in place of a file and a misspelt key.
  for (Case c : {Case{R"({"bold": {"file": "fonts/Missing.ttf"}})", "bold.file"},
                 Case{R"({"bold": {"file": "../../etc/hostname"}})", "bold.file"},
                 Case{R"({"bold": {"file": "fonts"}})", "bold.file"},
                 Case{R"({"bold": {"file": 3}})", "bold.file"},
                 Case{R"({"regular": {"family": ""}})", "regular.family"},
                 Case{R"({"regular": {"family": "sans", "file": "fonts/Shipped.ttf"}})", "'regular'"},
                 Case{R"({"regular": {"fmaily": "sans"}})", "regular.fmaily"},
                 Case{R"({"regular": "sans"})", "'regular'"},
                 Case{R"({"italic": {"family": "sans"}})", "'italic'"},
                 Case{R"([1, 2])", "expected"}}) {
    Write(c.json);
    try {
      FontSettings::Load();
      ADD_FAILURE() << c.json << " was accepted";
    } catch (const ContentError& e) {
      std::string m = e.what();
      EXPECT_NE(m.find("settings/fonts.json"), std::string::npos) << m;
      EXPECT_NE(m.find(c.field), std::string::npos) << c.json << ": " << m;
    }
  }
}

class TweenContent : public testkit::EngineTest {};

TEST_F(TweenContent, BackOutLightIsAGentleOvershoot) {
  TweenSettings s = TweenSettings::Load();
  s.Apply();
  const auto* e = Ease::GetCustomEasingFunction("BackOutLight");
  ASSERT_NE(e, Ease::DefaultEasingFunction());
  float peak = 0;
  // 101 samples from 0 to 1 find the highest point; an overshoot means it lies above 1, here
  // between 2 and 10 percent above.
  for (int i = 0; i <= 100; ++i) peak = std::max(peak, e->Interpolate(i / 100.f));
  EXPECT_NEAR(e->Interpolate(0), 0, 1e-5);
  EXPECT_NEAR(e->Interpolate(1), 1, 1e-5);
  EXPECT_GT(peak, 1.02f);
  EXPECT_LT(peak, 1.1f);
  // Apply put the curve into static state that outlives this test, so it is cleared here.
  Tween::UnloadStatic();
  Ease::UnloadStatic();
}

}  // namespace
