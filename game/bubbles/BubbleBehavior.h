#pragma once
// A bubble on the field.
#include "engine/scene/Component.h"
#include "game/bubbles/AttractionSettings.h"
#include "game/levels/LevelData.h"

namespace game {

class BubbleBehavior : public engine::Component {
 public:
  const BubbleData& Data() const { return data_; }
  void SetData(const BubbleData& d) { data_ = d; }
  const AttractionSettings& appliedAttraction() const { return attraction_; }
  virtual void OnAttractionSettingsChanged(const AttractionSettings& s) { attraction_ = s; }
  bool IsMerging() const { return isMerging_; }
  // Movable: no effect holds it, or its effect lets it move.
  virtual bool IsActive() const { return true; }

 protected:
  BubbleData data_;
  AttractionSettings attraction_;
  bool isMerging_ = false;
};

}  // namespace game
