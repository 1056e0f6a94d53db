/*
 * Plays one-shot sounds from a pool of sources, and music from a component with a source of its
 * own, at a volume kept for each audio kind. Init copies the stored volumes into a dictionary,
 * which every later lookup goes through; on a flush the save object pulls them back out of it. A
 * change of volume or mute reaches the playing pool sources first and the subscribers after that,
 * and it is as a subscriber that the active music source follows. The clips and the pool exist
 * only after Init, which takes its save object from SaveController.
 */
#include "core/audio/AudioController.h"

#include <algorithm>

#include "core/save/SaveController.h"
#include "core/tween/TweenCases.h"
#include "engine/platform/Log.h"
#include "engine/scene/Runtime.h"
#include "engine/ui/WidgetKit.h"

namespace core {

using engine::Log;

// Pairs each name with a pointer to its member, so a loader can fill the struct by name.
// SoundSynth::LoadClips makes one clip per entry and reports the first fault in this order; a clip
// left out of the list would stay null.
const std::vector<std::pair<const char*, ClipRef AudioClips::*>>& AudioClips::Fields() {
  static const std::vector<std::pair<const char*, ClipRef AudioClips::*>> f = {
      {"buttonSound", &AudioClips::buttonSound},
      {"loseSound", &AudioClips::loseSound},
      {"winSound", &AudioClips::winSound},
      {"requirementMetSound", &AudioClips::requirementMetSound},
      {"bouncePlatformSound", &AudioClips::bouncePlatformSound},
      {"launchBubbleSound", &AudioClips::launchBubbleSound},
      {"bubbleHitSound", &AudioClips::bubbleHitSound},
      {"bubbleFuseSound", &AudioClips::bubbleFuseSound},
      {"bubblePopSound", &AudioClips::bubblePopSound},
      {"iceCrackSound", &AudioClips::iceCrackSound},
      {"crateCrackSound", &AudioClips::crateCrackSound},
      {"freezingSound", &AudioClips::freezingSound},
      {"cageEatSound", &AudioClips::cageEatSound},
      {"cageHitSound", &AudioClips::cageHitSound},
      {"cageVomitSound", &AudioClips::cageVomitSound},
      {"bombExplosionSound", &AudioClips::bombExplosionSound},
      {"bombWickSound", &AudioClips::bombWickSound},
      {"powerUpSound", &AudioClips::powerUpSound},
      {"music", &AudioClips::music},
  };
  return f;
}

// Rebuilds the list from the live volumes. A kind that was never set is stored as 1, and a mute is
// not stored, since GetVolume ignores it.
void AudioSave::Flush() {
  VolumeDatas.clear();
  for (AudioType t : {AudioType::Music, AudioType::Sound}) VolumeDatas.push_back({t, AudioController::GetVolume(t)});
}

void AudioSave::Write(OrderedJson& out) const {
  OrderedJson list = OrderedJson::array();
  for (auto& v : VolumeDatas) {
    OrderedJson e = OrderedJson::object();
    e["AudioType"] = static_cast<int32_t>(v.type);
    e["Volume"] = ShortestFloat(v.volume);
    list.push_back(e);
  }
  out["VolumeDatas"] = list;
}

// A missing list is no fault and changes nothing. A bad entry is reported and skipped while the
// others are kept.
void AudioSave::Read(const nlohmann::json& in, std::vector<std::string>& faults) {
  auto list = in.find("VolumeDatas");
  if (list == in.end()) return;
  if (!list->is_array()) {
    faults.push_back("VolumeDatas " + Quote(*list) + " is not a list");
    return;
  }
  VolumeDatas.clear();
  for (const auto& e : *list) {
    VolumeData d;
    // Matches neither kind, so an entry whose type could not be read fails the check below.
    int32_t type = -1;
    size_t before = faults.size();
    ReadMember(e, "AudioType", type, faults);
    ReadMember(e, "Volume", d.volume, faults);
    // The general fault is added only when ReadMember reported none, so an entry is not explained
    // twice. A type of 5, for example, reads well as a number and is refused here.
    if (!e.is_object() || (type != 0 && type != 1)) {
      if (faults.size() == before) faults.push_back("VolumeDatas holds " + Quote(e) + ", which is no sound or music volume");
      continue;
    }
    if (faults.size() > before) continue;
    ClampMember(d.volume, 0.f, 1.f, "Volume", faults);
    d.type = static_cast<AudioType>(type);
    VolumeDatas.push_back(d);
  }
}

// The pool is static and outlasts any one scene, so its objects have to be kept when scenes
// change.
AudioController::SoundSourceCase AudioController::MakeSource() {
  auto* go = engine::GameObject::Create("[AUDIO SOURCE OBJECT]");
  engine::Runtime::Get().scenes().KeepAcrossScenes(go);
  SoundSourceCase c;
  c.source = go->Add<engine::AudioSource>();
  return c;
}

void AudioController::Init(std::shared_ptr<AudioClips> clips, int poolSize) {
  if (!clips) {
    Log::Error("[AudioController]: Audio Clips is NULL! Please assign audio clips scriptable on Audio Controller script.");
    return;
  }
  save_ = SaveController::GetSaveObject<AudioSave>("audio");
  volumeDictionary_.clear();
  // If the save lists a kind twice, the later entry wins.
  if (save_)
    for (auto& v : save_->VolumeDatas) volumeDictionary_[v.type] = v.volume;
  audioClips_ = std::move(clips);
  for (int i = 0; i < poolSize; ++i) soundSourcesPool_.push_back(MakeSource());
  engine::SetButtonFeedback([] { PlayNamed(&AudioClips::buttonSound); });  // the widget kit's buttons click
}

float AudioController::GetVolume(AudioType type) {
  auto it = volumeDictionary_.find(type);
  return it == volumeDictionary_.end() ? 1.f : it->second;
}

// Takes the first idle source, or grows the pool by one, so a new sound does not cut off another.
// The reference points into the vector: use it before anything else can add a source.
AudioController::SoundSourceCase& AudioController::FreeSource() {
  for (auto& c : soundSourcesPool_)
    if (c.source && !c.source->isPlaying()) return c;
  soundSourcesPool_.push_back(MakeSource());
  return soundSourcesPool_.back();
}

void AudioController::PlaySound(const ClipRef& clip, float volumePercentage, float pitch, float) {
  if (!clip) Log::Error("[AudioController]: Audio clip is null");
  SoundSourceCase& c = FreeSource();
  engine::AudioSource* s = c.source.Get();
  if (!s) return;
  s->pitch = pitch;
  c.audioType = AudioType::Sound;
  // Kept so that ApplyVolume can rescale a playing sound: a clip at 0.5 under a switch of 0.4 is
  // heard at 0.2, and at 0.5 once the switch goes to 1.
  c.clipVolume = volumePercentage;
  s->clip = clip;
  s->loop = false;
  s->SetVolume(HeardVolume(AudioType::Sound) * volumePercentage);
  s->Play();
}

void AudioController::PlaySound(const ClipRef& clip, engine::Vec3 position, float volumePercentage, float pitch,
                                float minDelay) {
  // Sounds are not placed in space here; the source moves so that later mixing could use it.
  PlaySound(clip, volumePercentage, pitch, minDelay);
  for (auto& c : soundSourcesPool_)
    if (c.source && c.source->clip == clip && c.source->isPlaying()) c.source->transform().SetPosition(position);
}

void AudioController::PlayNamed(ClipRef AudioClips::* named) {
  if (audioClips_ && named) PlaySound((*audioClips_).*named, 1, 1, 0);
}

// Only the dictionary changes here; AudioSave::Flush collects the new value when the save is made.
void AudioController::SetVolume(AudioType type, float volume) {
  volumeDictionary_[type] = std::clamp(volume, 0.f, 1.f);
  SaveController::MarkAsSaveIsRequired();
  ApplyVolume(type);
}

void AudioController::SetMuted(bool muted) {
  if (muted_ == muted) return;
  muted_ = muted;
  for (AudioType t : {AudioType::Music, AudioType::Sound}) ApplyVolume(t);
}

// Subscribers are told the switch's volume even while muted, so one that sets a source must ask
// HeardVolume, as MusicSource does.
void AudioController::ApplyVolume(AudioType type) {
  float heard = HeardVolume(type);
  for (auto& c : soundSourcesPool_)
    if (c.source && c.audioType == type && c.source->isPlaying()) c.source->SetVolume(c.clipVolume * heard);
  volumeChanged_.Invoke(type, GetVolume(type));
}

int AudioController::OnVolumeChanged(std::function<void(AudioType, float)> handler) {
  return volumeChanged_.Subscribe(std::move(handler));
}

void AudioController::Unsubscribe(int id) {
  volumeChanged_.Unsubscribe(id);
}

void AudioController::UnloadStatic() {
  soundSourcesPool_.clear();
  audioClips_.reset();
  save_ = nullptr;
  volumeDictionary_.clear();
  muted_ = false;
  volumeChanged_.Clear();
}

// MusicSource

void MusicSource::Awake() {
  soundSource_ = gameObject().Get<engine::AudioSource>();
  if (!soundSource_) soundSource_ = gameObject().Add<engine::AudioSource>();
  soundSource_->loop = true;
  // Taken before Activate sets the source to 0 for its fade; read later, it would be a faded
  // value.
  volumeMultiplier = soundSource_->volume();
  // The handler holds a handle and not `this`, so a call after the component is gone finds null
  // and returns.
  engine::Handle<MusicSource> self(this);
  subscription_ = AudioController::OnVolumeChanged([self](AudioType type, float) {
    MusicSource* m = self.Get();
    if (!m || type != AudioType::Music || !m->soundSource_) return;
    TweenExtensions::KillActive(m->fadeTweenCase_);  // a fade in flight would undo the change
    if (active_.Get() == m) m->soundSource_->SetVolume(AudioController::HeardVolume(AudioType::Music) * m->volumeMultiplier);
  });
}

void MusicSource::Start() {
  if (activateAutomatically) Activate();
}

// Calling it on the active source does nothing, so the music does not restart.
void MusicSource::Activate() {
  if (active_.Get() == this) return;
  if (!soundSource_) {  // not awake yet (its scene is still being built): it starts with the scene
    activateAutomatically = true;
    return;
  }
  if (MusicSource* old = active_.Get()) {
    // The old fade is stopped first, or it would go on raising the volume of the source silenced
    // here.
    TweenExtensions::KillActive(old->fadeTweenCase_);
    old->soundSource_->SetVolume(0);
    old->soundSource_->Stop();
  }
  if (!soundSource_->clip && AudioController::Clips()) soundSource_->clip = AudioController::Clips()->music;
  soundSource_->SetVolume(0);
  soundSource_->Play();
  // With a music volume of 0.8 and a multiplier of 0.5, the fade climbs from 0 to 0.4.
  fadeTweenCase_ = DOVolume(soundSource_, AudioController::HeardVolume(AudioType::Music) * volumeMultiplier, 0.3f);
  active_ = this;
}

void MusicSource::OnDestroy() {
  AudioController::Unsubscribe(subscription_);
  // Another source may have taken over already, and its claim must stay.
  if (active_.Get() == this) active_.Reset();
}

}  // namespace core
