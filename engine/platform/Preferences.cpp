/*
 * Loads, checks and writes the key-value settings held as one JSON object in memory. Every read
 * and change goes through values(), which reads the file on first use, so nothing has to be opened
 * beforehand. Typed reads pass through get, which answers with the caller's fallback when the key
 * is missing or the value doesn't fit the type. Changes only mark the store dirty, and they reach
 * the disk when Save runs.
 */
#include "engine/platform/Preferences.h"

#include <cmath>
#include <cstdio>
#include <limits>

#include <nlohmann/json.hpp>

#include "engine/platform/Files.h"
#include "engine/platform/Log.h"

namespace engine {

namespace {
struct Store {
  bool loaded = false;
  bool dirty = false;
  nlohmann::json values = nlohmann::json::object();
};
Store& store() {
  static Store s;
  return s;
}
const char* kFile = "prefs.json";

// An unreadable file is kept under a new name, never overwritten by the next save.
void SetAside(const std::string& path, const std::string& why) {
  std::string aside = path + ".unreadable";
  std::rename(path.c_str(), aside.c_str());
  Log::Error("[Preferences]: cannot read " + path + " (" + why + "); kept as " + aside);
}

nlohmann::json& values() {
  Store& s = store();
  if (!s.loaded) {
    // Set before the file is read, so a missing or unreadable file is tried once and the store
    // then stays an empty object until Reload.
    s.loaded = true;
    s.values = nlohmann::json::object();
    std::string path = DataDirectory::File(kFile);
    RemoveStaleTemporaries(path);
    if (auto text = ReadFile(path)) {
      try {
        auto j = nlohmann::json::parse(*text);
        if (j.is_object()) s.values = std::move(j);
        else SetAside(path, "it is not an object");
      } catch (const std::exception& e) {
        SetAside(path, e.what());
      }
    }
  }
  return s.values;
}
// A stored value of the asked type, else the fallback: the file is outside input, and a number
// past the type's range (1e10 for an int) must not be converted at all.
template <class T>
T get(const std::string& key, T fallback) {
  auto& v = values();
  auto it = v.find(key);
  if (it == v.end()) return fallback;
  if constexpr (std::is_same_v<T, std::string>) {
    return it->is_string() ? it->template get<std::string>() : fallback;
  } else if constexpr (std::is_integral_v<T>) {
    // Asked before the signed case because is_number_integer is also true for unsigned values, and
    // one above the int64 range would turn negative if read as signed. For an int, 3000000000 is
    // over 2147483647 and gives the fallback.
    if (it->is_number_unsigned())
      return it->template get<uint64_t>() <= static_cast<uint64_t>(std::numeric_limits<T>::max()) ? static_cast<T>(it->template get<uint64_t>()) : fallback;
    if (it->is_number_integer()) {
      int64_t n = it->template get<int64_t>();
      return n >= std::numeric_limits<T>::min() && n <= std::numeric_limits<T>::max() ? static_cast<T>(n) : fallback;
    }
    if (!it->is_number()) return fallback;
    double d = std::trunc(it->template get<double>());  // 7.5 reads as 7, as it always did
    return d >= std::numeric_limits<T>::min() && d <= std::numeric_limits<T>::max() ? static_cast<T>(d) : fallback;
  } else {
    if (!it->is_number()) return fallback;
    double d = it->template get<double>();
    // The size is checked as a double before narrowing: 1e39 is finite as a double but past the
    // largest float, so it gives the fallback.
    return std::isfinite(d) && std::fabs(d) <= std::numeric_limits<T>::max() ? static_cast<T>(d) : fallback;
  }
}
template <class T>
void set(const std::string& key, T value) {
  values()[key] = value;
  store().dirty = true;
}
}  // namespace

bool Preferences::HasKey(const std::string& key) { return values().contains(key); }
int Preferences::GetInt(const std::string& key, int fallback) { return get<int>(key, fallback); }
float Preferences::GetFloat(const std::string& key, float fallback) { return get<float>(key, fallback); }
std::string Preferences::GetString(const std::string& key, const std::string& fallback) {
  return get<std::string>(key, fallback);
}
void Preferences::SetInt(const std::string& key, int value) { set(key, value); }
void Preferences::SetFloat(const std::string& key, float value) { set(key, value); }
void Preferences::SetString(const std::string& key, const std::string& value) { set(key, value); }
void Preferences::DeleteKey(const std::string& key) {
  values().erase(key);
  store().dirty = true;
}
void Preferences::DeleteAll() {
  // Going through values() marks the store as loaded first; otherwise the next read would bring
  // the old file's keys back.
  values() = nlohmann::json::object();
  store().dirty = true;
}

bool Preferences::Save() {
  Store& s = store();
  // With nothing changed there is no write, and that counts as success. After a failed write dirty
  // stays set, so a later Save tries again.
  if (!s.dirty) return true;
  std::string error;
  if (!WriteFileAtomic(DataDirectory::File(kFile), values().dump(), &error)) {
    Log::Error("[Preferences]: " + error);
    return false;
  }
  s.dirty = false;
  return true;
}

// A fresh Store has loaded and dirty both false, so changes not yet saved are dropped.
void Preferences::Reload() { store() = Store{}; }

}  // namespace engine
