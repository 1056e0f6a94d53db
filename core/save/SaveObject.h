#pragma once
// Save objects: small records owned by their subsystems, stored as compact JSON texts whose
// members follow the declaration order of the stored fields.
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
  // Reads the members present; absent or mistyped ones keep the values of a new object.
  virtual void Read(const nlohmann::json& in) = 0;
  // After a read: values outside what the game can use are brought into range, each change
  // described in `faults` (never wrapped, never silently).
  virtual void CheckRanges(std::vector<std::string>& faults) { (void)faults; }
  std::string ToJson() const {
    OrderedJson j = OrderedJson::object();
    Write(j);
    return j.dump();
  }
};

// Reads one member into `field` when it is there with a fitting type.
template <class T>
void ReadMember(const nlohmann::json& in, const char* name, T& field) {
  if (!in.is_object()) return;
  auto it = in.find(name);
  if (it == in.end() || it->is_null()) return;
  try {
    if constexpr (std::is_same_v<T, bool>) {
      if (it->is_boolean()) field = it->template get<bool>();
    } else if constexpr (std::is_integral_v<T>) {
      if (it->is_number_integer()) {
        auto v = it->template get<int64_t>();
        if (v >= static_cast<int64_t>(std::numeric_limits<T>::min()) && v <= static_cast<int64_t>(std::numeric_limits<T>::max()))
          field = static_cast<T>(v);
      }
    } else if constexpr (std::is_floating_point_v<T>) {
      if (it->is_number()) field = it->template get<T>();
    } else if constexpr (std::is_same_v<T, std::string>) {
      if (it->is_string()) field = it->template get<std::string>();
    } else {
      field = it->template get<T>();
    }
  } catch (const std::exception&) {
    // keeps the value of a new object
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
  void Read(const nlohmann::json& in) override { ReadMember(in, "value", value); }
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
  void Read(const nlohmann::json& in) override {
    if (in.is_object() && in.contains("value") && in["value"].is_string()) SetValue(in["value"].get<std::string>());
  }
};

}  // namespace core
