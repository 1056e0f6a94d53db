#pragma once
// The save file: one object graph in the published binary object-serialization format
// (MS-NRBF). The class, member and library names below are what files depend on: never change them.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace core {

namespace save_names {
inline constexpr const char* kLibrary = "Brewpop.Save, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null";
inline constexpr const char* kRootClass = "Brewpop.Save.GlobalSave";
inline constexpr const char* kEntryClass = "Brewpop.Save.SavedDataContainer";
inline constexpr const char* kEntryArray = "Brewpop.Save.SavedDataContainer[]";
inline constexpr const char* kListClass =
    "System.Collections.Generic.List`1[[Brewpop.Save.SavedDataContainer, Brewpop.Save, Version=1.0.0.0, "
    "Culture=neutral, PublicKeyToken=null]]";
}  // namespace save_names

struct SaveEntryData {
  int32_t hash = 0;
  std::optional<std::string> json;  // none: not written yet
  bool restored = false;
};

// The graph as plain data: every entry record once; the array and the list refer to them.
struct SaveFileData {
  std::vector<SaveEntryData> entries;
  std::optional<std::vector<int>> array;  // saveObjects: entry indices, -1 for a null element; none: null
  std::optional<std::vector<int>> list;   // saveObjectsList items; none: null
  int32_t listVersion = 0;
  float gameTime = 0;
  int64_t lastExitTime = 0;  // the date's 64-bit form: ticks and the kind bits
  float lastFlushTime = 0;
  float time = 0;
};

std::vector<uint8_t> EncodeSaveFile(const SaveFileData& data);
// Strict: any fault in the bytes gives false and a message with the offset; nothing in the
// file is trusted for a size, so bad input never allocates more than the file could hold.
bool DecodeSaveFile(const uint8_t* bytes, size_t size, SaveFileData& out, std::string& error);

}  // namespace core
