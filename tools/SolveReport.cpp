/*
 * Turns records of played levels into reports: text lines, a summary table, CSV files and a PNG
 * chart. ToLine and FromLine carry one play through a line of text and back, so their field order
 * has to agree. Summarise folds the plays into one row per level, and Table, WriteCsv and
 * DrawCurve take those rows, while LossLines, PowerUpLine and WritePlays work on the plays
 * directly. Nothing is kept between calls. The functions that write files return false on failure
 * and fill the error text if the caller passed a place for it.
 */
#include "tools/SolveReport.h"

#include <cairo.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

namespace tools {

// Seventeen fields separated by spaces, with flags as 0 or 1 and the loss as its number. The three
// times keep three decimals, so 1.23456 comes back from FromLine as 1.235.
std::string ToLine(const Play& p) {
  char buf[256];
  std::snprintf(buf, sizeof buf, "%d %d %d %d %d %d %d %d %.3f %.3f %.3f %d %d %d %d %d %d", p.level, p.seed,
                p.casual ? 1 : 0, p.won ? 1 : 0, p.turns, p.limit, p.chain, p.effects, p.seconds, p.simulated, p.wall, p.powerUps,
                static_cast<int>(p.loss), p.earlyMerges, p.stars, p.helped ? 1 : 0, p.helpGiven ? 1 : 0);
  return buf;
}

// Reads the fields in the order ToLine writes them. A false return can leave p partly overwritten,
// so the caller should drop it. Text after the last field is ignored.
bool FromLine(const std::string& line, Play& p) {
  std::istringstream in(line);
  int casual = 0, won = 0;
  in >> p.level >> p.seed >> casual >> won >> p.turns >> p.limit >> p.chain >> p.effects >> p.seconds >> p.simulated >> p.wall;
  p.casual = casual != 0;
  p.won = won != 0;
  // The first eleven fields are checked before the rest is read; a line that ends early leaves
  // here with the later fields of p untouched.
  if (!in) return false;
  int loss = 0, helped = 0, given = 0;
  in >> p.powerUps >> loss >> p.earlyMerges >> p.stars >> helped >> given;
  p.helped = helped != 0;
  p.helpGiven = given != 0;
  // A number outside the enum becomes None instead of failing the line. LossLines uses the loss as
  // an array index, so this keeps values read from text within its bounds.
  p.loss = loss >= 0 && loss <= static_cast<int>(drivers::LossCause::GaveUp) ? static_cast<drivers::LossCause>(loss) : drivers::LossCause::None;
  return static_cast<bool>(in);
}

std::string LossLines(const std::vector<Play>& plays) {
  // GaveUp has to stay the highest cause, both for this array size and for the range check in
  // FromLine.
  constexpr int kCauses = static_cast<int>(drivers::LossCause::GaveUp) + 1;
  std::map<std::pair<int, bool>, std::array<int, kCauses>> counts;
  for (const Play& p : plays) {
    // The entry is made before the win is tested, so a level without a loss still gets its line,
    // with zeros. False sorts before true, which puts perfect ahead of casual within a level.
    auto& c = counts[{p.level, p.casual}];
    if (!p.won) ++c[static_cast<size_t>(p.loss)];
  }
  std::string s;
  for (const auto& [key, c] : counts) {
    int lost = 0;
    // Counting starts at 1, so the cause numbered 0 is in neither the total nor the list.
    for (int i = 1; i < kCauses; ++i) lost += c[static_cast<size_t>(i)];
    s += "level " + std::to_string(key.first) + (key.second ? " casual" : " perfect") + ": lost " + std::to_string(lost);
    for (int i = 1; i < kCauses; ++i)
      s += (i == 1 ? " (" : ", ") + std::string(drivers::LossName(static_cast<drivers::LossCause>(i))) + " " +
           std::to_string(c[static_cast<size_t>(i)]);
    s += ")\n";
  }
  return s;
}

// Here helped means plays with at least one press, not the helped flag of a play. Presses of 2, 0
// and 1 give "3 times in 2 of 3 plays".
std::string PowerUpLine(const std::vector<Play>& plays) {
  int presses = 0, helped = 0, helpedWins = 0;
  std::set<int> levels;
  for (const Play& p : plays) {
    if (p.powerUps <= 0) continue;
    presses += p.powerUps;
    ++helped;
    helpedWins += p.won;
    levels.insert(p.level);
  }
  std::string s = "power-ups: extra moves pressed " + std::to_string(presses) + " times in " + std::to_string(helped) + " of " +
                  std::to_string(plays.size()) + " plays (" + std::to_string(helpedWins) + " of them won)";
  // The set gives each level once and in rising order. If no play used a power-up, the whole
  // levels part is left out.
  for (auto it = levels.begin(); it != levels.end(); ++it) s += (it == levels.begin() ? "; levels " : ", ") + std::to_string(*it);
  return s + "\n";
}

// Gathers sums and counts per level in a first pass and turns them into means and rates in a
// second. The map is ordered, so the rows come out by rising level whatever the order of the
// plays.
std::vector<LevelRow> Summarise(const std::vector<Play>& plays, const game::LevelDatabase& db) {
  std::map<int, LevelRow> rows;
  std::map<int, int> effectPlays;
  for (const Play& p : plays) {
    LevelRow& r = rows[p.level];
    r.level = p.level;
    r.limit = std::max(r.limit, p.limit);
    r.chain = std::max(r.chain, p.chain);
    r.effects += p.effects;
    ++effectPlays[p.level];
    SkillStats& s = p.casual ? r.casual : r.perfect;
    ++s.plays;
    if (p.casual && p.effects > 0) ++r.casualCombos;
    // The limit is a divisor, so it must be positive. Wins are counted in the same branch as the
    // shares, which keeps the count equal to the number of shares summed. Wins in 10 and 15 of 20
    // turns give 0.5 and 0.75: mean 0.625, highest 0.75.
    if (p.won && p.limit > 0) {
      double share = static_cast<double>(p.turns) / p.limit;
      s.meanShare += share;
      s.maxShare = std::max(s.maxShare, share);
      ++s.wins;
      if (p.casual && p.stars >= 3) ++r.casualThreeStars;
    }
  }
  std::vector<LevelRow> out;
  for (auto& [level, r] : rows) {
    // Until here meanShare is a sum. A skill without wins is skipped to avoid dividing by zero.
    for (SkillStats* s : {&r.perfect, &r.casual})
      if (s->wins) s->meanShare /= s->wins;
    // Effects are averaged over the plays of both skills, three stars over casual wins and combos
    // over casual plays. The floor of 1 keeps an empty group at 0.
    r.effects /= std::max(1, effectPlays[level]);
    r.casualThreeStars /= std::max(1, r.casual.wins);
    r.casualCombos /= std::max(1, r.casual.plays);
    // Levels count from 1 and the vector from 0. A level outside the database, or one whose shape
    // is not found, keeps the row's default shape name.
    if (const game::Level* l = level >= 1 && level <= db.AmountOfLevels() ? db.levels[static_cast<size_t>(level - 1)].get() : nullptr)
      if (const game::LevelShape* shape = db.GetShape(l->levelShapeType)) r.shape = shape->templ.name;
    out.push_back(r);
  }
  return out;
}

// Lists the lost plays one by one, then the totals over all plays, then a line per level. The
// plays and rows should come from the same run, since nothing here matches them up.
std::string Table(const std::vector<LevelRow>& rows, const std::vector<Play>& plays) {
  std::string s;
  char buf[256];
  int capped = 0, early = 0, earlyPlays = 0, helped = 0, helpedWins = 0;
  for (const Play& p : plays) {
    if (!p.won) {
      std::snprintf(buf, sizeof buf, "  level %d, %s, seed %d lost after %d of %d turns and %.1f s: %s\n", p.level,
                    p.casual ? "casual" : "perfect", p.seed, p.turns, p.limit, p.seconds, drivers::LossName(p.loss));
      s += buf;
    }
    // These sums add comparisons and flags as 0 or 1, and they cover won and lost plays alike.
    capped += p.loss == drivers::LossCause::GaveUp;
    early += p.earlyMerges;
    earlyPlays += p.earlyMerges > 0;
    helped += p.helpGiven;
    helpedWins += p.helpGiven && p.won;
  }
  std::snprintf(buf, sizeof buf, "%d of %zu plays reached the time cap; %d merges before a first launch, in %d plays\n", capped,
                plays.size(), early, earlyPlays);
  s += buf;
  std::snprintf(buf, sizeof buf, "%d plays had the hand given after three losses in a row, %d of them won\n", helped, helpedWins);
  s += buf;
  s += "level shape          limit | perfect won  mean  max | casual won  mean  max | chain effects casual-3-stars casual-combo\n";
  // A skill that was not played shows dashes, so it cannot be mistaken for one that won 0%.
  auto cell = [&](const SkillStats& k) {
    if (!k.plays) return std::string("         -     -     - ");
    char c[64];
    std::snprintf(c, sizeof c, "%5.0f%% %4.0f%% %4.0f%% ", k.WinRate() * 100, k.meanShare * 100, k.maxShare * 100);
    return std::string(c);
  };
  for (const LevelRow& r : rows) {
    std::snprintf(buf, sizeof buf, "%5d %-14s %5d |  %s|  %s| %5d %7.2f %12.0f%% %11.0f%%\n", r.level, r.shape.c_str(),
                  r.limit, cell(r.perfect).c_str(), cell(r.casual).c_str(), r.chain, r.effects, r.casualThreeStars * 100,
                  r.casualCombos * 100);
    s += buf;
  }
  return s;
}

// The stream is not tested after opening, because output to a failed stream does nothing. Closing
// flushes it, so the one check afterwards covers opening, writing and the final flush.
bool WritePlays(const std::vector<Play>& plays, const std::string& path, std::string* error) {
  std::ofstream out(path);
  out << "level,skill,seed,won,turns,turns_limit,stars,chain_max,combo_effects,merges_before_first_launch,powerups_used,"
         "help_given\n";
  for (const Play& p : plays)
    out << p.level << ',' << (p.casual ? "casual" : "perfect") << ',' << p.seed << ',' << (p.won ? 1 : 0) << ',' << p.turns << ','
        << p.limit << ',' << p.stars << ',' << p.chain << ',' << p.effects << ',' << p.earlyMerges << ',' << p.powerUps << ','
        << (p.helpGiven ? 1 : 0) << "\n";
  out.close();
  if (!out && error) *error = "cannot write " + path;
  return static_cast<bool>(out);
}

bool WriteCsv(const std::vector<LevelRow>& rows, const std::string& path, std::string* error) {
  std::ofstream out(path);
  // Failing here avoids formatting rows for a file that did not open; the check after close
  // catches a write or flush that failed later.
  if (!out) {
    if (error) *error = "cannot write " + path;
    return false;
  }
  out << "level,shape,turns_limit,perfect_plays,perfect_win_rate,perfect_mean_turn_share,perfect_max_turn_share,"
         "casual_plays,casual_win_rate,casual_mean_turn_share,casual_max_turn_share,longest_chain,combo_effects_per_play\n";
  char buf[320];
  for (const LevelRow& r : rows) {
    // Rates and shares are fractions here, 0.500 where Table prints 50%. The order of the values
    // must follow the header above.
    std::snprintf(buf, sizeof buf, "%d,%s,%d,%d,%.3f,%.3f,%.3f,%d,%.3f,%.3f,%.3f,%d,%.3f\n", r.level, r.shape.c_str(), r.limit,
                  r.perfect.plays, r.perfect.WinRate(), r.perfect.meanShare, r.perfect.maxShare, r.casual.plays,
                  r.casual.WinRate(), r.casual.meanShare, r.casual.maxShare, r.chain, r.effects);
    out << buf;
  }
  out.close();
  if (!out) {
    if (error) *error = "cannot write " + path;
    return false;
  }
  return true;
}

// Draws two panels, one above the other, with a slot per level: difficulty on top, casual stars
// and combos below. Both use the same share axis from 0 to 100%.
bool DrawCurve(const std::vector<LevelRow>& rows, const std::string& path, std::string* error) {
  const int n = static_cast<int>(rows.size());
  // The slots share 900 pixels but are at least 14 wide: 20 levels get 45 each and an image 1000
  // wide, 100 levels get 14 each and one 1500 wide. Taking at least one level keeps the division
  // valid for empty rows.
  const double left = 70, right = 30, step = std::max(14.0, 900.0 / std::max(n, 1)), panelH = 360, gap = 110;
  const double tops[2] = {60, 60 + panelH + gap};
  const int w = static_cast<int>(left + right + step * std::max(n, 1)), h = static_cast<int>(tops[1] + panelH + 60);
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
  cairo_t* cr = cairo_create(surface);
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_paint(cr);
  cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
  // The middle of a slot, so with 20 levels the first sits at 70 + 22.5 = 92.5.
  auto x = [&](int i) { return left + step * (i + 0.5); };
  auto row = [&](int i) -> const LevelRow& { return rows[static_cast<size_t>(i)]; };
  auto text = [&](double tx, double ty, double size, double r, double g, double b, const std::string& t) {
    cairo_set_font_size(cr, size);
    cairo_set_source_rgb(cr, r, g, b);
    cairo_move_to(cr, tx, ty);
    cairo_show_text(cr, t.c_str());
  };
  for (int panel = 0; panel < 2; ++panel) {
    const double top = tops[panel];
    // Cairo's y grows downwards, hence the 1 minus share: 1 lies at the panel's top, 0.25 lies 270
    // below it. Clamping keeps shares beyond the range on the panel's edge.
    auto y = [&](double share) { return top + panelH * (1 - std::clamp(share, 0.0, 1.0)); };
    // Grid, the share axis and the level numbers.
    for (int k = 0; k <= 4; ++k) {
      cairo_set_source_rgb(cr, 0.88, 0.88, 0.9);
      cairo_move_to(cr, left, y(k / 4.0));
      cairo_line_to(cr, w - right, y(k / 4.0));
      cairo_set_line_width(cr, 1);
      cairo_stroke(cr);
      text(22, y(k / 4.0) + 4, 12, 0.3, 0.3, 0.35, std::to_string(k * 25) + "%");
    }
    for (int i = 0; i < n; ++i) {
      // With more than 30 levels the numbers would crowd, so level 1 and the multiples of five are
      // labelled.
      if (n > 30 && row(i).level % 5 != 0 && row(i).level != 1) continue;
      std::string t = std::to_string(row(i).level);
      // The size is set before measuring, as the extents depend on it, and must equal the one
      // passed to text for the number to be centred.
      cairo_set_font_size(cr, 10);
      cairo_text_extents_t e;
      cairo_text_extents(cr, t.c_str(), &e);
      text(x(i) - e.width / 2, top + panelH + 16, 10, 0.3, 0.3, 0.35, t);
    }
    text(w / 2.0 - 20, top + panelH + 36, 12, 0.3, 0.3, 0.35, "level");
    // A share per level: bars (where `has` holds) or a line through the levels that have it.
    auto bars = [&](auto value, auto has, double r, double g, double b) {
      for (int i = 0; i < n; ++i) {
        if (!has(row(i))) continue;
        double v = value(row(i));
        cairo_rectangle(cr, x(i) - step * 0.38, y(v), step * 0.76, y(0) - y(v));
        cairo_set_source_rgba(cr, r, g, b, 0.55);
        cairo_fill(cr);
      }
    };
    // Levels that fail the test are skipped, and the line runs straight from the last one that
    // passed to the next.
    auto line = [&](auto value, auto has, double r, double g, double b, double width) {
      bool started = false;
      for (int i = 0; i < n; ++i) {
        if (!has(row(i))) continue;
        started ? cairo_line_to(cr, x(i), y(value(row(i)))) : cairo_move_to(cr, x(i), y(value(row(i))));
        started = true;
      }
      cairo_set_source_rgb(cr, r, g, b);
      cairo_set_line_width(cr, width);
      cairo_stroke(cr);
    };
    auto mark = [&](double share, double r, double g, double b) {
      const double dash[] = {6, 4};
      cairo_set_dash(cr, dash, 2, 0);
      cairo_move_to(cr, left, y(share));
      cairo_line_to(cr, w - right, y(share));
      cairo_set_source_rgb(cr, r, g, b);
      cairo_set_line_width(cr, 1.5);
      cairo_stroke(cr);
      // The dash pattern belongs to the context and would carry over to later lines and the next
      // panel's grid.
      cairo_set_dash(cr, nullptr, 0, 0);
    };
    auto casualPlays = [](const LevelRow& r) { return r.casual.plays > 0; };
    auto casualWins = [](const LevelRow& r) { return r.casual.wins > 0; };
    if (panel == 0) {
      // Later shapes cover earlier ones, so the bars go first, half transparent over the grid, and
      // the lines and dots go on top.
      bars([](const LevelRow& r) { return r.casual.WinRate(); }, casualPlays, 0.25, 0.55, 0.95);
      mark(0.5, 0.2, 0.5, 0.3);
      line([](const LevelRow& r) { return r.casual.meanShare; }, casualWins, 0.2, 0.5, 0.3, 2);
      auto perfectWins = [](const LevelRow& r) { return r.perfect.wins > 0; };
      line([](const LevelRow& r) { return r.perfect.meanShare; }, perfectWins, 0.85, 0.25, 0.2, 2.5);
      for (int i = 0; i < n; ++i) {
        if (!row(i).perfect.wins) continue;
        cairo_arc(cr, x(i), y(row(i).perfect.maxShare), 3, 0, 6.2832);
        cairo_set_source_rgb(cr, 0.6, 0.1, 0.1);
        cairo_fill(cr);
      }
      text(left, top - 34, 15, 0.1, 0.1, 0.15, "Difficulty per level");
      text(left, top - 14, 12, 0.25, 0.55, 0.95, "bars: casual win rate");
      text(left + 160, top - 14, 12, 0.2, 0.5, 0.3, "green: casual turns used / limit (mean; dashed: half)");
      text(left + 500, top - 14, 12, 0.85, 0.25, 0.2, "red: perfect (mean), dots: highest");
    } else {
      bars([](const LevelRow& r) { return r.casualCombos; }, casualPlays, 0.6, 0.3, 0.8);
      mark(0.2, 0.45, 0.15, 0.6);
      mark(0.4, 0.75, 0.55, 0.05);
      line([](const LevelRow& r) { return r.casualThreeStars; }, casualWins, 0.85, 0.6, 0.05, 2.5);
      text(left, top - 34, 15, 0.1, 0.1, 0.15, "Stars and combos per level (casual)");
      text(left, top - 14, 12, 0.6, 0.3, 0.8, "bars: plays that saw a combo effect (dashed: 20%)");
      text(left + 360, top - 14, 12, 0.85, 0.6, 0.05, "gold: wins with three stars (dashed: 40%)");
    }
  }
  // The surface has its own reference and outlives the context, which is released before the image
  // is written. Cairo keeps a surface's error in its status, so a surface that could not be
  // created is also reported by the write.
  cairo_destroy(cr);
  cairo_status_t st = cairo_surface_write_to_png(surface, path.c_str());
  cairo_surface_destroy(surface);
  if (st != CAIRO_STATUS_SUCCESS) {
    if (error) *error = "cannot write " + path + ": " + cairo_status_to_string(st);
    return false;
  }
  return true;
}

}  // namespace tools
