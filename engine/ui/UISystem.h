#pragma once
// The widget layer's frame work: registered canvases, layout, the draw list, hits and pointer dispatch.
#include <memory>
#include <vector>

#include "engine/scene/Object.h"
#include "engine/ui/WidgetInput.h"
#include "engine/ui/Graphic.h"

namespace engine {

class Canvas;
class Layout;
class Runtime;

class UISystem {
 public:
  // The system of the current runtime, made on first use.
  static UISystem& Get();
  static bool Exists();
  ~UISystem();

  void AddCanvas(Canvas* c);
  void RemoveCanvas(Canvas* c);
  void AddLayout(Layout* g);
  void RemoveLayout(Layout* g);

  // A graphic as it will be drawn, in drawing order.
  struct Item {
    Graphic* graphic;
    UIDrawContext ctx;
    int order;          // effective sorting order of its batch
    size_t batch;       // batches of equal order keep their walk order
    bool hittable;      // its canvas receives hits and no group above it lets hits pass
    bool interactable;  // every group above it is interactable
    size_t walk = 0;    // place in the walk, which breaks ties of order
  };
  // Walks every enabled root canvas into `out` (its capacity kept), sorted into drawing order.
  void Collect(std::vector<Item>& out);
  void ApplyLayouts();
  void Draw();
  GameObject* HitTest(Vec2 screen);
  void Dispatch();  // the frame's pointer transitions

  bool pointerOverUI() const { return pressOnUI_; }
  bool pressTaken() const { return pressTakenThisFrame_; }
  GameObject* selected() const { return selected_.Get(); }
  void SetSelected(GameObject* o) { selected_ = o; }

 private:
  UISystem(Runtime* owner);
  struct Walk;
  Runtime* owner_;
  std::vector<Handle<Canvas>> canvases_;
  std::vector<Handle<Layout>> layouts_;
  // Buffers kept from frame to frame, so drawing and hit tests leave the heap alone.
  std::vector<Item> drawItems_, hitItems_;
  std::vector<Handle<Canvas>> roots_;
  struct LayoutAt {
    int depth;
    size_t added;
    Handle<Layout> layout;
  };
  std::vector<LayoutAt> layoutOrder_;
  bool drawing_ = false;
  int passId_ = -1, hookStart_ = 0;
  Handle<GameObject> pressed_;     // where the press began
  Handle<GameObject> pressHandler_;  // what took the down, or would take the click
  Vec2 pressPosition_;
  bool pressOnUI_ = false, pressTakenThisFrame_ = false;
  Handle<GameObject> selected_;
  static UISystem* current_;
};

}  // namespace engine
