/*
 * Keeps the game's progress as a list of hashed entries and carries it to and from disk. Init
 * loads the file through the active wrapper; an entry stays JSON text until Restore turns it into
 * an object. Save flushes the objects back to text and encodes them on the calling thread, then
 * lets a worker or the caller write the bytes. Write results queue up in outcomes_, and
 * TakeOutcomes, called from Tick, reacts to them with retries and notices. The default wrapper
 * works with three files, the save, its previous copy (.bak) and a checksum record (.sum), and
 * their order of writing matters.
 */
#include "core/save/SaveController.h"

#include <signal.h>

#include <cmath>
#include <charconv>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <unordered_map>
#include <unordered_set>

#include "core/save/SaveIntegrity.h"
#include "core/time/LocalClock.h"
#include "core/util/Hash.h"
#include "engine/platform/Application.h"
#include "engine/platform/Files.h"
#include "engine/platform/Workers.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Time.h"

namespace core {

using engine::Log;

double ShortestFloat(float f) {
  if (!std::isfinite(f)) return 0;
  char buf[32];
  auto r = std::to_chars(buf, buf + sizeof buf, f);
  return std::strtod(std::string(buf, r.ptr).c_str(), nullptr);
}

// GlobalSave

void GlobalSave::Init(float t) {
  saveObjectsList.clear();
  index.clear();
  // Entries are told apart by address, not by hash: array and list share their containers after
  // loading, so one present in both is taken once.
  std::unordered_set<const SavedDataContainer*> taken;
  auto take = [&](const std::shared_ptr<SavedDataContainer>& e) {
    if (!e || !taken.insert(e.get()).second) return false;
    saveObjectsList.push_back(e);
    index.emplace(e->hash, e.get());  // the first entry of a hash is the one handed out
    return true;
  };
  // The array goes first, so its order stands and its entry wins when two share a hash.
  for (auto& e : saveObjects) take(e);
  // The array is the list as of the last flush: entries only the list holds (an array lost or
  // cut short) are used too, never dropped.
  size_t fromList = 0;
  for (auto& e : listAsLoaded) fromList += take(e);
  if (fromList > 0)
    Log::Error("[Save Controller]: the save's entry array lacks " + std::to_string(fromList) +
               " entries that its list holds; they are used");
  listAsLoaded.clear();
  // Whatever the file said, no entry has an object yet in this session; Restore sets the flag when
  // one is made.
  for (auto& e : saveObjectsList) e->Restored = false;
  // Both clocks start at t, so the first Flush adds just the time played since this call.
  lastFlushTime = Time = t;
}

void GlobalSave::Flush(bool normalSave) {
  saveObjects = saveObjectsList;
  for (auto& e : saveObjectsList) {
    // The object's own Flush comes before ToJson, so what it brings up to date there is part of
    // the text.
    if (e->saveObject) e->saveObject->Flush();
    // An entry that was not restored keeps its loaded text, so data this session did not use is
    // written back unchanged.
    if (e->Restored && e->saveObject) e->json = e->saveObject->ToJson();
  }
  // Adds the time since the last flush: 100 s played, Time 35 and lastFlushTime 30 give 105.
  // Moving lastFlushTime up afterwards keeps the same 5 s from being counted twice.
  gameTime = std::min(gameTime + (Time - lastFlushTime), SaveController::LONGEST_GAME_TIME);
  lastFlushTime = Time;
  if (normalSave) lastExitTime = LocalClock::ToFileStamp(LocalClock::UtcNowTicks());
}

// Stores each container once and refers to it by index, with -1 for null. An array of A, null, B
// and a list of A, B give two entries, array 0, -1, 1 and list 0, 1.
SaveFileData GlobalSave::ToFileData() const {
  SaveFileData d;
  std::unordered_map<const SavedDataContainer*, int> seen;
  auto indexOf = [&](const std::shared_ptr<SavedDataContainer>& e) {
    if (!e) return -1;
    auto [it, added] = seen.emplace(e.get(), static_cast<int>(d.entries.size()));
    if (added) d.entries.push_back({e->hash, e->json, e->Restored});
    return it->second;
  };
  d.array.emplace();
  for (auto& e : saveObjects) d.array->push_back(indexOf(e));
  d.list.emplace();
  for (auto& e : saveObjectsList) d.list->push_back(indexOf(e));
  d.listVersion = listVersion;
  d.gameTime = gameTime;
  d.lastExitTime = lastExitTime;
  d.lastFlushTime = lastFlushTime;
  d.time = Time;
  return d;
}

// The reverse of ToFileData: equal indices become the same shared container, which Init relies on
// to find duplicates. Indices have to be below the entry count, as just the negative ones are
// tested here.
std::unique_ptr<GlobalSave> GlobalSave::FromFileData(const SaveFileData& d) {
  auto g = std::make_unique<GlobalSave>();
  std::vector<std::shared_ptr<SavedDataContainer>> entries;
  for (auto& e : d.entries) {
    auto c = std::make_shared<SavedDataContainer>();
    c->hash = e.hash;
    c->json = e.json;
    c->Restored = e.restored;
    entries.push_back(std::move(c));
  }
  if (d.array)
    for (int i : *d.array) g->saveObjects.push_back(i >= 0 ? entries[static_cast<size_t>(i)] : nullptr);
  if (d.list)
    for (int i : *d.list) g->listAsLoaded.push_back(i >= 0 ? entries[static_cast<size_t>(i)] : nullptr);
  g->listVersion = d.listVersion;
  g->gameTime = d.gameTime;
  g->lastExitTime = d.lastExitTime;
  g->lastFlushTime = d.lastFlushTime;
  g->Time = d.time;
  return g;
}

// DefaultSaveWrapper

namespace {
std::string AsideName(const std::string& path) {
  std::time_t t = std::time(nullptr);
  std::tm tm{};
  localtime_r(&t, &tm);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &tm);
  std::string base = path + ".unreadable-" + stamp;
  std::string name = base;
  // The stamp is exact to the second, so a further file within that second gets -2, then -3.
  for (int i = 2; engine::FileExists(name); ++i) name = base + "-" + std::to_string(i);
  return name;
}

// When exists is true and bytes is empty, the file is there but could not be read; Load then moves
// it aside like a damaged one.
struct SaveCopy {
  std::string file;
  bool exists = false;
  std::optional<std::vector<uint8_t>> bytes;
  std::string why;  // why it cannot be read
};

SaveCopy ReadCopy(const std::string& file) {
  SaveCopy c{file, engine::FileExists(file), std::nullopt, ""};
  // Only a regular file is read, and no larger than any save of a real player could grow.
  constexpr size_t kMaxSaveBytes = size_t{64} << 20;
  if (c.exists) c.bytes = engine::ReadBinaryFile(file, kMaxSaveBytes, &c.why);
  return c;
}
}  // namespace

// Tries the save first and its .bak second, and returns the first that passes the checksum record
// and decodes. A file that fails is renamed before the next is tried, so a later write cannot
// destroy it. The result is never null: with nothing usable it is an empty save.
std::unique_ptr<GlobalSave> DefaultSaveWrapper::Load(const std::string& fileName) {
  std::string path = engine::DataDirectory::File(fileName);
  engine::RemoveStaleTemporaries(path);
  SaveCopy copies[] = {ReadCopy(path), ReadCopy(path + ".bak")};
  // The record vouches for the save and its previous good copy. Without one (a save of an older
  // version, a damaged record) every entry is checked as it is used, and an entry that cannot
  // be used is taken from the previous copy.
  std::optional<SaveSums> sums;
  if (engine::FileExists(path + ".sum")) {
    std::string why;
    auto text = engine::ReadRegularFile(path + ".sum", 4096, &why);
    if (text) sums = SaveSums::Parse(*text);
    bool vouches = false;
    // One match is enough for the record to count: after a write cut short, it may fit just one of
    // the two files.
    for (auto& c : copies) vouches |= sums && c.bytes && sums->Matches(*c.bytes);
    // A record that cannot prove itself whole and matches neither file is what was damaged.
    if (sums && !vouches && !sums->selfChecked && (copies[0].bytes || copies[1].bytes)) {
      why = "it matches neither the save nor its copy";
      sums.reset();
    }
    if (!sums) Log::Warning("[Save Controller]: the checksum record " + path + ".sum cannot be used" +
                            (why.empty() ? "" : " (" + why + ")") + "; each entry of the save is checked as it is read");
  }
  bool found = false;
  for (size_t i = 0; i < 2; ++i) {
    SaveCopy& c = copies[i];
    if (!c.exists) continue;
    found = true;
    std::string& why = c.why;
    if (c.bytes) {
      SaveFileData data;
      if (sums && !sums->Matches(*c.bytes)) {
        why = "its checksum is not the one in " + fileName + ".sum: the file is damaged";
      } else if (DecodeSaveFile(c.bytes->data(), c.bytes->size(), data, why)) {
        if (i > 0) {
          Log::Error("[Save Controller]: the last good save, " + c.file + ", is loaded");
          // A missing main file is no damage: a write cut between its rename and the new file
          // leaves just the .bak, so the notice is given only if the main file exists.
          if (copies[0].exists) SaveController::NoticeDamage(true);
        }
        auto root = GlobalSave::FromFileData(data);
        SaveFileData previous;
        std::string ignored;
        previous_.reset();
        // The copy is decoded too when the main save is good, so that Restore can replace a single
        // bad entry from it. For a repeated hash the first text is kept, as in the index.
        if (i == 0 && copies[1].bytes && (!sums || sums->Matches(*copies[1].bytes)) &&
            DecodeSaveFile(copies[1].bytes->data(), copies[1].bytes->size(), previous, ignored)) {
          for (auto& e : previous.entries)
            if (e.json) root->lastGood.emplace(e.hash, *e.json);
          previous_ = std::move(*copies[1].bytes);
        }
        // loaded_ stays as read from disk for KeepAside, while current_ follows each later write.
        loaded_ = *c.bytes;
        current_ = std::move(*c.bytes);
        keptAside_ = false;
        return root;
      }
    }
    // Never overwrite what we cannot read: keep it under a new name.
    std::string aside = AsideName(path);
    if (std::rename(c.file.c_str(), aside.c_str()) != 0) {
      // From here on Write fails at its first check, so the file that could not be moved stays as
      // it is.
      blocked_ = true;
      Log::Error("[Save Controller]: the save file " + c.file + " cannot be read (" + why +
                 ") nor moved aside; the game starts with a clean save and will not write over it");
      SaveController::NoticeDamage(false);
      return std::make_unique<GlobalSave>();
    }
    Log::Error("[Save Controller]: the save file " + c.file + " cannot be read (" + why + "); it is kept as " + aside);
  }
  if (found) {
    Log::Error("[Save Controller]: no good save is left; the game starts with a clean save");
    SaveController::NoticeDamage(false);
  }
  return std::make_unique<GlobalSave>();
}

bool DefaultSaveWrapper::Write(const std::vector<uint8_t>& bytes, const std::string& fileName, uint64_t sequence,
                               std::string& error) {
  if (blocked_) {
    error = "the save file that could not be read is not written over";
    return false;
  }
  // Writes can come from several workers; the lock lets one at a time touch the files and the
  // remembered bytes.
  std::lock_guard<std::mutex> lock(writeMutex_);
  // Workers may finish out of order: if save 5 is written before save 4, save 4 reports success
  // and leaves the disk alone.
  if (sequence <= lastWritten_) return true;  // a newer save is on disk already
  std::string path = engine::DataDirectory::File(fileName);
  // The record first, for the new bytes and for the file that becomes the previous good copy:
  // whichever step a crash cuts, what is on disk matches a line of it.
  // A save that was good becomes the copy; one found damaged never does, the copy stays.
  bool rotate = current_.has_value();
  SaveSums sums;
  sums.Add(bytes);
  // The second sum is for the file that will be the .bak after this write: the present save if it
  // is rotated, else the copy already there.
  if (const auto& copy = rotate ? current_ : previous_) sums.Add(*copy);
  if (!engine::WriteFileAtomic(path + ".sum", sums.ToText(), &error)) return false;
  // After a failed write the old save is already the .bak and nothing is at path, so the retry
  // skips this rename and the copy survives.
  if (rotate && engine::FileExists(path)) std::rename(path.c_str(), (path + ".bak").c_str());
  if (!engine::WriteFileAtomic(path, bytes.data(), bytes.size(), &error)) return false;
  // Updated after the write has succeeded, so on a failure current_ still holds the bytes of the
  // last good save for the next try's record.
  if (rotate) previous_ = std::move(current_);
  current_ = bytes;
  lastWritten_ = sequence;
  return true;
}

void DefaultSaveWrapper::KeepAside(const std::string& fileName, const std::string& why) {
  {
    std::lock_guard<std::mutex> lock(writeMutex_);
    // If a newer save was written since loading, current_ differs from loaded_ and still counts as
    // good.
    if (current_ && *current_ == loaded_) current_.reset();  // not good: it never becomes the copy
  }
  // One aside file per load is enough however many entries turn out bad; a clean start has no
  // bytes to keep.
  if (keptAside_ || loaded_.empty()) return;
  std::string aside = AsideName(engine::DataDirectory::File(fileName));
  std::string error;
  if (engine::WriteFileAtomic(aside, loaded_.data(), loaded_.size(), &error)) {
    Log::Error("[Save Controller]: " + why + "; the save file as loaded is kept as " + aside);
    keptAside_ = true;
    loaded_.clear();
  } else {
    // loaded_ is not cleared here, so the next damaged entry tries again to keep the file.
    Log::Error("[Save Controller]: " + why + "; the save file could not be kept aside: " + error);
  }
}

void DefaultSaveWrapper::Delete(const std::string& fileName) {
  std::string path = engine::DataDirectory::File(fileName);
  for (const char* suffix : {"", ".bak", ".sum"}) engine::RemoveFile(path + suffix);
  // Forgotten with the files, or the next record would vouch for bytes no longer on disk.
  current_.reset();
  previous_.reset();
}

// SaveController

namespace {
// The hidden object's component: focus changes, closing, the automatic save and the clock.
class SaveCallbackReceiver : public engine::Component {
 protected:
  void Update() override {
    SaveController::Tick(engine::Time::deltaTime(), engine::Time::time(), engine::Time::unscaledDeltaTime());
  }
};
}  // namespace

int32_t SaveController::Hash(const std::string& name) { return StringHash(name); }

void SaveController::SetActiveWrapper(std::shared_ptr<BaseSaveWrapper> wrapper) { wrapper_ = std::move(wrapper); }

BaseSaveWrapper& SaveController::ActiveWrapper() {
  if (!wrapper_) wrapper_ = std::make_shared<DefaultSaveWrapper>();
  return *wrapper_;
}

int SaveController::OnSaveLoaded(SimpleCallback cb) {
  onSaveLoaded_.emplace_back(nextCallback_, std::move(cb));
  return nextCallback_++;
}

void SaveController::KeepPlayTimeInRange() {
  float& played = globalSave_->gameTime;
  if (played >= 0 && played <= LONGEST_GAME_TIME) return;
  float was = played;
  // For example -5 becomes 0. NaN fails both comparisons above and the one here, so it ends at 0
  // as well.
  played = played > LONGEST_GAME_TIME ? LONGEST_GAME_TIME : 0;  // NaN and negatives start anew
  std::string why = "the saved play time of " + std::to_string(was) + " s is outside 0..." +
                    std::to_string(static_cast<int64_t>(LONGEST_GAME_TIME)) + " s; it is " + std::to_string(played) + " s now";
  Log::Error("[Save Controller]: " + why);
  ActiveWrapper().KeepAside(SAVE_FILE_NAME, why);
}

// Loads once: a later call without clearSave keeps the save in memory and just sets the auto-save
// delay anew. With clearSave an empty save replaces it, and the loaded callbacks are not called.
// An overrideTime of -1 means the engine's time, or 0 without a runtime.
void SaveController::Init(float autoSaveDelay, bool clearSave, float overrideTime) {
  // A file-size limit would end the game in the middle of a write; ignored, the write fails
  // (EFBIG), is reported and tried again like one on a full disk.
  signal(SIGXFSZ, SIG_IGN);
  if (engine::Runtime::Exists()) {
    auto* receiver = engine::GameObject::Create("[SAVE CALLBACK RECIEVER]");
    receiver->Add<SaveCallbackReceiver>();
    engine::Runtime::Get().scenes().KeepAcrossScenes(receiver);
  }
  if (appSubscriptions_.empty()) {
    appSubscriptions_.push_back(engine::Application::OnFocusChanged(OnFocusChanged));
    appSubscriptions_.push_back(engine::Application::OnQuitting(OnQuitting));
  }
  float t = overrideTime == -1 ? (engine::Runtime::Exists() ? engine::Time::time() : 0.f) : overrideTime;
  if (clearSave) {
    globalSave_ = std::make_unique<GlobalSave>();
    globalSave_->Init(t);
    Log::Info("[Save Controller]: Created clear save!");
    isSaveLoaded_ = true;
  } else if (!isSaveLoaded_) {
    globalSave_ = ActiveWrapper().Load(SAVE_FILE_NAME);
    globalSave_->Init(t);
    KeepPlayTimeInRange();
    Log::Info("[Save Controller]: Save is loaded!");
    isSaveLoaded_ = true;
    // Iterates over a copy, as a callback may call OnSaveLoaded and so grow the original vector.
    auto callbacks = onSaveLoaded_;
    for (auto& [id, cb] : callbacks)
      if (cb) cb();
  }
  autoSaveDelay_ = autoSaveDelay;
  sinceAutoSave_ = 0;
}

SavedDataContainer* SaveController::Find(int32_t hash) {
  auto it = globalSave_->index.find(hash);
  return it == globalSave_->index.end() ? nullptr : it->second;
}

// Call it after Find returned null: emplace keeps the first entry of a hash, so a second one would
// be in the list but not be found. Restored is set at once, which makes Flush write the new
// object.
SavedDataContainer& SaveController::Append(int32_t hash, std::unique_ptr<ISaveObject> obj) {
  auto c = std::make_shared<SavedDataContainer>();
  c->hash = hash;
  c->saveObject = std::move(obj);
  c->Restored = true;
  globalSave_->saveObjectsList.push_back(c);
  globalSave_->index.emplace(hash, c.get());
  return *c;
}

namespace {
std::string Join(const std::vector<std::string>& faults) {
  std::string text;
  for (auto& f : faults) text += (text.empty() ? "" : "; ") + f;
  return text;
}

// Reads an entry's text into a new object; empty when every stored value could be used as it is.
std::vector<std::string> ReadEntry(ISaveObject& obj, const std::string& text) {
  std::vector<std::string> faults;
  nlohmann::json in;
  try {
    in = nlohmann::json::parse(text);
  } catch (const std::exception& e) {
    return {std::string("its JSON cannot be read: ") + e.what()};
  }
  if (!in.is_object()) return {"it holds " + Quote(in) + ", not an object"};
  obj.Read(in, faults);
  // A member whose name was damaged: it is none of the fields, and a field is missing.
  OrderedJson fields = OrderedJson::object();
  // Writing the object yields the names of its fields, to be compared with the stored members.
  obj.Write(fields);
  // Either sign alone is accepted, since fields may be added or removed between game versions.
  // Both together are a fault: a stored "IsActivf" in the haptic entry is unknown while "IsActive"
  // is missing.
  bool missing = false;
  for (auto& f : fields.items()) missing |= !in.contains(f.key());
  for (auto& m : in.items())
    if (missing && !fields.contains(m.key())) {
      faults.push_back("member \"" + m.key() + "\" is none of its fields, and a field is missing");
      break;
    }
  obj.CheckRanges(faults);
  return faults;
}
}  // namespace

std::string Quote(const nlohmann::json& value) {
  // Invalid UTF-8 is replaced, as the default handler would throw while a damage message is being
  // built. Longer text is cut to 37 bytes plus three dots, 40 in all.
  std::string text = value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  return text.size() > 40 ? text.substr(0, 37) + "..." : text;
}

// Turns an entry's text into an object, with three possible results: the entry as saved, the
// previous copy's entry, or the damaged one with whatever could be read. An entry without text
// gives a fresh object. The last two results are reported as damage.
std::unique_ptr<ISaveObject> SaveController::Restore(SavedDataContainer& c, MakeObject make, const std::string* name) {
  c.Restored = true;
  auto obj = make();
  if (!c.json) return obj;
  auto faults = ReadEntry(*obj, *c.json);
  if (faults.empty()) return obj;
  std::string entry = "entry " + (name ? "\"" + *name + "\"" : std::to_string(c.hash));
  std::string head = "[Save Controller]: " + entry + " cannot be used as saved (" + Join(faults) + "); ";
  auto good = globalSave_->lastGood.find(c.hash);
  // An identical text in the copy would fail in the same way, so it is not tried.
  if (good != globalSave_->lastGood.end() && good->second != *c.json) {
    // A second object is needed, because the first may already hold values from the damaged text.
    auto copy = make();
    if (ReadEntry(*copy, good->second).empty()) {
      Log::Error(head + "the last good copy's, " + good->second + ", is used");
      ReportDamage(entry + " could not be used; the last good copy's is", true);
      return copy;
    }
  }
  Log::Error(head + "what could not be used starts anew. The old text was: " + *c.json);
  ReportDamage(entry + " could not be used", false);
  return obj;
}

void SaveController::KeepInRange(const std::string& entry, int& value, int lo, int hi) {
  std::vector<std::string> faults;
  ClampMember(value, lo, hi, "value", faults);
  if (faults.empty()) return;
  Log::Error("[Save Controller]: entry \"" + entry + "\" cannot be used as saved (" + Join(faults) + ")");
  ReportDamage("entry \"" + entry + "\" held a value out of range", false);
}

void SaveController::ReportDamage(const std::string& what, bool recovered) {
  // The file is set aside before listeners hear of the damage, and before a later save replaces
  // it.
  ActiveWrapper().KeepAside(SAVE_FILE_NAME, what);
  NoticeDamage(recovered);
}

void SaveController::NoticeDamage(bool recovered) {
  // The worse news stands: once something could not be recovered, the notice says so.
  if (damageNotice_ == DAMAGE_LOST || (recovered && damageNotice_ == DAMAGE_RECOVERED)) return;
  // Recovered followed by lost notifies twice; lost followed by recovered notifies once.
  damageNotice_ = recovered ? DAMAGE_RECOVERED : DAMAGE_LOST;
  damageNoticed_.Invoke(damageNotice_);
}

void SaveController::Save(bool forceSave, bool useThreads) {
  if (!forceSave && !isSaveRequired_) return;
  if (!globalSave_) return;
  // Flush and Encode run on the calling thread, so the worker gets finished bytes and does not
  // touch the live objects.
  globalSave_->Flush(true);
  ActiveWrapper();
  std::shared_ptr<BaseSaveWrapper> wrapper = wrapper_;  // a worker keeps it alive
  auto bytes = std::make_shared<std::vector<uint8_t>>(wrapper->Encode(*globalSave_));
  // Numbered in the order of the calls, which lets Write drop a save that arrives late.
  uint64_t seq = wrapper->NextSequence();
  isSaveRequired_ = false;  // changes from now on mark it again; a failed write does too
  auto write = [wrapper, bytes, seq] {
    std::string error;
    bool ok = wrapper->Write(*bytes, SAVE_FILE_NAME, seq, error);
    Report({ok, ok ? std::string() : error});
  };
  if (useThreads && wrapper->UseThreads()) engine::Workers::Run(write);
  else write();
  // Handles the result of a direct write right away; a worker's result usually waits for a later
  // Tick.
  TakeOutcomes();
}

// May run on a worker, so it just queues the result; events and retry state are left to
// TakeOutcomes.
void SaveController::Report(WriteOutcome outcome) {
  std::lock_guard<std::mutex> lock(outcomesMutex_);
  outcomes_.push_back(std::move(outcome));
}

void SaveController::TakeOutcomes() {
  std::vector<WriteOutcome> taken;
  {
    std::lock_guard<std::mutex> lock(outcomesMutex_);
    // Swapped out under the lock and handled after it, so a listener that saves again can reach
    // Report without a deadlock.
    taken.swap(outcomes_);
  }
  for (auto& o : taken) {
    if (o.ok) {
      // The empty message tells listeners that the trouble they were told of is over.
      if (failures_ >= FAILURES_BEFORE_NOTICE) cannotSave_.Invoke("");
      failures_ = 0;
      retryIn_ = -1;
      Log::Info("[Save Controller]: Game is saved!");
      continue;
    }
    isSaveRequired_ = true;
    ++failures_;
    // The wait doubles with each failure in a row, 1, 2, 4 times the first delay, up to the
    // longest. The exponent stops at 10, which keeps the shift within an int.
    retryIn_ = std::min(LONGEST_RETRY_DELAY, FIRST_RETRY_DELAY * static_cast<float>(1 << std::min(failures_ - 1, 10)));
    Log::Error("[Save Controller]: the game could not be saved (" + o.error + "); trying again in " +
               std::to_string(static_cast<int>(retryIn_)) + " s");
    // Equality, not >=, gives one notice per run of failures.
    if (failures_ == FAILURES_BEFORE_NOTICE) {
      // The player is told the cause, without the file names the log has.
      size_t cut = o.error.rfind(": ");
      // Keeps what follows the last ": ", so "a: b: disk full" is shown as "disk full".
      cannotSave_.Invoke("Progress cannot be saved: " + (cut == std::string::npos ? o.error : o.error.substr(cut + 2)));
    }
  }
}

void SaveController::OnFocusChanged(bool hasFocus) {
  if (!hasFocus) Save(false, true);
}

void SaveController::OnQuitting() {
  // Closing: write at once and wait, so nothing is lost with the process.
  WaitForWrites();
  // The wait above has taken in the last results, so a failed write has set isSaveRequired_ again
  // and is repeated here.
  Save(false, false);
}

void SaveController::Tick(float deltaTime, float time, float unscaledDeltaTime) {
  // The clock moves first, so a save made in this tick counts the play time up to now.
  UpdateTime(time);
  TakeOutcomes();
  if (retryIn_ >= 0) {
    // Retries count unscaled time, so they go on while game time is slowed or stopped; the
    // automatic save below follows game time.
    retryIn_ -= unscaledDeltaTime;
    // Forced and fired once: retryIn_ is negative now and stays so until another failure is taken
    // in.
    if (retryIn_ < 0) Save(true, true);
  }
  if (autoSaveDelay_ <= 0 || retryIn_ >= 0) return;  // after a failure the retries set the pace
  sinceAutoSave_ += deltaTime;
  if (sinceAutoSave_ >= autoSaveDelay_) {
    // Carries the overshoot on: with a delay of 30 s, reaching 30.4 leaves 0.4 for the next round.
    sinceAutoSave_ -= autoSaveDelay_;
    Save(false, true);
  }
}

void SaveController::WaitForWrites() {
  engine::Workers::WaitAll();
  TakeOutcomes();
}

void SaveController::UnloadStatic() {
  // Has to come first: running writes still add to outcomes_, and their results are handled with
  // the listeners and the save still in place.
  WaitForWrites();
  for (int id : appSubscriptions_) engine::Application::Unsubscribe(id);
  appSubscriptions_.clear();
  globalSave_.reset();
  isSaveLoaded_ = isSaveRequired_ = false;
  autoSaveDelay_ = sinceAutoSave_ = 0;
  onSaveLoaded_.clear();
  outcomes_.clear();
  failures_ = 0;
  retryIn_ = -1;
  cannotSave_.Clear();
  damageNotice_.clear();
  damageNoticed_.Clear();
  wrapper_.reset();
}

}  // namespace core
