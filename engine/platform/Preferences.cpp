#include "engine/platform/Preferences.h"

#include <cstdio>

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
template <class T>
T get(const std::string& key, T fallback) {
  auto& v = values();
  auto it = v.find(key);
  if (it == v.end()) return fallback;
  try {
    return it->get<T>();
  } catch (const std::exception&) {
    return fallback;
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
  values() = nlohmann::json::object();
  store().dirty = true;
}

bool Preferences::Save() {
  Store& s = store();
  if (!s.dirty) return true;
  std::string error;
  if (!WriteFileAtomic(DataDirectory::File(kFile), values().dump(), &error)) {
    Log::Error("[Preferences]: " + error);
    return false;
  }
  s.dirty = false;
  return true;
}

void Preferences::Reload() { store() = Store{}; }

}  // namespace engine
