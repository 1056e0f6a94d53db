/*
 * Drives the static audio, haptic, particle and save services and checks the sources, samples,
 * requests and messages they leave behind. The services keep their state between calls, so the
 * fixture loads an empty save slot anew and resets the haptic record before a test runs. A test
 * then initializes the service it needs; a simulated restart writes the save, drops audio, haptics
 * and saves, and loads the saves again, after which the test must initialize the service once
 * more. Sound is judged by the play history and by samples rendered offline, while time moves only
 * when a test steps the runtime.
 */
#include "core/audio/AudioController.h"
#include "core/audio/SoundSynth.h"
#include "core/haptic/Haptic.h"
#include "core/particles/ParticlesController.h"
#include "core/save/SaveController.h"
#include "core/tween/Tween.h"
#include "engine/platform/Haptics.h"
#include "engine/platform/Log.h"
#include "engine/ui/WidgetKit.h"
#include "tests/support/TestKit.h"

using namespace core;
using engine::GameObject;
using engine::LogCapture;

namespace {

class ServicesTest : public testkit::EngineTest {
 protected:
  // The saves are dropped and loaded before a test initializes any service, because volumes and
  // the haptic switch are read back from them. The haptic record is reset so that the request
  // counts in a test start at zero.
  void SetUp() override {
    EngineTest::SetUp();
    SaveController::UnloadStatic();
    SaveController::Init(0, false, 0);
    Tween::Create(20, 5, 5);
    engine::HapticsDevice::ResetRecord();
  }
  // Imitates closing and reopening the game. The save must be written first, since the unload
  // further down drops the loaded save and Init reads it again. Audio and haptics are left
  // unloaded, so the caller has to call their Init before using them.
  void Restart() {
    SaveController::Save(true, false);
    AudioController::UnloadStatic();
    Haptic::UnloadStatic();
    SaveController::UnloadStatic();
    SaveController::Init(0, false, 0);
  }
  // The clip is a constant level of 1000 at 44100 samples a second: 1 second gives 44100 samples
  // and the 4 second music 176400. The content does not matter to the tests that use it, which
  // look at names, volumes and whether a source is busy.
  static ClipRef Tone(const std::string& name, float seconds = 1) {
    return engine::AudioClip::FromPCM(name, std::vector<int16_t>(static_cast<size_t>(seconds * 44100), 1000));
  }
  // Fills in two clips and leaves the rest of the set as constructed. The name "button" is what
  // the play history is searched for later.
  static std::shared_ptr<AudioClips> Clips() {
    auto c = std::make_shared<AudioClips>();
    c->buttonSound = Tone("button");
    c->music = Tone("music", 4);
    return c;
  }
};

TEST_F(ServicesTest, SoundVolumeScalesEachSoundAndFollowsChanges) {
  AudioController::Init(Clips(), 2);
  EXPECT_EQ(AudioController::SourceCount(), 2u);
  AudioController::SetVolume(AudioType::Sound, 0.4f);
  // The source's volume is the sound volume times the percentage given here: 0.4 * 0.5 = 0.2. The
  // percentage has to be remembered with the source, because raising the sound volume to 0.8 must
  // give 0.8 * 0.5 = 0.4 while the clip is still playing.
  AudioController::PlaySound(AudioController::Clips()->buttonSound, 0.5f);
  engine::AudioSource* s = AudioController::SourceAt(0);
  ASSERT_TRUE(s && s->isPlaying());
  EXPECT_FLOAT_EQ(s->volume(), 0.2f);
  AudioController::SetVolume(AudioType::Sound, 0.8f);
  EXPECT_FLOAT_EQ(s->volume(), 0.4f) << "rescaled by its own volume percentage";
  // A type counts as active at 1 but not at 0.8, so this is no test for a volume above zero.
  EXPECT_FALSE(AudioController::IsAudioTypeActive(AudioType::Sound));
  AudioController::SetVolume(AudioType::Sound, 1);
  EXPECT_TRUE(AudioController::IsAudioTypeActive(AudioType::Sound));

  // Every source busy: a new one joins the pool.
  AudioController::PlaySound(AudioController::Clips()->buttonSound);
  // No step has run, so the one second tone on source 0 is still playing. The call before this one
  // takes source 1, and this one finds both busy and grows the pool from 2 to 3.
  AudioController::PlaySound(AudioController::Clips()->buttonSound);
  EXPECT_EQ(AudioController::SourceCount(), 3u);

  // A missing clip is logged and still takes a source for a silent play.
  LogCapture log;
  AudioController::PlaySound(nullptr);
  EXPECT_TRUE(log.Contains("[AudioController]: Audio clip is null"));
}

// The widget kit knows no sounds: its buttons click with the game's once the clips are loaded.
TEST_F(ServicesTest, KitButtonsClickWithTheButtonSoundOnceTheClipsAreLoaded) {
  // Counts plays by clip name over the whole history; the comparison adds 1 for a match and 0
  // otherwise.
  auto buttonPlays = [] {
    int n = 0;
    for (const engine::PlayRecord& r : engine::AudioDevice::History()) n += r.clip == "button";
    return n;
  };
  int clicks = 0;
  engine::Button* b = engine::MakeButton(GameObject::Create("Host"), "Go", engine::Color::White(), [&] { ++clicks; });
  engine::AudioDevice::ClearHistory();
  b->Click();
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(buttonPlays(), 0) << "no clips, no sound";
  AudioController::Init(Clips(), 2);
  // The button was made before the clips existed and is not rebuilt, so the sound has to be looked
  // up at the click and not when the button is created.
  b->Click();
  EXPECT_EQ(clicks, 2);
  EXPECT_EQ(buttonPlays(), 1);
}

TEST_F(ServicesTest, VolumesAreSavedPerKindAndMissingClipsRefuseInit) {
  {
    LogCapture log;
    // A refused Init creates no sources and must leave the controller in a state where the later
    // Init with real clips still works.
    AudioController::Init(nullptr, 2);
    EXPECT_TRUE(log.Contains("[AudioController]: Audio Clips is NULL! Please assign audio clips scriptable on Audio Controller script."));
    EXPECT_EQ(AudioController::SourceCount(), 0u);
  }
  AudioController::Init(Clips(), 1);
  EXPECT_FLOAT_EQ(AudioController::GetVolume(AudioType::Music), 1) << "1 when nothing is saved";
  // Zero is the telling value here: the default is 1, so a saved 0 that was treated as "nothing
  // saved" would come back as 1 after the restart.
  AudioController::SetVolume(AudioType::Music, 0);
  AudioController::SetVolume(AudioType::Sound, 0.25f);
  Restart();
  AudioController::Init(Clips(), 1);
  EXPECT_FLOAT_EQ(AudioController::GetVolume(AudioType::Music), 0);
  EXPECT_FLOAT_EQ(AudioController::GetVolume(AudioType::Sound), 0.25f);
  // Two kinds were set, and reading them back after the restart must not have added further
  // entries.
  EXPECT_EQ(SaveController::GetSaveObject<AudioSave>("audio")->VolumeDatas.size(), 2u);
}

TEST_F(ServicesTest, MusicFadesInAndFollowsTheMusicVolume) {
  AudioController::Init(Clips(), 1);
  auto* a = GameObject::Create("music a");
  auto* src = a->Add<engine::AudioSource>();
  src->SetVolume(0.5f);  // the authored volume
  auto* m = a->Add<MusicSource>();
  // The component starts and makes itself the active source in this step, without a call to
  // Activate.
  Step(1);
  EXPECT_EQ(MusicSource::ActiveSource(), m);
  EXPECT_TRUE(src->isPlaying());
  Step(20);  // past the 0.3 s fade
  EXPECT_FLOAT_EQ(src->volume(), 0.5f);
  // The authored volume stays the base of the product: 0.5 * 0.5 = 0.25.
  AudioController::SetVolume(AudioType::Music, 0.5f);
  EXPECT_FLOAT_EQ(src->volume(), 0.25f);

  auto* b = GameObject::Create("music b");
  b->Add<engine::AudioSource>();
  auto* m2 = b->Add<MusicSource>();
  // This has to be cleared before the first step, since the first source took over by itself in
  // its first step. The step after it then shows that the new source leaves the playing one alone
  // until Activate is called.
  m2->activateAutomatically = false;
  Step(1);
  EXPECT_EQ(MusicSource::ActiveSource(), m);
  m2->Activate();
  EXPECT_FALSE(src->isPlaying()) << "the old source is stopped";
  EXPECT_EQ(MusicSource::ActiveSource(), m2);
}

// The first quarter second of a busy level: the opening spawn lands, merges and pops at once,
// over the music. The mix keeps its headroom and its limiter, so no sample reaches full scale.
TEST_F(ServicesTest, ABurstOfSoundsOverTheMusicNeverClips) {
  // The game's own clips are used, not the flat tones, because the loudness of the real sounds is
  // what is under test.
  auto clips = SoundSynth::LoadClips();
  ASSERT_TRUE(clips);
  ASSERT_TRUE(engine::AudioDevice::OpenOffline());
  AudioController::Init(clips, 8);
  auto* music = GameObject::Create("music")->Add<MusicSource>();
  Step(30);  // the music has faded in
  ASSERT_TRUE(MusicSource::ActiveSource() == music);

  // A pointer to member serves both uses of the clip: reading its samples for the plain sum and
  // naming it to PlayNamed.
  struct Burst {
    ClipRef AudioClips::* clip;
    int times;
  };
  const std::vector<Burst> opening = {{&AudioClips::bubbleHitSound, 8},  {&AudioClips::bubblePopSound, 6},
                                      {&AudioClips::bubbleFuseSound, 3}, {&AudioClips::launchBubbleSound, 1},
                                      {&AudioClips::requirementMetSound, 1}, {&AudioClips::bombExplosionSound, 2},
                                      {&AudioClips::winSound, 1}};
  // What the burst would be summed plainly at full volume: far past full scale.
  double plainPeak = 0;
  // Sums the first 2000 samples, about 45 ms, as if all plays began together with no mixing rules.
  // Clips shorter than that add nothing past their end.
  for (size_t i = 0; i < 2000; ++i) {
    double sum = 0;
    for (auto& b : opening) {
      const auto& pcm = ((*clips).*b.clip)->samples();
      if (i < pcm.size()) sum += b.times * static_cast<double>(pcm[i]);
    }
    plainPeak = std::max(plainPeak, std::abs(sum));
  }
  // Without this precondition the check for clipped samples could pass merely because the clips
  // are quiet.
  EXPECT_GT(plainPeak, 3 * 32767.0) << "the burst must be loud enough to test the mix";

  engine::AudioDevice::ClearHistory();
  std::vector<int16_t> out;
  // One step is 44100 / 60 = 735 frames, and the 15 steps below make 11025 frames, a quarter of a
  // second.
  const int framesPerStep = 44100 / 60;
  for (int frame = 0; frame < 15; ++frame) {
    // The first frame starts the full burst and later ones half of it in whole numbers: 8 becomes
    // 4, 3 becomes 1, and a sound played once is not repeated.
    for (auto& b : opening)
      for (int k = 0; k < (frame == 0 ? b.times : b.times / 2); ++k) AudioController::PlayNamed(b.clip);
    if (frame == 0) {
      size_t hits = 0;
      // Counted in the first frame alone, right after the history was cleared, so the number is
      // the starts of a single frame and can be compared with the limit per clip.
      for (auto& r : engine::AudioDevice::History()) hits += r.clip == clips->bubbleHitSound->name();
      EXPECT_EQ(hits, static_cast<size_t>(engine::AudioDevice::kMaxStartsPerClipPerFrame))
          << "eight hits in one frame start a few voices only";
    }
    // Two samples are needed for each frame, one per channel, so a chunk holds 1470.
    std::vector<int16_t> chunk(static_cast<size_t>(framesPerStep) * 2);
    engine::AudioDevice::RenderOffline(chunk.data(), framesPerStep);
    out.insert(out.end(), chunk.begin(), chunk.end());
    Step(1);
  }
  size_t clipped = 0;
  int peak = 0;
  // Both ends count as clipped, -32768 included. The sample is widened to int before abs, so that
  // lowest value has a positive counterpart.
  for (int16_t s : out) {
    clipped += s >= 32767 || s <= -32767;
    peak = std::max(peak, std::abs(static_cast<int>(s)));
  }
  EXPECT_EQ(clipped, 0u);
  // The lower bound, 8191, keeps a mix that is silent or turned far down from passing the check
  // above.
  EXPECT_GT(peak, 32767 / 4) << "the burst is still heard loudly";
}

TEST_F(ServicesTest, HapticsFollowTheSwitchAndThePhonesAmplitude) {
  struct Case {
    float intensity;
    int amplitude;
  };
  // The intensity is scaled by 255 and held between 1 and 255: 0.6 gives 153 and 0.4 gives 102,
  // 1.5 is cut to 255, and 0 and -1 are raised to 1.
  for (Case c : {Case{0.6f, 153}, Case{1.5f, 255}, Case{0, 1}, Case{0.4f, 102}, Case{-1, 1}})
    EXPECT_EQ(BaseHapticWrapper::Amplitude(c.intensity), c.amplitude) << c.intensity;

  Haptic::Init();
  ASSERT_TRUE(Haptic::IsInitialized());
  Haptic::Play(Haptic::HAPTIC_MEDIUM);
  EXPECT_EQ(engine::HapticsDevice::RequestCount(), 1);
  // 153 is the amplitude that the cases above give for an intensity of 0.6.
  EXPECT_EQ(engine::HapticsDevice::LastRequest().amplitude, 153);
  EXPECT_EQ(engine::HapticsDevice::LastRequest().milliseconds, 140);
  Haptic::Play(0, 1);
  EXPECT_EQ(engine::HapticsDevice::RequestCount(), 1) << "no duration, no request";

  Haptic::SetIsActive(false);
  Haptic::Play(Haptic::HAPTIC_HARD);
  EXPECT_EQ(engine::HapticsDevice::RequestCount(), 1) << "switched off requests nothing";
  // The restart unloads the service, so the switch found off after the next Init can only have
  // come from the save.
  Restart();
  Haptic::Init();
  EXPECT_FALSE(Haptic::IsActive()) << "the switch survives a restart";
  Haptic::Play(Haptic::HAPTIC_HARD);
  EXPECT_EQ(engine::HapticsDevice::RequestCount(), 1);

  // The working service is dropped first, so that IsInitialized at the end speaks of the Init
  // without a wrapper alone.
  Haptic::UnloadStatic();
  LogCapture log;
  Haptic::Init(nullptr);
  EXPECT_TRUE(log.Contains("[Haptic]: Unsupported platform"));
  EXPECT_FALSE(Haptic::IsInitialized());
}

class ParticlesTest : public ServicesTest {
 protected:
  // Builds a record whose effect is a name and a factory that makes a new object under the parent
  // it is given. The system lasts 0.2 s and its particles 0.1 s, so an effect ends by itself soon
  // after it starts.
  static Particle Spark(const std::string& name) {
    Particle p;
    p.particleName = name;
    p.effect = {name, [](GameObject* parent) {
                  auto* o = GameObject::Create("spark", parent);
                  auto* ps = o->Add<engine::ParticleSystem>();
                  ps->settings.duration = 0.2f;
                  ps->settings.startLifetime = {0.1f, 0.1f};
                  ps->settings.bursts = {{0, 5}};
                  return o;
                }};
    return p;
  }
};

TEST_F(ParticlesTest, RegistrationRefusesBadRecordsWithTheirMessages) {
  LogCapture log;
  EXPECT_EQ(ParticlesController::RegisterParticle(Spark("")), -1);
  EXPECT_TRUE(log.Contains("[Particle Controller]: Particle can't be initialized with empty name!"));
  Particle none;
  none.particleName = "ghost";
  // The record has a name but no effect, which is refused like an empty name: -1 and a message.
  EXPECT_EQ(ParticlesController::RegisterParticle(std::move(none)), -1);
  EXPECT_TRUE(log.Contains("[Particle Controller]: Particle can't be initialized without"));
  EXPECT_NE(ParticlesController::RegisterParticle(Spark("Merge")), -1);
  // The second record of the same name is refused and the first stays registered, as HasParticle
  // confirms below.
  EXPECT_EQ(ParticlesController::RegisterParticle(Spark("Merge")), -1);
  EXPECT_TRUE(log.Contains("[Particle Controller]: Particle with name Merge already register!"));
  EXPECT_TRUE(ParticlesController::HasParticle("Merge"));

  EXPECT_EQ(ParticlesController::PlayParticle("Nope"), nullptr);
  EXPECT_TRUE(log.Contains("[Particles System]: Particle with type Nope is missing!"));
}

TEST_F(ParticlesTest, DelayedStartThenDisabledBackToThePoolWithItsCallback) {
  auto* host = GameObject::Create("particles");
  auto* pc = host->Add<ParticlesController>();
  // The list must be filled before Init, which is what registers its entries under their names.
  pc->particles.push_back(Spark("Merge"));
  pc->Init();

  int disabled = 0;
  auto c = ParticlesController::PlayParticle("Merge", 0.5f);
  ASSERT_TRUE(c);
  c->SetPosition({1, 2, 0})->SetDisabledCallback([&] { ++disabled; });
  // The object is taken from the pool and active at once, while the system on it waits out the
  // delay. ActiveCount follows the running system, so it stays 0 until the delay is over.
  GameObject* effect = &c->ParticleEffect->gameObject();
  EXPECT_TRUE(effect->activeSelf());
  Step(20);  // 0.4 s: still waiting
  EXPECT_FALSE(c->ParticleEffect->isPlaying());
  EXPECT_EQ(ParticlesController::ActiveCount(), 0u);
  Step(10);
  EXPECT_TRUE(c->ParticleEffect->isPlaying());
  EXPECT_EQ(ParticlesController::ActiveCount(), 1u);
  Step(40);
  // The callback must run exactly once, when the effect ends and its object is switched off.
  EXPECT_EQ(disabled, 1);
  EXPECT_FALSE(effect->activeSelf()) << "back to its pool";
  EXPECT_EQ(ParticlesController::ActiveCount(), 0u);

  // The freed copy is taken again; a forced stop ends it early.
  auto again = ParticlesController::PlayParticle("Merge");
  // The same address shows that the pool handed out the freed object and did not make another.
  EXPECT_EQ(&again->ParticleEffect->gameObject(), effect);
  again->ForceDisable();
  Step(10);
  EXPECT_FALSE(effect->activeSelf());
}

}  // namespace
