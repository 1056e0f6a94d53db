#pragma once
// The editor's window: the field with the level's walls, backdrop and items as the game builds
// them, and a panel of the level's fields; the mouse and keys turn into the document's commands.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <cairo.h>

#include "app/GameContent.h"
#include "editor/LevelDocument.h"
#include "editor/LevelFile.h"
#include "editor/Measure.h"
#include "engine/math/Math.h"
#include "engine/render/Graphics.h"
#include "engine/scene/Component.h"

namespace game {
class LevelBehavior;
}
namespace engine {
class Camera;
class Texture;
}  // namespace engine

namespace editor {

// What the editor keeps while its window changes worlds (to play the level and back).
struct EditorState {
  std::shared_ptr<app::GameContent> content;
  LevelDocument doc;
  std::string file;          // the level file being edited
  std::string databasePath;  // the level database it is added to when asked
  std::string solver;        // the brewpop-solve program
  std::string work;          // a folder of the run's own
  int selected = -1;         // the item picked on the field
  int placing = -1;          // an item kind to place with the next click on the field
  bool snap = true;
  std::string message;       // the last thing done, said in the panel
  Measure measure;
  bool measured = false;
  std::vector<MeasuredPlay> plays;  // of the last measure, with the limit lifted
  enum class Next { Quit, Play } next = Next::Quit;
  bool closeWarned = false;  // a close was held for unsaved changes; the next one goes ahead
  std::vector<std::string> lost;  // keys of the file a save drops (JSON pointers), until saved
  bool lossWarned = false;        // a save was held for them; the next one goes ahead
};

// The keys a save drops, for the message line.
std::string LostKeys(const EditorState& state);

// Whether the editor may close: with unsaved changes the first request is held, and the message
// line says what a second one does.
bool MayClose(EditorState& state);

// A spot of the panel that answers a click.
struct Hit {
  engine::Rect rect;  // pixels, origin top left
  std::function<void()> action;
  std::string label;
};

class EditorView : public engine::Component {
 public:
  EditorState* state = nullptr;
  std::function<void()> stop;  // ends the window's run (after `state->next` is set)

  // Snapping: positions to a tenth of a unit, turns to 15 degrees, scales to a tenth.
  static engine::Vec3 Snap(engine::Vec3 p, bool on);
  static float SnapTurn(float degrees, bool on);
  // The panel's click spots as last drawn.
  const std::vector<Hit>& Spots() const { return hits_; }

 protected:
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void Do(const Command& c);
  void Keys();
  void EndDrag();
  void Pointer();
  void Rebuild();  // the field's walls, backdrop and items anew from the level
  void Repaint();  // the overlay: panel, marks on the field
  void PaintField(cairo_t* cr);
  void PaintPanel(cairo_t* cr, double x0);
  void Save(bool addToDatabase);
  void StartMeasure();
  void PollMeasure();
  int ItemAt(engine::Vec3 world) const;
  engine::Vec3 ToWorld(engine::Vec2 pixels) const;
  engine::Vec2 ToPixels(engine::Vec3 world) const;  // origin top left

  game::LevelBehavior* field_ = nullptr;
  engine::Camera* camera_ = nullptr;
  std::shared_ptr<engine::Texture> overlay_;
  engine::Graphics::PassId pass_ = -1;
  std::vector<Hit> hits_;
  std::vector<Fault> faults_;
  std::string shown_;  // the level text the field was last built from
  bool dirty_ = true, dragging_ = false;
  engine::Vec3 grab_;  // the pointer's offset from the dragged item
  int width_ = 0, height_ = 0;
  int closeSubscription_ = 0;
  engine::Vec2 pointer_;
};

// The editor's scene in the current runtime: camera, field and view over `state`; none, with the
// reason, when the field cannot be set up.
EditorView* BuildEditorScene(EditorState& state, std::function<void()> stop, std::string* error);

}  // namespace editor
