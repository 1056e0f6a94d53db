#pragma once
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <unordered_map>
#include <string>
#include <vector>

#include "core/save/SaveFormat.h"
#include "core/save/SaveObject.h"
#include "core/util/Event.h"
#include "engine/platform/Log.h"
#include "engine/scene/StaticState.h"

namespace core {

using SimpleCallback = std::function<void()>;

struct SavedDataContainer {
  int32_t hash = 0;
  std::optional<std::string> json;  // as of the last flush, or as loaded
  bool Restored = false;             // the live object has been made in this run
  std::unique_ptr<ISaveObject> saveObject;
};

struct GlobalSave {
  std::vector<std::shared_ptr<SavedDataContainer>> saveObjects;      // as of the last flush
  std::vector<std::shared_ptr<SavedDataContainer>> saveObjectsList;  // the live list
  std::vector<std::shared_ptr<SavedDataContainer>> listAsLoaded;     // the file's list, until Init
  std::unordered_map<int32_t, SavedDataContainer*> index;            // the live list by hash
  float gameTime = 0;
  int64_t lastExitTime = 0;  // the date's 64-bit form (UTC; older saves: local)
  float lastFlushTime = 0;
  float Time = 0;
  int32_t listVersion = 0;
  // The previous good copy's entries by hash: used for an entry of this file that cannot be.
  std::unordered_map<int32_t, std::string> lastGood;

  void Init(float t);
  void Flush(bool normalSave);
  float GameTime() const { return gameTime + (Time - lastFlushTime); }
  SaveFileData ToFileData() const;
  static std::unique_ptr<GlobalSave> FromFileData(const SaveFileData& d);
};

// The storage back end. Encoding runs on the main thread; only bytes cross to a writer thread.
class BaseSaveWrapper {
 public:
  virtual ~BaseSaveWrapper() = default;
  virtual std::unique_ptr<GlobalSave> Load(const std::string& fileName) = 0;
  virtual std::vector<uint8_t> Encode(const GlobalSave& root) { return EncodeSaveFile(root.ToFileData()); }
  // Writes one encoded save; `sequence` orders the writes, so an older one never lands last.
  // True only when the bytes reached the disk (or a newer save already did); else `error` says why.
  virtual bool Write(const std::vector<uint8_t>& bytes, const std::string& fileName, uint64_t sequence,
                     std::string& error) = 0;
  bool Save(const GlobalSave& root, const std::string& fileName, std::string& error) {
    return Write(Encode(root), fileName, NextSequence(), error);
  }
  virtual void Delete(const std::string& fileName) = 0;
  // Something in the loaded file was not used as it stood: keep the file as loaded, once.
  virtual void KeepAside(const std::string& fileName, const std::string& why) { (void)fileName, (void)why; }
  virtual bool UseThreads() const { return false; }
  uint64_t NextSequence() { return ++sequence_; }

 private:
  std::atomic<uint64_t> sequence_{0};
};

// The file in the persistent data directory, written whole through a temporary file, with its
// previous good copy ("save.bak") and a checksum record of both ("save.sum"): a damaged file is
// set aside and the last good one loaded.
class DefaultSaveWrapper : public BaseSaveWrapper {
 public:
  std::unique_ptr<GlobalSave> Load(const std::string& fileName) override;
  bool Write(const std::vector<uint8_t>& bytes, const std::string& fileName, uint64_t sequence,
             std::string& error) override;
  void Delete(const std::string& fileName) override;
  void KeepAside(const std::string& fileName, const std::string& why) override;
  bool UseThreads() const override { return true; }
  // True after a file that could neither be read nor set aside: it is never overwritten.
  bool WritesBlocked() const { return blocked_; }

 private:
  std::mutex writeMutex_;
  uint64_t lastWritten_ = 0;
  std::atomic<bool> blocked_{false};
  std::vector<uint8_t> loaded_;  // the file as loaded, until it is kept aside
  std::optional<std::vector<uint8_t>> current_;  // what the save file holds, known good
  std::optional<std::vector<uint8_t>> previous_;  // what its copy (".bak") holds, known good
  bool keptAside_ = false;
};

class SaveController {
 public:
  static constexpr const char* SAVE_FILE_NAME = "save";

  static void Init(float autoSaveDelay, bool clearSave, float overrideTime = -1);
  template <class T>
  static T* GetSaveObject(const std::string& uniqueName) {
    return GetSaveObject<T>(Hash(uniqueName), &uniqueName);
  }
  template <class T>
  static T* GetSaveObject(int32_t hash, const std::string* name = nullptr);
  // A stored number an owner can only use within [lo, hi]: clamped, and reported as damage.
  static void KeepInRange(const std::string& entry, int& value, int lo, int hi);
  // Part of the save could not be used as stored: logged, the file as loaded is kept aside once
  // so nothing is lost, and the player is told (`recovered`: the last good copy stood in).
  static void ReportDamage(const std::string& what, bool recovered);
  // Tells the player of damage already logged and kept (a whole file set aside at load).
  static void NoticeDamage(bool recovered);
  // What the player is told of this run's damage (empty when none), and each new notice.
  static const std::string& DamageNotice() { return damageNotice_; }
  static core::Event<const std::string&>& OnDamageNotice() { return damageNoticed_; }
  static constexpr const char* DAMAGE_RECOVERED = "Part of your saved progress was damaged; the last good copy of it is used.";
  static constexpr const char* DAMAGE_LOST =
      "Part of your saved progress was damaged and could not be recovered; the damaged save is kept.";
  static void MarkAsSaveIsRequired() { isSaveRequired_ = true; }
  // Writes when something changed (or when forced). A write that fails keeps the data to be
  // saved and is tried again after a growing pause; "Game is saved!" is logged only once a
  // write reached the disk.
  static void Save(bool forceSave = false, bool useThreads = true);
  // Raised (with the reason) once writes have failed FAILURES_BEFORE_NOTICE times in a row, and
  // with an empty text when a write lands again after that.
  static core::Event<const std::string&>& OnCannotSave() { return cannotSave_; }
  static bool LastWriteFailed() { return failures_ > 0; }
  static float RetryDelay() { return retryIn_; }
  static constexpr int FAILURES_BEFORE_NOTICE = 3;
  static constexpr float FIRST_RETRY_DELAY = 2, LONGEST_RETRY_DELAY = 60;
  static bool IsSaveLoaded() { return isSaveLoaded_; }
  static bool IsSaveRequired() { return isSaveRequired_; }
  // Three years of play: past it a saved play time is no real one (and the float would grow by
  // no less than 8 s a step). The count stops there.
  static constexpr float LONGEST_GAME_TIME = 100'000'000;
  static float GameTime() { return globalSave_ ? globalSave_->GameTime() : 0.f; }
  static int64_t LastExitTime() { return globalSave_ ? globalSave_->lastExitTime : 0; }
  static void UpdateTime(float time) {
    if (globalSave_) globalSave_->Time = time;
  }
  static int OnSaveLoaded(SimpleCallback cb);

  static void SetActiveWrapper(std::shared_ptr<BaseSaveWrapper> wrapper);
  static BaseSaveWrapper& ActiveWrapper();
  static GlobalSave* Root() { return globalSave_.get(); }
  static int32_t Hash(const std::string& name);
  static void WaitForWrites();
  static void UnloadStatic();
  static inline const bool resetRegistered_ = engine::StaticState::Register(&UnloadStatic);

  // Called by the reporting component.
  static void OnFocusChanged(bool hasFocus);
  static void OnQuitting();
  static void Tick(float deltaTime, float time, float unscaledDeltaTime);

 private:
  static SavedDataContainer* Find(int32_t hash);
  static void KeepPlayTimeInRange();
  static SavedDataContainer& Append(int32_t hash, std::unique_ptr<ISaveObject> obj);
  using MakeObject = std::unique_ptr<ISaveObject> (*)();
  static std::unique_ptr<ISaveObject> Restore(SavedDataContainer& c, MakeObject make, const std::string* name);
  struct WriteOutcome {
    bool ok;
    std::string error;
  };
  static void Report(WriteOutcome outcome);
  static void TakeOutcomes();

  static inline std::unique_ptr<GlobalSave> globalSave_;
  static inline bool isSaveLoaded_ = false;
  static inline bool isSaveRequired_ = false;
  static inline float autoSaveDelay_ = 0;
  static inline float sinceAutoSave_ = 0;
  static inline std::vector<std::pair<int, SimpleCallback>> onSaveLoaded_;
  static inline int nextCallback_ = 1;
  static inline std::shared_ptr<BaseSaveWrapper> wrapper_;
  static inline std::vector<int> appSubscriptions_;
  static inline std::mutex outcomesMutex_;
  static inline std::vector<WriteOutcome> outcomes_;  // from writer threads, taken on the main thread
  static inline int failures_ = 0;                    // writes failed in a row
  static inline float retryIn_ = -1;                  // seconds of real time to the next try; -1: none
  static inline core::Event<const std::string&> cannotSave_;
  static inline std::string damageNotice_;
  static inline core::Event<const std::string&> damageNoticed_;
};

template <class T>
T* SaveController::GetSaveObject(int32_t hash, const std::string* name) {
  if (!isSaveLoaded_ || !globalSave_) {
    engine::Log::Error("Save controller has not been initialized");
    return nullptr;
  }
  SavedDataContainer* c = Find(hash);
  if (c && c->Restored) {
    T* t = dynamic_cast<T*>(c->saveObject.get());
    if (!t) engine::Log::Error("[Save Controller]: entry " + std::to_string(hash) + " is already in use with another type");
    return t;
  }
  if (!c) return static_cast<T*>(Append(hash, std::make_unique<T>()).saveObject.get());
  c->saveObject = Restore(*c, [] { return std::unique_ptr<ISaveObject>(std::make_unique<T>()); }, name);
  return static_cast<T*>(c->saveObject.get());
}

}  // namespace core
