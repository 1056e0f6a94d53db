/*
 * Turns keys, clicks, drags and the wheel into commands on the level document, and shows the
 * result as a live field with a painted overlay. Update takes the keys first, then the pointer,
 * then the solver's results, and only afterwards compares the level's text with the text last
 * built, so several changes in one frame cost one rebuild. The overlay is repainted when dirty_ is
 * set, and the click spots that Pointer tests are those of the last repaint. BuildEditorScene has
 * to register the field and create the main camera before Start looks them up. EditorState belongs
 * to the caller and outlives the view, which is built again after each play of the level.
 */
#include "editor/EditorView.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "core/audio/AudioController.h"
#include "core/save/SaveController.h"
#include "engine/input/Input.h"
#include "engine/input/Keys.h"
#include "engine/platform/Application.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/Painter.h"
#include "engine/render/Texture.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"
#include "game/bubbles/PhysicsHelper.h"
#include "game/flow/LevelController.h"
#include "game/playfield/LevelBehavior.h"

using engine::Vec2;
using engine::Vec3;

namespace editor {

namespace {
constexpr float kViewHalfHeight = 5.8f;  // as the game's camera shows the field
constexpr float kFieldViewWidth = 8.8f;  // units of the window's left part that show the field
constexpr float kPickRadius = 0.6f;
}  // namespace

// Rounds each axis to the nearest tenth, halves away from zero: 1.26 becomes 1.3 and -0.25 becomes
// -0.3. With `on` false the point passes through unchanged.
Vec3 EditorView::Snap(Vec3 p, bool on) {
  if (!on) return p;
  auto tenth = [](float v) { return std::round(v * 10.f) / 10.f; };
  return {tenth(p.x), tenth(p.y), tenth(p.z)};
}

float EditorView::SnapTurn(float degrees, bool on) {
  // fmod keeps the sign of its input, so a negative turn is lifted by a full circle: -15 becomes
  // 345.
  float d = std::fmod(degrees, 360.f);
  if (d < 0) d += 360.f;
  // Rounding can reach the full circle again, hence the second fmod: 355 rounds to 360 and comes
  // out as 0.
  return on ? std::fmod(std::round(d / 15.f) * 15.f, 360.f) : d;
}

EditorView* BuildEditorScene(EditorState& state, std::function<void()> stop, std::string* error) {
  // Playing the level sets the aspect to 9:16, so each return to the editor has to set it back.
  engine::Graphics::SetAspect(0);
  const app::GameContent& content = *state.content;
  core::SaveController::Init(0, false, 0);  // the items' templates reach the save as the game's do
  content.tween.Apply();
  if (!game::PhysicsHelper::Init(error)) return nullptr;
  engine::PhysicsWorld::Get().settings.gravity = {0, 0};
  core::AudioController::Init(content.clips, 8);
  // The items stand still while they are placed: no step of their own moves them.
  engine::Time::SetTimeScale(0);
  auto* cam = engine::GameObject::Create("Main Camera");
  cam->transform().SetLocalPosition({0, 0, -10});
  auto* camera = cam->Add<engine::Camera>();
  camera->orthographicSize = kViewHalfHeight;
  camera->backgroundColor = engine::Color::FromRGBA8(28, 26, 40);
  auto* field = engine::GameObject::Create("Level Behavior")->Add<game::LevelBehavior>();
  // Start fetches the field through LevelController, so it must be registered before the view
  // starts.
  game::LevelController::UseLevelBehavior(field);
  auto* view = engine::GameObject::Create("Level Editor")->Add<EditorView>();
  view->state = &state;
  view->stop = std::move(stop);
  return view;
}

void EditorView::Start() {
  // The handler returns true to hold the window open and false to let it close. Setting dirty_
  // gets the warning from MayClose painted.
  closeSubscription_ = engine::Application::OnCloseRequested([this] {
    if (MayClose(*state)) return false;
    dirty_ = true;
    return true;
  });
  field_ = game::LevelController::LevelBehavior();
  camera_ = engine::Camera::main();
  // The pass reads overlay_ at each draw, so Repaint can swap the texture without registering
  // again. Until the first repaint there is nothing to draw.
  pass_ = engine::Graphics::AddOverlayPass(50, [this] {
    if (!overlay_) return;
    const float w = static_cast<float>(overlay_->width()), h = static_cast<float>(overlay_->height());
    SDL_Vertex v[4] = {};
    const Vec2 corners[4] = {{0, 0}, {w, 0}, {w, h}, {0, h}};
    for (int i = 0; i < 4; ++i) {
      v[i].position = {corners[i].x, corners[i].y};
      v[i].tex_coord = {corners[i].x / w, corners[i].y / h};
      v[i].color = {255, 255, 255, 255};
    }
    // Two triangles sharing the diagonal from corner 0 to corner 2 cover the whole overlay.
    const int idx[6] = {0, 1, 2, 0, 2, 3};
    engine::Graphics::DrawGeometry(overlay_->Device(), v, 4, idx, 6);
  });
}

// The close handler and the overlay pass both captured `this`, so they must be withdrawn before
// the view is gone.
void EditorView::OnDestroy() {
  engine::Application::Unsubscribe(closeSubscription_);
  if (pass_ >= 0) engine::Graphics::RemoveOverlayPass(pass_);
  pass_ = -1;
}

// The first request with unsaved changes is held and the next one passes. Do and EndDrag clear
// closeWarned, so the sequence close, edit, close is held twice, and only a further close discards
// the work.
bool MayClose(EditorState& state) {
  if (!state.doc.Changed() || state.closeWarned) return true;
  state.closeWarned = true;
  state.message = "Unsaved changes: close again to discard (Ctrl+S saves)";
  return false;
}

// Undo and redo may take away the item being dragged: the drag ends, the pick goes with the item;
// the level changes, so a close is asked about again.
void EditorView::EndDrag() {
  state->closeWarned = false;
  dragging_ = false;
  state->doc.EndGesture();
}

// Edits from Keys and Pointer pass through here. The field is not rebuilt at this point: Update
// sees the changed level text later in the same frame.
void EditorView::Do(const Command& c) {
  state->doc.Do(c);
  state->closeWarned = false;  // the warning was about the changes as they stood
  dirty_ = true;
}

Vec3 EditorView::ToWorld(Vec2 pixels) const {
  // The camera stands at z -10, so a depth of 10 reaches the plane z 0 where the items lie.
  Vec3 w = camera_->ScreenToWorld({pixels.x, pixels.y, 10});
  return {w.x, w.y, 0};
}

Vec2 EditorView::ToPixels(Vec3 world) const { return camera_->WorldToDevice(world); }

// Returns the item whose centre is nearest among those within reach, or -1. The reach grows with
// the larger scale but never shrinks: scale 2 gives 1.2 units, scale 0.5 still gives 0.6. On equal
// distances the earlier item wins.
int EditorView::ItemAt(Vec3 world) const {
  const auto& items = state->doc.level().items;
  int best = -1;
  float bestDistance = 1e9f;
  for (size_t i = 0; i < items.size(); ++i) {
    const Vec3 p = items[i].position;
    const float reach = kPickRadius * std::max({1.f, items[i].scale.x, items[i].scale.y});
    const float d = std::hypot(p.x - world.x, p.y - world.y);
    if (d < reach && d < bestDistance) best = static_cast<int>(i), bestDistance = d;
  }
  return best;
}

void EditorView::Update() {
  if (!state || !camera_) return;
  const int w = engine::Graphics::Width(), h = engine::Graphics::Height();
  // The stored size starts at 0, so the first frame with a real window size also takes this branch
  // and places the camera.
  if (w != width_ || h != height_) {
    width_ = w, height_ = h;
    // The field at the left of the window, the panel at the right.
    const float scale = static_cast<float>(h) / (2 * kViewHalfHeight);
    // Shifts the camera right so that world x 0 falls in the middle of the field's part. At 1140
    // by 960 the scale is about 82.8 pixels a unit, the field part is about 728 pixels wide, and
    // the camera moves about 2.49 units, which puts x 0 near pixel 364.
    camera_->transform().SetLocalPosition({(static_cast<float>(w) / 2 - kFieldViewWidth * scale / 2) / scale, 0, -10});
    dirty_ = true;
  }
  Keys();
  Pointer();
  PollMeasure();
  // Comparing the written text catches edits, undo and redo alike, with no need for each of them
  // to ask for a rebuild.
  const std::string text = LevelFile::Text(state->doc.level());
  if (text != shown_) {
    shown_ = text;
    Rebuild();
    dirty_ = true;
  }
  if (dirty_) Repaint();
}

void EditorView::Rebuild() {
  const game::Level& l = state->doc.level();
  const game::LevelDatabase& db = *state->content->levels;
  faults_ = LevelFile::Check(l, db);
  if (!field_) return;
  // A shape or backdrop the database does not know leaves the previous one standing on the field.
  if (const game::LevelShape* s = db.GetShape(l.levelShapeType)) field_->ChangeShape(s->templ);
  if (const game::LevelBackground* b = db.GetBackground(l.levelBackType)) field_->ChangeBackround(b->templ);
  field_->SetLevelItems(l.items, {}, db);
  if (state->selected >= l.ItemsAmount()) state->selected = -1;
}

void EditorView::Keys() {
  namespace c = commands;
  const game::Level& l = state->doc.level();
  const int sel = state->selected;
  for (const engine::KeyPress& k : engine::Keys::TypedThisFrame()) {
    const bool ctrl = (k.modifiers & KMOD_CTRL) != 0, shift = (k.modifiers & KMOD_SHIFT) != 0;
    dirty_ = true;
    // Redo is tested before undo because Ctrl+Shift+Z would also satisfy the plain Ctrl+Z test
    // below.
    if (ctrl && (k.keycode == SDLK_y || (k.keycode == SDLK_z && shift))) {
      EndDrag();
      state->message = state->doc.Redo() ? "redone" : "nothing to redo";
      if (state->selected >= state->doc.level().ItemsAmount()) state->selected = -1;
    } else if (ctrl && k.keycode == SDLK_z) {
      EndDrag();
      // The name has to be read before Undo, which takes the step off the undo stack.
      std::string what = state->doc.NextUndo();
      state->message = state->doc.Undo() ? "undone: " + what : "nothing to undo";
      if (state->selected >= state->doc.level().ItemsAmount()) state->selected = -1;
    } else if (ctrl && k.keycode == SDLK_s) {
      Save(false);
    } else if (ctrl && k.keycode == SDLK_d) {
      Save(true);
    } else if (ctrl && k.keycode == SDLK_q) {
      if (!MayClose(*state)) continue;
      state->next = EditorState::Next::Quit;
      if (stop) stop();
    } else if (k.keycode == SDLK_F5) {
      state->next = EditorState::Next::Play;
      if (stop) stop();
    } else if (k.keycode == SDLK_m && !ctrl) {
      StartMeasure();
    } else if (k.keycode == SDLK_l && !ctrl) {
      const int suggested = Summarise(state->plays, l.turnsLimit).suggestedLimit;
      if (state->measured && suggested > 0) {
        Do(c::SetField(c::Field::TurnsLimit, suggested));
        // Closing the gesture keeps a later change of the turn limit from folding into this undo
        // step.
        state->doc.EndGesture();
        state->message = "turn limit set to " + std::to_string(suggested);
      }
    } else if (k.keycode == SDLK_g && !ctrl) {
      state->snap = !state->snap;
    } else if (k.keycode == SDLK_ESCAPE) {
      state->placing = -1;
      state->selected = -1;
    } else if (sel >= 0 && sel < l.ItemsAmount()) {
      const game::ItemSave& it = l.items[static_cast<size_t>(sel)];
      // With snapping on, the step must match the grid: a nudge of 0.02 from 1.0 would be rounded
      // straight back to 1.0.
      const float step = state->snap ? 0.1f : 0.02f;
      Vec3 p = it.position;
      if (k.keycode == SDLK_DELETE || k.keycode == SDLK_BACKSPACE) {
        Do(c::RemoveItem(sel));
        state->selected = -1;
      } else if (k.keycode == SDLK_r) {
        // Repeated turns of one item share a gesture, so a run of presses is a single undo step
        // until another kind of command or a pointer release ends it. Scaling and nudging below
        // behave the same way.
        Do(c::TurnItem(sel, SnapTurn(it.rotation.z + (shift ? -15.f : 15.f), state->snap)));
      } else if (k.keycode == SDLK_RIGHTBRACKET || k.keycode == SDLK_LEFTBRACKET) {
        const float d = k.keycode == SDLK_RIGHTBRACKET ? 0.1f : -0.1f;
        Vec3 s = it.scale;
        // Shift leaves the width alone and Ctrl leaves the height alone, so both together change
        // neither. The floor of 0.1 keeps an item from vanishing or flipping.
        if (!shift) s.x = std::max(0.1f, s.x + d);
        if (!ctrl) s.y = std::max(0.1f, s.y + d);
        Do(c::ScaleItem(sel, Snap(s, true)));
      } else if (k.keycode == SDLK_LEFT || k.keycode == SDLK_RIGHT || k.keycode == SDLK_UP || k.keycode == SDLK_DOWN) {
        p.x += k.keycode == SDLK_LEFT ? -step : k.keycode == SDLK_RIGHT ? step : 0;
        p.y += k.keycode == SDLK_DOWN ? -step : k.keycode == SDLK_UP ? step : 0;
        Do(c::MoveItem(sel, Snap(p, state->snap)));
      }
    }
  }
}

void EditorView::Pointer() {
  namespace c = commands;
  const Vec2 at = engine::Input::PointerPosition();
  // Pointer input counts y from the bottom, while the panel's rectangles count from the top.
  const Vec2 top{at.x, static_cast<float>(height_) - at.y};
  if (top.x != pointer_.x || top.y != pointer_.y) {
    pointer_ = top;
    if (state->placing >= 0 || dragging_) dirty_ = true;
  }
  const Vec3 world = ToWorld(at);
  // This must stay the same boundary that Repaint hands to PaintPanel, or clicks and drawing would
  // disagree about where the panel begins.
  const bool onField = top.x < kFieldViewWidth * static_cast<float>(height_) / (2 * kViewHalfHeight);
  if (engine::Input::PressedThisFrame()) {
    dirty_ = true;
    if (!onField) {
      for (const Hit& h : hits_)
        if (h.rect.Contains(top)) {
          h.action();
          // Ends the gesture after each click, so two clicks changing the same field are two undo
          // steps.
          state->doc.EndGesture();
          break;
        }
    } else if (state->placing >= 0) {
      Do(c::AddItem(game::ItemSave(static_cast<game::Item>(state->placing), Snap(world, state->snap), {}, {1, 1, 1})));
      state->doc.EndGesture();
      // AddItem appends, so the new item is the last in the list.
      state->selected = state->doc.level().ItemsAmount() - 1;
      state->message = std::string("placed ") + game::ItemName(static_cast<game::Item>(state->placing));
      state->placing = -1;
    } else {
      state->selected = ItemAt(world);
      if (state->selected >= 0) {
        dragging_ = true;
        // Keeps the offset from pointer to item centre so the item does not jump when picked: an
        // item at x 2.0 grabbed at 2.3 stores -0.3, and moving the pointer to 3.3 puts it at 3.0.
        grab_ = state->doc.level().items[static_cast<size_t>(state->selected)].position - world;
      }
    }
  }
  if (dragging_ && engine::Input::IsPressed() && state->selected >= 0 && state->selected < state->doc.level().ItemsAmount()) {
    const Vec3 to = Snap(world + grab_, state->snap);
    // An unchanged position issues no command; otherwise holding an item still would add an undo
    // step and throw away the redo steps.
    if (!(to == state->doc.level().items[static_cast<size_t>(state->selected)].position)) Do(c::MoveItem(state->selected, to));
  }
  if (engine::Input::ReleasedThisFrame()) {
    dragging_ = false;
    state->doc.EndGesture();
  }
  // The wheel over the field turns the picked item, with Shift scales it.
  const float wheel = engine::Input::WheelThisFrame();
  const int sel = state->selected;
  if (wheel != 0 && onField && sel >= 0 && sel < state->doc.level().ItemsAmount()) {
    const game::ItemSave& it = state->doc.level().items[static_cast<size_t>(sel)];
    if ((SDL_GetModState() & KMOD_SHIFT) != 0) {
      const float f = wheel > 0 ? 0.1f : -0.1f;
      // Only the wheel's direction counts, not its amount. The result is rounded to tenths even
      // with snapping off.
      Do(c::ScaleItem(sel, Snap({std::max(0.1f, it.scale.x + f), std::max(0.1f, it.scale.y + f), it.scale.z}, true)));
    } else {
      Do(c::TurnItem(sel, SnapTurn(it.rotation.z + (wheel > 0 ? 15.f : -15.f), state->snap)));
    }
  }
}

std::string LostKeys(const EditorState& state) {
  std::string keys;
  for (const std::string& k : state.lost) keys += (keys.empty() ? "" : ", ") + k;
  return keys;
}

void EditorView::Save(bool addToDatabase) {
  // When the file holds keys the editor would not write, the first save is refused with a warning
  // and the next goes ahead. After a successful save the list is emptied, as the file no longer
  // holds them.
  if (!state->lost.empty() && !state->lossWarned) {
    state->lossWarned = true;
    state->message = "not saved: a save drops " + LostKeys(*state) + "; save again to drop them";
    return;
  }
  std::vector<std::string> faults;
  if (!LevelFile::Save(state->doc.level(), *state->content->levels, state->file, faults)) {
    state->message = "not saved: " + (faults.empty() ? std::string("?") : faults.front());
    return;
  }
  state->doc.MarkSaved();
  state->lost.clear();
  state->message = "saved " + state->file;
  if (!addToDatabase) return;
  std::string error;
  const std::string name = std::filesystem::path(state->file).filename().string();
  const std::string dir = std::filesystem::path(state->databasePath).parent_path().string();
  std::error_code ec;
  // The database lists files beside it: the level goes there when it is elsewhere, never over
  // another level of that name.
  const std::string target = dir + "/" + name;
  // A target that does not exist also fails this test, so the exists check below tells a free name
  // from one taken by another level.
  if (!std::filesystem::equivalent(state->file, target, ec)) {
    if (std::filesystem::exists(target, ec)) {
      state->message = "saved, not listed: " + target + " is another level of that name";
      return;
    }
    if (!WriteWhole(target, LevelFile::Text(state->doc.level()), error)) {
      state->message = "saved, but not copied beside the database: " + error;
      return;
    }
  }
  if (LevelFile::AddToDatabase(state->databasePath, name, error)) state->message = "saved and listed in " + state->databasePath;
  else state->message = "saved, not listed: " + error;
}

void EditorView::StartMeasure() {
  if (state->measure.Running()) return;
  std::vector<std::string> faults;
  const std::string file = state->work + "/measured-level.json";
  // Measures a copy in the work folder, so the edited file and its saved state stay as they are.
  if (!LevelFile::Save(state->doc.level(), *state->content->levels, file, faults)) {
    state->message = "mend the faults before measuring";
    return;
  }
  std::string error;
  if (!state->measure.Start(state->solver, file, state->work, 8, 4, error)) state->message = error;
  else state->message = "measuring...";
  // Cleared even when the start failed, so the L key cannot apply a limit from an earlier measure.
  state->measured = false;
}

void EditorView::PollMeasure() {
  if (state->measure.Running()) {
    dirty_ = true;  // the bar moves
    return;
  }
  std::vector<MeasuredPlay> plays;
  std::string error;
  // False means there is no result to collect, which is the usual case on a frame with no measure
  // running.
  if (!state->measure.Finished(plays, error)) return;
  dirty_ = true;
  if (!error.empty()) {
    state->message = error;
    return;
  }
  state->measured = true;
  state->plays = plays;
  state->message = "measured " + std::to_string(plays.size()) + " plays";
}

void EditorView::Repaint() {
  dirty_ = false;
  if (width_ <= 0 || height_ <= 0) return;
  // The spots belong to the drawing about to be replaced, so they are dropped before the panel is
  // painted anew.
  hits_.clear();
  overlay_ = engine::Paint(width_, height_, "editor overlay", [&](cairo_t* cr) {
    PaintField(cr);
    PaintPanel(cr, kFieldViewWidth * static_cast<float>(height_) / (2 * kViewHalfHeight));
  });
}

}  // namespace editor
