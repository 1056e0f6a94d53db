#pragma once
// Save objects: small records owned by their subsystems, stored as compact JSON texts whose
// members follow the declaration order of the stored fields.
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace core {

using OrderedJson = nlohmann::ordered_json;

class ISaveObject {
 public:
  virtual ~ISaveObject() = default;
  // Called just before the object is turned into JSON.
  virtual void Flush() {}
  virtual void Write(OrderedJson& out) const = 0;
  // Reads the members present (the entry is a JSON object); absent ones keep the values of a new
  // object, and so do those that cannot be used, each described in `faults`.
  virtual void Read(const nlohmann::json& in, std::vector<std::string>& faults) = 0;
  // After a read: values outside what the game can use are brought into range, each change
  // described in `faults` (never wrapped, never silently).
  virtual void CheckRanges(std::vector<std::string>& faults) { (void)faults; }
  std::string ToJson() const {
    OrderedJson j = OrderedJson::object();
    Write(j);
    return j.dump();
  }
};

// A stored value as a fault message shows it: its JSON, cut short.
std::string Quote(const nlohmann::json& value);

// Reads one member into `field` when it is there with a fitting type; a member that is there but
// cannot be used (a string for a number, 7.5 or 1e10 for an integer, null) is described in `faults`.
template <class T>
void ReadMember(const nlohmann::json& in, const char* name, T& field, std::vector<std::string>& faults) {
  if (!in.is_object()) return;
  auto it = in.find(name);
  if (it == in.end()) return;
  auto refuse = [&](const std::string& want) { faults.push_back(std::string(name) + " " + Quote(*it) + " is not " + want); };
  if constexpr (std::is_same_v<T, bool>) {
    if (it->is_boolean()) field = it->template get<bool>();
    else refuse("true or false");
  } else if constexpr (std::is_integral_v<T>) {
    if (it->is_number_unsigned() && it->template get<uint64_t>() <= static_cast<uint64_t>(std::numeric_limits<T>::max()))
      field = static_cast<T>(it->template get<uint64_t>());
    else if (it->is_number_integer() && !it->is_number_unsigned() &&
             it->template get<int64_t>() >= static_cast<int64_t>(std::numeric_limits<T>::min()) &&
             it->template get<int64_t>() <= static_cast<int64_t>(std::numeric_limits<T>::max()))
      field = static_cast<T>(it->template get<int64_t>());
    else refuse("an integer from " + std::to_string(std::numeric_limits<T>::min()) + " to " +
                std::to_string(std::numeric_limits<T>::max()));
  } else if constexpr (std::is_floating_point_v<T>) {
    double v = it->is_number() ? it->template get<double>() : 0;
    if (it->is_number() && std::isfinite(v) && std::fabs(v) <= std::numeric_limits<T>::max()) field = static_cast<T>(v);
    else refuse("a finite number");
  } else {
    static_assert(std::is_same_v<T, std::string>, "a member is a bool, a number or a string");
    if (it->is_string()) field = it->template get<std::string>();
    else refuse("a string");
  }
}

// Keeps `field` within [lo, hi]; a value outside is clamped and described in `faults`.
template <class T>
void ClampMember(T& field, T lo, T hi, const char* name, std::vector<std::string>& faults) {
  if (field >= lo && field <= hi) return;
  T was = field;
  field = field < lo ? lo : hi;
  faults.push_back(std::string(name) + " " + std::to_string(was) + " is outside " + std::to_string(lo) + "..." +
                   std::to_string(hi) + "; it is " + std::to_string(field) + " now");
}

// A float written with the fewest digits that read back as the same float (1.1, not 1.100000023841858).
double ShortestFloat(float f);

template <class T>
class SimpleSave : public ISaveObject {
 public:
  T value{};
  T Value() const { return value; }
  void SetValue(T v) { value = v; }
  void Write(OrderedJson& out) const override {
    if constexpr (std::is_same_v<T, float>) out["value"] = ShortestFloat(value);
    else out["value"] = value;
  }
  void Read(const nlohmann::json& in, std::vector<std::string>& faults) override { ReadMember(in, "value", value, faults); }
};

using SimpleIntSave = SimpleSave<int32_t>;
using SimpleBoolSave = SimpleSave<bool>;
using SimpleFloatSave = SimpleSave<float>;
using SimpleLongSave = SimpleSave<int64_t>;

// A string save with no string until one is set: its JSON is {"value":null} then.
class SimpleStringSave : public ISaveObject {
 public:
  std::string value;
  bool hasValue = false;
  const std::string& Value() const { return value; }
  void SetValue(std::string v) {
    value = std::move(v);
    hasValue = true;
  }
  void Write(OrderedJson& out) const override {
    if (hasValue) out["value"] = value;
    else out["value"] = nullptr;
  }
  void Read(const nlohmann::json& in, std::vector<std::string>& faults) override {
    auto it = in.find("value");
    if (it == in.end() || it->is_null()) return;
    if (it->is_string()) SetValue(it->get<std::string>());
    else faults.push_back("value " + Quote(*it) + " is not a string");
  }
};

}  // namespace core
