/*
 * Cuts the delivered text into one JSON object per key and reads such an object over the defaults
 * of a typed record. Init stores the cut pieces unparsed, and each is parsed when TryGetConfig
 * asks for its key, so one malformed record does not spoil the others. The Read methods share a
 * rule: a missing member keeps its default, a member of the wrong type fails the whole record.
 */
#include "startup/RemoteConfig.h"

#include <cctype>

namespace startup {

namespace {
// Copies one member by the type of its field. An absent name counts as success, while a null or a
// fraction does not fit an int: "price": 9.5 is refused, not rounded.
template <class T>
bool Field(const nlohmann::json& o, const char* name, T& out) {
  auto it = o.find(name);
  if (it == o.end()) return true;
  if constexpr (std::is_same_v<T, std::string>) {
    if (!it->is_string()) return false;
    out = it->get<std::string>();
  } else if constexpr (std::is_same_v<T, bool>) {
    if (!it->is_boolean()) return false;
    out = it->get<bool>();
  } else {
    if (!it->is_number_integer()) return false;
    out = it->get<T>();
  }
  return true;
}
}  // namespace

bool LivesRemoteConfigData::Read(const nlohmann::json& o) {
  if (!o.is_object()) return false;
  return Field(o, "maxCount", maxCount) && Field(o, "resetTime", resetTime) && Field(o, "currency", currency) &&
         Field(o, "price", price);
}

bool PowerUpsRemoteConfigData::Read(const nlohmann::json& o) {
  if (!o.is_object()) return false;
  auto it = o.find("array");
  if (it == o.end()) return true;
  if (!it->is_array()) return false;
  // Filled aside and moved in at the end, so a bad entry leaves the old list whole. An entry that
  // gives only a name takes the rest from PowerUp, for instance a price of 100.
  std::vector<PowerUp> list;  // the text's list replaces the default one
  for (const auto& e : *it) {
    if (!e.is_object()) return false;
    PowerUp p;
    if (!Field(e, "name", p.name) || !Field(e, "defaultCount", p.defaultCount) || !Field(e, "currency", p.currency) ||
        !Field(e, "price", p.price) || !Field(e, "purchaseCount", p.purchaseCount))
      return false;
    list.push_back(std::move(p));
  }
  array = std::move(list);
  return true;
}

// The pointer leads into array, so the caller must keep the record for as long as it uses the
// entry.
const PowerUpsRemoteConfigData::PowerUp* PowerUpsRemoteConfigData::GetPowerUp(const std::string& n) const {
  for (auto& p : array)
    if (p.name == n) return &p;
  return nullptr;
}

bool AdsRemoteConfigData::Read(const nlohmann::json& o) {
  if (!o.is_object()) return false;
  return Field(o, "minLevel", minLevel) && Field(o, "intDelay", intDelay) && Field(o, "intSDelay", intSDelay) &&
         Field(o, "intFSDelay", intFSDelay) && Field(o, "useBanner", useBanner) &&
         Field(o, "useInterstitials", useInterstitials);
}

bool CurrencyRemoteConfigData::Read(const nlohmann::json& o) {
  if (!o.is_object()) return false;
  array.clear();
  auto it = o.find("defaultCount");
  if (it == o.end()) return true;
  if (!it->is_array()) return false;
  for (const auto& entry : *it) {
    if (!entry.is_object() || entry.empty()) return false;
    // Only the first member counts, and nlohmann::json orders members by key: {"B":1,"A":2} gives
    // A with 2.
    auto first = entry.begin();
    if (!first->is_number_integer()) return false;
    array.push_back({first.key(), first->get<int>()});
  }
  return true;
}

// Writes the shape Read takes, one single-member object per currency.
nlohmann::ordered_json CurrencyRemoteConfigData::Write() const {
  nlohmann::ordered_json list = nlohmann::ordered_json::array();
  for (auto& c : array) list.push_back({{c.name, c.defaultCount}});
  return {{"defaultCount", list}};
}

const CurrencyRemoteConfigData::Currency* CurrencyRemoteConfigData::GetCurrencyOverride(const std::string& n) const {
  for (auto& c : array)
    if (c.name == n) return &c;
  return nullptr;
}

std::vector<std::map<std::string, int>> CurrencyRemoteConfigData::SerializedList() const {
  std::vector<std::map<std::string, int>> out;
  for (auto& c : array) out.push_back({{c.name, c.defaultCount}});
  return out;
}

// Scans for quoted keys followed by an object. In {"a": {"b": 1}} the key closes at 3 and the
// braces run from 6 to 13, so "a" gets {"b": 1} and the scan goes on at 14; the inner "b" is never
// a key of its own. A repeated key keeps its last object.
std::map<std::string, std::string> RemoteConfigController::Cut(const std::string& t) {
  std::map<std::string, std::string> out;
  size_t i = 0;
  while (i < t.size()) {
    if (t[i] != '"') {
      ++i;
      continue;
    }
    // A candidate: "key" then white space, a colon, white space and an opening brace.
    size_t close = t.find('"', i + 1);
    if (close == std::string::npos) break;
    if (close == i + 1) {  // an empty key is no key
      i = close;
      continue;
    }
    size_t j = close + 1;
    while (j < t.size() && std::isspace(static_cast<unsigned char>(t[j]))) ++j;
    if (j >= t.size() || t[j] != ':') {
      i = close;  // the closing quote may open the next candidate
      continue;
    }
    ++j;
    while (j < t.size() && std::isspace(static_cast<unsigned char>(t[j]))) ++j;
    if (j >= t.size() || t[j] != '{') {
      i = close;
      continue;
    }
    // Braces inside string values (with their escapes) do not count.
    int depth = 0;
    bool inString = false;
    size_t k = j;
    for (; k < t.size(); ++k) {
      char ch = t[k];
      if (inString) {
        // Skips the escaped character, so \" does not end the string. A backslash at the very end
        // carries k past the size, which the check after the loop covers.
        if (ch == '\\') ++k;
        else if (ch == '"') inString = false;
        continue;
      }
      if (ch == '"') inString = true;
      else if (ch == '{') ++depth;
      else if (ch == '}' && --depth == 0) break;
    }
    // Never balanced: no entry, and every key after it lies inside it, so none is a record.
    // (Going on with the next quote made an unclosed text cost its length squared.)
    if (k >= t.size()) break;
    out[t.substr(i + 1, close - i - 1)] = t.substr(j, k - j + 1);
    i = k + 1;
  }
  return out;
}

// An empty text keeps the entries of an earlier call; any other text replaces them all.
void RemoteConfigController::Init(const std::string& config) {
  if (config.empty()) {
    engine::Log::Warning("[Remote Config] Remote config is empty or null.");
    return;
  }
  configData_ = Cut(config);
  engine::Log::Info("[Remote Config] Remote config initialized successfully.");
}

}  // namespace startup
