#pragma once
// A tutorial as the registry knows it, and the save record every tutorial keeps.
#include <cstdint>
#include <string>

#include "core/save/SaveObject.h"

namespace ui {

enum class TutorialID : int32_t { None = 0, FirstLevel = 1 };

const char* TutorialName(TutorialID id);

class ITutorial {
 public:
  virtual ~ITutorial() = default;
  virtual ui::TutorialID TutorialID() const = 0;
  virtual bool IsActive() const = 0;
  virtual bool IsFinished() const = 0;
  virtual bool IsInitialised() const = 0;
  virtual int Progress() const = 0;
  virtual void Init() = 0;
  virtual void StartTutorial() = 0;
  virtual void FinishTutorial() = 0;
  virtual void Unload() = 0;
};

// "TUTORIAL:{0}" with the tutorial's name: the key of its save record.
constexpr const char* SAVE_IDENTIFIER = "TUTORIAL:{0}";
std::string TutorialSaveKey(TutorialID id);

class TutorialBaseSave : public core::ISaveObject {
 public:
  bool isActive = false;
  bool isFinished = false;
  int progress = 0;

  void Write(core::OrderedJson& out) const override;
  void Read(const nlohmann::json& in, std::vector<std::string>& faults) override;
};

}  // namespace ui
