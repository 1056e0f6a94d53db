#pragma once
#include <string>

namespace engine {

// Stored key-value preferences ("prefs.json" in the data directory), written on Save().
class Preferences {
 public:
  static bool HasKey(const std::string& key);
  static int GetInt(const std::string& key, int fallback = 0);
  static float GetFloat(const std::string& key, float fallback = 0);
  static std::string GetString(const std::string& key, const std::string& fallback = "");
  static void SetInt(const std::string& key, int value);
  static void SetFloat(const std::string& key, float value);
  static void SetString(const std::string& key, const std::string& value);
  static void DeleteKey(const std::string& key);
  static void DeleteAll();
  static bool Save();
  // Drops what is in memory; the next read loads the file of the current data directory.
  static void Reload();
};

}  // namespace engine
