#pragma once
#include <map>
#include <memory>
#include <vector>

#include "core/save/SaveObject.h"
#include "core/tween/TweenCase.h"
#include "core/util/Event.h"
#include "engine/audio/Audio.h"
#include "engine/math/Math.h"
#include "engine/scene/StaticState.h"

namespace core {

enum class AudioType : int32_t { Music = 0, Sound = 1 };

using ClipRef = std::shared_ptr<engine::AudioClip>;

// The named sounds of the game.
struct AudioClips {
  ClipRef buttonSound, loseSound, winSound, requirementMetSound, bouncePlatformSound, launchBubbleSound, bubbleHitSound,
      bubbleFuseSound, bubblePopSound, iceCrackSound, crateCrackSound, freezingSound, cageEatSound, cageHitSound,
      cageVomitSound, bombExplosionSound, bombWickSound, powerUpSound;
  ClipRef music;
  // Field names as the content uses them; for loaders and checks.
  static const std::vector<std::pair<const char*, ClipRef AudioClips::*>>& Fields();
};

// Save object "audio": the volume of each audio kind.
class AudioSave : public ISaveObject {
 public:
  struct VolumeData {
    AudioType type = AudioType::Sound;
    float volume = 1;
  };
  std::vector<VolumeData> VolumeDatas;
  void Flush() override;
  void Write(OrderedJson& out) const override;
  void Read(const nlohmann::json& in, std::vector<std::string>& faults) override;
};

class AudioController {
 public:
  static void Init(std::shared_ptr<AudioClips> clips, int soundSourcesPoolSize);
  static void PlaySound(const ClipRef& clip, float volumePercentage = 1, float pitch = 1, float minDelay = 0);
  static void PlaySound(const ClipRef& clip, engine::Vec3 position, float volumePercentage = 1, float pitch = 1,
                        float minDelay = 0);
  // One of the named sounds; nothing when the clips are not loaded.
  static void PlayNamed(ClipRef AudioClips::* named);
  static void SetVolume(AudioType type, float volume);
  static float GetVolume(AudioType type);
  static bool IsAudioTypeActive(AudioType type) { return GetVolume(type) == 1; }
  // A master mute over the stored switches (the M key): everything falls silent while the
  // switches keep what they say, so unmuting brings back exactly those. Not stored.
  static void SetMuted(bool muted);
  static bool IsMuted() { return muted_; }
  // What a source of the type plays at: its switch, or nothing while muted.
  static float HeardVolume(AudioType type) { return muted_ ? 0.f : GetVolume(type); }
  static const AudioClips* Clips() { return audioClips_.get(); }
  // Subscribers hear (type, switch volume) after every change of a switch or of the mute.
  static int OnVolumeChanged(std::function<void(AudioType, float)> handler);
  static void Unsubscribe(int id);
  static size_t SourceCount() { return soundSourcesPool_.size(); }
  static engine::AudioSource* SourceAt(size_t i) { return i < soundSourcesPool_.size() ? soundSourcesPool_[i].source.Get() : nullptr; }
  static void UnloadStatic();
  static inline const bool resetRegistered_ = engine::StaticState::Register(&UnloadStatic);

  // 3D defaults of the sources (the 2D game plays them flat).
  static constexpr float maxDistance = 30, spread = 180;

 private:
  struct SoundSourceCase {
    engine::Handle<engine::AudioSource> source;
    AudioType audioType = AudioType::Sound;
    float clipVolume = 1;
  };
  static SoundSourceCase& FreeSource();
  static SoundSourceCase MakeSource();

  static inline std::vector<SoundSourceCase> soundSourcesPool_;
  static inline std::shared_ptr<AudioClips> audioClips_;
  static inline AudioSave* save_ = nullptr;
  static inline std::map<AudioType, float> volumeDictionary_;
  static inline bool muted_ = false;
  static void ApplyVolume(AudioType type);  // to the sources playing, then tells the subscribers
  static inline Event<AudioType, float> volumeChanged_;
};

// A looping music source; the active one follows the music volume.
class MusicSource : public engine::Component {
 public:
  bool activateAutomatically = true;
  float volumeMultiplier = 1;  // the source's authored volume, taken at set-up
  void Activate();
  static MusicSource* ActiveSource() { return active_.Get(); }
  static void UnloadStatic() { active_.Reset(); }
  static inline const bool resetRegistered_ = engine::StaticState::Register(&UnloadStatic);

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  engine::AudioSource* soundSource_ = nullptr;
  TweenHandle fadeTweenCase_;
  int subscription_ = 0;
  static inline engine::Handle<MusicSource> active_;
};

}  // namespace core
