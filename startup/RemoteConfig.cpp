#include "startup/RemoteConfig.h"

#include <cctype>
#include <limits>

namespace startup {

namespace {

// Reads member `name` of `o` into `out` when present; a member of the wrong kind names itself in `fault`.
template <class T>
bool Field(const nlohmann::json& o, const char* name, T& out, std::string& fault, const std::string& at = "") {
  auto it = o.find(name);
  if (it == o.end()) return true;
  auto bad = [&](const char* what) {
    fault = at + name + " must be " + what;
    return false;
  };
  if constexpr (std::is_same_v<T, std::string>) {
    if (!it->is_string()) return bad("a string");
    out = it->get<std::string>();
  } else if constexpr (std::is_same_v<T, bool>) {
    if (!it->is_boolean()) return bad("true or false");
    out = it->get<bool>();
  } else {
    if (!it->is_number_integer()) return bad("a whole number");
    // A count past the int range would wrap into nonsense.
    bool outside = it->is_number_unsigned()
                       ? it->get<uint64_t>() > static_cast<uint64_t>(std::numeric_limits<T>::max())
                       : it->get<int64_t>() < std::numeric_limits<T>::min() || it->get<int64_t>() > std::numeric_limits<T>::max();
    if (outside) return bad("a whole number in range");
    out = static_cast<T>(it->get<int64_t>());
  }
  return true;
}

// A count or delay below `least` would give or take what it must not: a negative starting
// balance is a debt, a negative delay lets interstitials follow each other at once. (Prices and
// the lives' values are judged by their readers, which keep the rest of the record.)
bool Count(const nlohmann::json& o, const char* name, int& out, int least, std::string& fault, const std::string& at = "",
           int most = std::numeric_limits<int>::max()) {
  int value = out;
  if (!Field(o, name, value, fault, at)) return false;
  if (value < least || value > most) {
    fault = at + name + " must be " +
            (most != std::numeric_limits<int>::max() ? "from " + std::to_string(least) + " to " + std::to_string(most)
             : least == 0                            ? std::string("0 or more")
                                                     : "at least " + std::to_string(least));
    return false;
  }
  out = value;
  return true;
}

bool IsObject(const nlohmann::json& o, std::string& fault) {
  if (o.is_object()) return true;
  fault = "must be an object";
  return false;
}

}  // namespace

bool LivesRemoteConfigData::Read(const nlohmann::json& o, std::string& fault) {
  return IsObject(o, fault) && Field(o, "maxCount", maxCount, fault) && Field(o, "resetTime", resetTime, fault) &&
         Field(o, "currency", currency, fault) && Field(o, "price", price, fault);
}

bool PowerUpsRemoteConfigData::Read(const nlohmann::json& o, std::string& fault) {
  if (!IsObject(o, fault)) return false;
  auto it = o.find("array");
  if (it == o.end()) return true;
  if (!it->is_array()) {
    fault = "array must be a list";
    return false;
  }
  std::vector<PowerUp> list;  // the text's list replaces the default one
  for (size_t i = 0; i < it->size(); ++i) {
    const auto& e = (*it)[i];
    std::string at = "array[" + std::to_string(i) + "].";
    if (!e.is_object()) {
      fault = "array[" + std::to_string(i) + "] must be an object";
      return false;
    }
    PowerUp p;
    // Each entry's values are judged by the power-ups, which refuse an unusable entry alone.
    if (!Field(e, "name", p.name, fault, at) || !Field(e, "defaultCount", p.defaultCount, fault, at) ||
        !Field(e, "currency", p.currency, fault, at) || !Field(e, "price", p.price, fault, at) ||
        !Field(e, "purchaseCount", p.purchaseCount, fault, at))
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

bool AdsRemoteConfigData::Read(const nlohmann::json& o, std::string& fault) {
  return IsObject(o, fault) && Count(o, "minLevel", minLevel, 0, fault) && Count(o, "intDelay", intDelay, 0, fault) &&
         Count(o, "intSDelay", intSDelay, 0, fault) && Count(o, "intFSDelay", intFSDelay, 0, fault) &&
         Field(o, "useBanner", useBanner, fault) && Field(o, "useInterstitials", useInterstitials, fault);
}

bool CurrencyRemoteConfigData::Read(const nlohmann::json& o, std::string& fault) {
  if (!IsObject(o, fault)) return false;
  array.clear();
  auto it = o.find("defaultCount");
  if (it == o.end()) return true;
  if (!it->is_array()) {
    fault = "defaultCount must be a list";
    return false;
  }
  for (size_t i = 0; i < it->size(); ++i) {
    const auto& entry = (*it)[i];
    std::string at = "defaultCount[" + std::to_string(i) + "]";
    // One member only: the reader keeps no order of members, so "the first" of several would be
    // whichever sorts first, not the one written first.
    if (!entry.is_object() || entry.size() != 1) {
      fault = at + " must be an object of one currency such as {\"Coins\": 0}";
      return false;
    }
    Currency c{entry.begin().key(), 0};
    if (!Count(entry, c.name.c_str(), c.defaultCount, 0, fault, at + ".", MAX_BALANCE)) return false;
    array.push_back(std::move(c));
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

std::map<std::string, std::string> RemoteConfigController::Cut(const std::string& t) {
  std::map<std::string, std::string> out;
  // The end of the string that opens at `q` (the index of its closing quote), or npos.
  auto stringEnd = [&t](size_t q) {
    for (size_t k = q + 1; k < t.size(); ++k) {
      if (t[k] == '\\') ++k;
      else if (t[k] == '"') return k;
    }
    return std::string::npos;
  };
  size_t i = 0;
  while (i < t.size()) {
    if (t[i] != '"') {
      ++i;
      continue;
    }
    // Every string is read whole, so a quoted "key": { inside a string value opens no entry.
    size_t close = stringEnd(i);
    if (close == std::string::npos) break;
    size_t j = close + 1;
    while (j < t.size() && std::isspace(static_cast<unsigned char>(t[j]))) ++j;
    bool candidate = close > i + 1 && j < t.size() && t[j] == ':';  // an empty key is no key
    if (candidate) {
      ++j;
      while (j < t.size() && std::isspace(static_cast<unsigned char>(t[j]))) ++j;
      candidate = j < t.size() && t[j] == '{';
    }
    if (!candidate) {
      i = close + 1;
      continue;
    }
    // Braces inside string values (with their escapes) do not count.
    int depth = 0;
    size_t k = j;
    for (; k < t.size(); ++k) {
      char ch = t[k];
      if (ch == '"') {
        k = stringEnd(k);
        if (k == std::string::npos) break;
      } else if (ch == '{') {
        ++depth;
      } else if (ch == '}' && --depth == 0) {
        break;
      }
    }
    // Never balanced: no entry, and every key after it lies inside it, so none is a record.
    // (Going on with the next quote made an unclosed text cost its length squared.)
    if (k == std::string::npos || k >= t.size()) break;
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
