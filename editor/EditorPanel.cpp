// What the editor's overlay draws: marks on the field (the picked item, faults at their items,
// the portals' exits, the item being placed) and the panel of the level's fields, whose buttons
// are the spots a click answers.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>

#include "editor/EditorView.h"
#include "engine/render/Camera.h"
#include "engine/render/Painter.h"

using engine::Color;
using engine::Vec2;
using engine::Vec3;

namespace editor {

namespace {

const Color kInk = Color::FromRGBA8(236, 232, 248), kDim = Color::FromRGBA8(160, 154, 186),
            kFault = Color::FromRGBA8(255, 92, 92), kButton = Color::FromRGBA8(70, 62, 108),
            kLit = Color::FromRGBA8(120, 100, 200), kPanel = Color::FromRGBA8(32, 28, 50, 240);

void Text(cairo_t* cr, double x, double y, const std::string& s, double size, Color c, bool bold = false) {
  cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(cr, size);
  engine::SetColor(cr, c);
  cairo_move_to(cr, x, y);
  cairo_show_text(cr, s.c_str());
}

// The catalogue entry `by` steps from `current`, round the list.
template <class List, class Type>
Type Cycle(const List& list, Type current, int by) {
  if (list.empty()) return current;
  const int n = static_cast<int>(list.size());
  int at = 0;
  for (int i = 0; i < n; ++i)
    if (list[static_cast<size_t>(i)].type == current) at = i;
  return list[static_cast<size_t>(((at + by) % n + n) % n)].type;
}

// `s` in lines of at most `width` characters, broken at spaces.
std::vector<std::string> Wrapped(std::string s, size_t width) {
  std::vector<std::string> lines;
  while (!s.empty()) {
    size_t cut = s.size() <= width ? s.size() : s.rfind(' ', width);
    if (cut == std::string::npos || cut == 0) cut = std::min(width, s.size());
    lines.push_back(s.substr(0, cut));
    s = s.substr(std::min(s.size(), cut + 1));
  }
  return lines;
}

std::string Percent(double share) { return std::to_string(static_cast<int>(std::lround(share * 100))) + "%"; }

// Writes the panel top to bottom, with buttons that become click spots.
struct Writer {
  cairo_t* cr;
  std::vector<Hit>& hits;
  double x0, width, y;
  static constexpr double kRow = 21;

  void Button(double x, double w, const std::string& label, std::function<void()> action, bool lit = false) {
    engine::RoundedRect(cr, x, y - 15, w, 19, 5);
    engine::SetColor(cr, lit ? kLit : kButton);
    cairo_fill(cr);
    cairo_text_extents_t e;
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, 12);
    cairo_text_extents(cr, label.c_str(), &e);
    Text(cr, x + (w - e.x_advance) / 2, y, label, 12, kInk);
    hits.push_back({{static_cast<float>(x), static_cast<float>(y - 15), static_cast<float>(w), 19.f}, std::move(action), label});
  }
  void Heading(const std::string& s) {
    y += 6;
    Text(cr, x0, y, s, 13, kDim, true);
    y += kRow;
  }
  // label [-] value [+] at column x of width w.
  void Number(double x, const std::string& label, const std::string& value, bool fault, std::function<void()> less,
              std::function<void()> more) {
    Text(cr, x, y, label, 12, fault ? kFault : kInk);
    Button(x + 96, 20, "-", std::move(less));
    Text(cr, x + 122, y, value, 12, fault ? kFault : kInk, true);
    Button(x + 160, 20, "+", std::move(more));
  }
};

}  // namespace

void EditorView::PaintField(cairo_t* cr) {
  const game::Level& l = state->doc.level();
  const float ppu = camera_->UnitsToPixels();
  // Where the checker lets items lie.
  const Vec2 a = ToPixels({-3.6f, 4.6f, 0}), b = ToPixels({3.6f, -4.6f, 0});
  cairo_set_line_width(cr, 1);
  const double dash[] = {6, 4};
  cairo_set_dash(cr, dash, 2, 0);
  cairo_rectangle(cr, a.x, a.y, b.x - a.x, b.y - a.y);
  engine::SetColor(cr, Color::FromRGBA8(255, 255, 255, 70));
  cairo_stroke(cr);
  cairo_set_dash(cr, nullptr, 0, 0);
  std::map<int, std::string> itemFaults;
  for (const Fault& f : faults_)
    if (f.item >= 0) itemFaults[f.item] += (itemFaults[f.item].empty() ? "" : "; ") + f.message;
  for (size_t i = 0; i < l.items.size(); ++i) {
    const game::ItemSave& it = l.items[i];
    const Vec2 p = ToPixels(it.position);
    const double r = 0.6 * ppu * std::max({1.f, it.scale.x, it.scale.y});
    const bool picked = static_cast<int>(i) == state->selected;
    const auto fault = itemFaults.find(static_cast<int>(i));
    if (it.type == game::Item::Teleport) {
      // The exit: a bubble leaves a portal along its facing.
      const double t = (it.rotation.z + 90) * 3.14159265358979 / 180;
      cairo_move_to(cr, p.x, p.y);
      cairo_line_to(cr, p.x + std::cos(t) * r * 1.3, p.y - std::sin(t) * r * 1.3);
      cairo_set_line_width(cr, 3);
      engine::SetColor(cr, fault != itemFaults.end() ? kFault : Color::FromRGBA8(120, 240, 255));
      cairo_stroke(cr);
    }
    if (picked || fault != itemFaults.end()) {
      cairo_arc(cr, p.x, p.y, r, 0, 2 * 3.14159265358979);
      cairo_set_line_width(cr, picked ? 3 : 2.5);
      engine::SetColor(cr, fault != itemFaults.end() ? kFault : kInk);
      cairo_stroke(cr);
    }
    Text(cr, p.x - 4, p.y + 4, std::to_string(i), 11, kInk, true);
    if (fault != itemFaults.end()) {
      // The fault is said at its item, on a band the field's colours cannot swallow: its first
      // clause, in lines as wide as the field allows (the panel has it whole).
      const std::vector<std::string> lines = Wrapped(fault->second.substr(0, fault->second.find(';')), 46);
      cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
      cairo_set_font_size(cr, 11);
      double wide = 0;
      for (const std::string& line : lines) {
        cairo_text_extents_t e;
        cairo_text_extents(cr, line.c_str(), &e);
        wide = std::max(wide, e.x_advance);
      }
      const double tall = 15.0 * static_cast<double>(lines.size());
      const double tx = std::clamp(p.x - wide / 2, static_cast<double>(a.x), std::max(static_cast<double>(a.x), b.x - wide));
      // Below the item, or above it near the window's foot.
      const double ty = p.y + r + tall + 8 < height_ ? p.y + r + 4 : p.y - r - tall - 4;
      cairo_rectangle(cr, tx - 3, ty, wide + 6, tall + 2);
      engine::SetColor(cr, Color::FromRGBA8(40, 0, 0, 220));
      cairo_fill(cr);
      for (size_t n = 0; n < lines.size(); ++n) Text(cr, tx, ty + 12 + 15.0 * static_cast<double>(n), lines[n], 11, kFault);
    }
  }
  if (state->placing >= 0) {
    cairo_arc(cr, pointer_.x, pointer_.y, 0.6 * ppu, 0, 2 * 3.14159265358979);
    engine::SetColor(cr, Color::FromRGBA8(255, 255, 255, 90));
    cairo_fill(cr);
    Text(cr, pointer_.x + 0.7 * ppu, pointer_.y, game::ItemName(static_cast<game::Item>(state->placing)), 12, kInk, true);
  }
}

void EditorView::PaintPanel(cairo_t* cr, double x0) {
  namespace c = commands;
  const game::Level& l = state->doc.level();
  const game::LevelDatabase& db = *state->content->levels;
  cairo_rectangle(cr, x0, 0, width_ - x0, height_);
  engine::SetColor(cr, kPanel);
  cairo_fill(cr);
  Writer w{cr, hits_, x0 + 12, width_ - x0 - 24, 24};
  auto faultAt = [&](const std::string& field) {
    return std::any_of(faults_.begin(), faults_.end(), [&](const Fault& f) { return f.field == field; });
  };
  Text(cr, w.x0, w.y, std::filesystem::path(state->file).filename().string() + (state->doc.Changed() ? " *" : ""), 16, kInk, true);
  w.y += 24;

  // Walls and backdrop, stepped through the database's catalogues.
  auto nameOf = [](auto* entry) { return entry ? entry->templ.name : std::string("?"); };
  Text(cr, w.x0, w.y, "Walls", 12, faultAt("levelShapeType") ? kFault : kInk);
  w.Button(w.x0 + 70, 22, "<", [&db, this] { Do(c::SetShape(Cycle(db.levelShapes, state->doc.level().levelShapeType, -1))); });
  Text(cr, w.x0 + 100, w.y, nameOf(db.GetShape(l.levelShapeType)), 12, kInk, true);
  w.Button(w.x0 + 220, 22, ">", [&db, this] { Do(c::SetShape(Cycle(db.levelShapes, state->doc.level().levelShapeType, 1))); });
  w.y += w.kRow;
  Text(cr, w.x0, w.y, "Backdrop", 12, faultAt("levelBackType") ? kFault : kInk);
  w.Button(w.x0 + 70, 22, "<", [&db, this] { Do(c::SetBackdrop(Cycle(db.levelBackgrounds, state->doc.level().levelBackType, -1))); });
  Text(cr, w.x0 + 100, w.y, nameOf(db.GetBackground(l.levelBackType)), 12, kInk, true);
  w.Button(w.x0 + 220, 22, ">", [&db, this] { Do(c::SetBackdrop(Cycle(db.levelBackgrounds, state->doc.level().levelBackType, 1))); });
  w.y += w.kRow;

  w.Heading("Place (click, then click on the field)");
  for (int k = 0; k < game::kItemCount; ++k) {
    const double col = (k % 3) * 126;
    w.Button(w.x0 + col, 120, game::ItemName(static_cast<game::Item>(k)), [this, k] { state->placing = k; }, state->placing == k);
    if (k % 3 == 2 || k == game::kItemCount - 1) w.y += w.kRow;
  }
  if (state->selected >= 0 && state->selected < l.ItemsAmount()) {
    const int sel = state->selected;
    const game::ItemSave& it = l.items[static_cast<size_t>(sel)];
    char line[160];
    std::snprintf(line, sizeof line, "item %d %s at (%.2f, %.2f) turned %g, scale %g x %g", sel, game::ItemName(it.type),
                  static_cast<double>(it.position.x), static_cast<double>(it.position.y), static_cast<double>(it.rotation.z),
                  static_cast<double>(it.scale.x), static_cast<double>(it.scale.y));
    Text(cr, w.x0, w.y, line, 12, faultAt("items[" + std::to_string(sel) + "].position") ? kFault : kInk);
    w.y += w.kRow;
    const bool snap = state->snap;
    w.Button(w.x0, 70, "turn -15", [this, sel, it, snap] { Do(c::TurnItem(sel, SnapTurn(it.rotation.z - 15, snap))); });
    w.Button(w.x0 + 76, 70, "turn +15", [this, sel, it, snap] { Do(c::TurnItem(sel, SnapTurn(it.rotation.z + 15, snap))); });
    w.Button(w.x0 + 152, 60, "smaller", [this, sel, it] {
      Do(c::ScaleItem(sel, Snap({std::max(0.1f, it.scale.x - 0.1f), std::max(0.1f, it.scale.y - 0.1f), it.scale.z}, true)));
    });
    w.Button(w.x0 + 218, 60, "larger", [this, sel, it] { Do(c::ScaleItem(sel, Snap({it.scale.x + 0.1f, it.scale.y + 0.1f, it.scale.z}, true))); });
    w.Button(w.x0 + 284, 70, "remove", [this, sel] {
      Do(c::RemoveItem(sel));
      state->selected = -1;
    });
    w.y += w.kRow;
  }

  w.Heading("Level");
  for (int f = 0; f < c::kFieldCount; ++f) {
    const auto field = static_cast<c::Field>(f);
    const int v = c::FieldValue(l, field);
    static const char* labels[] = {"field bubbles", "turn limit", "coins", "2 stars left", "3 stars left",
                                   "iced", "ice health", "crated", "crate health", "drawable"};
    const double x = w.x0 + (f % 2) * 196;
    const std::string value = field == c::Field::CanBeUsedInRandomizer ? (v ? "yes" : "no")
                              : v < 0                                  ? "auto"
                                                                       : std::to_string(v);
    const int least = field == c::Field::TwoStarsTurnsLeft || field == c::Field::ThreeStarsTurnsLeft ? -1 : 0;
    w.Number(x, labels[f], value, faultAt(c::FieldName(field)),
             [this, field, least] { Do(c::SetField(field, std::max(least, c::FieldValue(state->doc.level(), field) - 1))); },
             [this, field] {
               const int now = c::FieldValue(state->doc.level(), field);
               Do(c::SetField(field, field == c::Field::CanBeUsedInRandomizer ? 1 - now : now + 1));
             });
    if (f % 2 == 1) w.y += w.kRow;
  }
  // The stars' fault names the pair, not one of them.
  if (faultAt("starsTurnsLeft")) {
    Text(cr, w.x0, w.y, "stars: 0 < two < three < turn limit", 11, kFault);
    w.y += w.kRow;
  }

  w.Heading("Recipe");
  const auto& lines = l.requirements.recipe.Ingridients;
  for (size_t i = 0; i < lines.size(); ++i) {
    const game::Requirement r = lines[i];
    const int at = static_cast<int>(i);
    const bool bad = std::any_of(faults_.begin(), faults_.end(), [&](const Fault& f) { return f.line == at; });
    auto set = [this, at](game::Requirement q) { Do(c::SetLine(at, q)); };
    auto family = [r](int by) {
      game::Requirement q = r;
      q.branch = static_cast<game::Branch>((static_cast<int>(r.branch) + by + game::kBranchCount) % game::kBranchCount);
      return q;
    };
    w.Button(w.x0, 18, "<", [set, family] { set(family(-1)); });
    Text(cr, w.x0 + 22, w.y, game::BranchName(r.branch), 12, bad ? kFault : kInk, true);
    w.Button(w.x0 + 118, 18, ">", [set, family] { set(family(1)); });
    Text(cr, w.x0 + 142, w.y, "stage", 12, bad ? kFault : kInk);
    w.Button(w.x0 + 180, 16, "-", [set, r] { set({r.branch, std::max(0, r.stageId - 1), r.amount}); });
    Text(cr, w.x0 + 200, w.y, std::to_string(r.stageId), 12, bad ? kFault : kInk, true);
    w.Button(w.x0 + 214, 16, "+", [set, r] { set({r.branch, r.stageId + 1, r.amount}); });
    Text(cr, w.x0 + 236, w.y, "x", 12, kInk);
    w.Button(w.x0 + 248, 16, "-", [set, r] { set({r.branch, r.stageId, std::max(0, r.amount - 1)}); });
    Text(cr, w.x0 + 268, w.y, std::to_string(r.amount), 12, bad ? kFault : kInk, true);
    w.Button(w.x0 + 284, 16, "+", [set, r] { set({r.branch, r.stageId, r.amount + 1}); });
    w.Button(w.x0 + 310, 56, "remove", [this, at] { Do(c::RemoveLine(at)); });
    w.y += w.kRow;
  }
  w.Button(w.x0, 80, "+ line", [this] { Do(c::AddLine({game::Branch::Bat, 0, 2})); });
  const std::string preview = l.requirements.recipe.resultPreviewName;
  w.Button(w.x0 + 90, 150, "picture " + (preview.empty() ? std::string("none") : preview), [this, preview] {
    const int n = preview.rfind("Potion/", 0) == 0 ? std::atoi(preview.c_str() + 7) : -1;
    Do(c::SetResultPreview("Potion/" + std::to_string((n + 1) % 5)));
  });
  w.y += w.kRow;
  if (faultAt("requirements.recipe.Ingridients")) {
    for (const Fault& f : faults_)
      if (f.field == "requirements.recipe.Ingridients") Text(cr, w.x0, w.y, f.message.substr(0, 60), 11, kFault);
    w.y += w.kRow;
  }
  // The spawn queue follows from the recipe: 2^stage bubbles of stage 0 per bubble asked for.
  std::map<std::string, long> queue;
  for (const game::Requirement& r : lines)
    if (r.amount > 0 && r.stageId < 31) queue[game::BranchName(r.branch)] += static_cast<long>(r.amount) << r.stageId;
  long total = 0;
  std::string q;
  for (auto& [name, n] : queue) {
    q += (q.empty() ? "" : ", ") + std::to_string(n) + " " + name;
    total += n;
  }
  const long iced = std::min<long>(total, l.requirements.iceBubblesPerLevel);
  const long crated = std::min<long>(total - iced, l.requirements.boxesPerLevel);
  Text(cr, w.x0, w.y, "queue: " + (q.empty() ? std::string("empty") : q) + " = " + std::to_string(total) + ", " +
                          std::to_string(iced) + " iced, " + std::to_string(crated) + " crated", 11, kDim);
  w.y += w.kRow;

  w.Heading("Bombs by turn");
  const auto& bombs = l.requirements.bombsData;
  for (size_t i = 0; i < bombs.size(); ++i) {
    const int at = static_cast<int>(i), moves = bombs[i].movesToSpawn;
    const double x = w.x0 + (i % 2) * 196;
    w.Number(x, "turn", std::to_string(moves), faultAt("requirements.bombsData[" + std::to_string(at) + "].movesToSpawn"),
             [this, at, moves] { Do(c::SetBomb(at, std::max(0, moves - 1))); },
             [this, at, moves] { Do(c::SetBomb(at, moves + 1)); });
    if (i % 2 == 1) w.y += w.kRow;
  }
  if (bombs.size() % 2 == 1) w.y += w.kRow;
  w.Button(w.x0, 80, "+ bomb", [this] { Do(c::AddBomb(3)); });
  w.Button(w.x0 + 90, 110, "remove last", [this] {
    const int n = static_cast<int>(state->doc.level().requirements.bombsData.size());
    if (n > 0) Do(c::RemoveBomb(n - 1));
  });
  w.y += w.kRow;

  w.Heading("Faults");
  int shownFaults = 0;
  for (const Fault& f : faults_) {
    if (shownFaults++ == 4) break;
    // Three lines at most: the field, then what is wrong with it.
    const std::vector<std::string> lines = Wrapped((f.field.empty() ? "" : f.field + ": ") + f.message, 60);
    for (size_t n = 0; n < lines.size() && n < 3; ++n) {
      Text(cr, w.x0 + (n ? 10 : 0), w.y, lines[n], 11, kFault);
      w.y += 15;
    }
  }
  if (faults_.empty()) Text(cr, w.x0, w.y, "none: the level can be saved and played", 11, Color::FromRGBA8(140, 230, 150));
  w.y += w.kRow;

  w.Heading("Measure (M), both skills, 8 seeds");
  if (state->measure.Running()) {
    const double barW = w.width;
    cairo_rectangle(cr, w.x0, w.y - 12, barW, 14);
    engine::SetColor(cr, kButton);
    cairo_fill(cr);
    cairo_rectangle(cr, w.x0, w.y - 12, barW * state->measure.Progress(), 14);
    engine::SetColor(cr, kLit);
    cairo_fill(cr);
    w.y += w.kRow;
  } else if (state->measured) {
    // At the limit as it stands: a limit applied shows its own win rates.
    const Measurement m = Summarise(state->plays, l.turnsLimit);
    Text(cr, w.x0, w.y, "perfect wins " + Percent(m.perfectWins) + ", turns " + Percent(m.perfectShare) + " of the limit", 12, kInk);
    w.y += 17;
    Text(cr, w.x0, w.y, "casual wins " + Percent(m.casualWins) + ", turns " + Percent(m.casualShare) + " of the limit", 12, kInk);
    w.y += 17;
    Text(cr, w.x0, w.y, m.suggestedLimit > 0 ? "suggested limit " + std::to_string(m.suggestedLimit) + " (L applies it)"
                                             : "no limit to suggest: too few wins", 12, kInk, true);
    w.y += 17;
    if (m.perfectLosses > 0) {
      Text(cr, w.x0, w.y, "the perfect bot lost " + std::to_string(m.perfectLosses) + " play" + (m.perfectLosses > 1 ? "s" : "") +
                              " with no limit: a trap?", 12, kFault);
      w.y += 17;
    }
    w.y += 4;
  }
  Text(cr, w.x0, height_ - 48, state->message.substr(0, 62), 12, Color::FromRGBA8(250, 220, 130));
  Text(cr, w.x0, height_ - 28, "Ctrl+Z/Y undo/redo  Ctrl+S save  Ctrl+D also list it  Ctrl+Q quit", 11, kDim);
  Text(cr, w.x0, height_ - 12, "F5 play  M measure  R turn  [ ] scale  arrows nudge  G snap " +
                                    std::string(state->snap ? "on" : "off"), 11, kDim);
}

}  // namespace editor
