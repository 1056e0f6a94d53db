#!/usr/bin/env python3
"""Sets every level's turn limit from measured plays.

    build/bin/brewpop-solve --lift-limits --skill both --seeds 20 --jobs 4 --plays plays.csv
    tools/fit-turn-limits.py plays.csv content/levels

A win takes some number of turns; a loss (with the limits lifted) counts as never. Per level:
- levels 1-10 forgive: half as many turns again as the clumsiest casual play took;
- a level that brings in something new (a shape, obstacle, zone or a higher stage) and a level
  whose note says "(breather)" aim at 95 % casual wins;
- the others aim at a casual win rate falling from 92 % at level 11 to 60 % at the last level;
- the perfect bot must win on seeds 1-10 with a tenth of its turns to spare, whatever the aim.
Prints per level the limit and the casual win rate on seeds 1-10 it gives.
"""
import collections
import csv
import json
import os
import sys


def spare(turns):
    """Turns the perfect bot keeps in hand: a tenth, at least one, so small changes to play do not tip a level."""
    return max(1, (turns + 9) // 10)


def features(level):
    req = level.get("requirements", {})
    f = {"shape%d" % level.get("levelShapeType", 0)}
    f |= {"stage%d" % line["stageId"] for line in req.get("recipe", {}).get("Ingridients", [])}
    if req.get("iceBubblesPerLevel", 0) > 0: f.add("ice")
    if req.get("boxesPerLevel", 0) > 0: f.add("crate")
    if req.get("bombsData"): f.add("bomb")
    f |= {"item%d" % item["type"] for item in level.get("items", [])}
    return f


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    plays, folder = sys.argv[1], sys.argv[2]
    turns = collections.defaultdict(lambda: {"perfect": {}, "casual": {}})
    with open(plays) as f:
        for r in csv.DictReader(f):
            turns[int(r["level"])][r["skill"]][int(r["seed"])] = int(r["turns"]) if r["won"] == "1" else 10**6
    with open(os.path.join(folder, "database.json")) as f:
        names = json.load(f)["levels"]
    last, seen = len(names), set()
    for number, name in enumerate(names, 1):
        path = os.path.join(folder, name)
        with open(path) as f:
            level = json.load(f)
        fresh = features(level) - seen
        seen |= features(level)
        measured = turns.get(number)
        if not measured or not measured["perfect"] or not measured["casual"]:
            print("level %d: no plays of both skills, limit left at %d" % (number, level["turnsLimit"]))
            continue
        casual = sorted(measured["casual"].values())
        perfect = [measured["perfect"][s] for s in range(1, 11) if s in measured["perfect"]]
        if max(perfect) >= 10**6:
            sys.exit("level %d: the perfect bot lost a play; mend the level first" % number)
        if number <= 10:
            limit, aim = (max(casual[-1], max(perfect)) * 3 + 1) // 2 + 1, 1.0
        else:
            aim = 0.95 if fresh or "(breather)" in level.get("note", "") else 0.92 - 0.32 * (number - 11) / max(1, last - 11)
            k = max(0, min(len(casual) - 1, round(aim * len(casual)) - 1))
            limit = max(casual[k], max(perfect) + spare(max(perfect)))
        if limit >= 10**6:
            sys.exit("level %d: too few casual wins to fit a limit" % number)
        level["turnsLimit"] = limit
        with open(path, "w") as f:
            json.dump(level, f, indent=2)
            f.write("\n")
        first = [measured["casual"][s] for s in range(1, 11) if s in measured["casual"]]
        print("level %2d: limit %3d (aim %3.0f%%), casual wins on seeds 1-10: %3.0f%%"
              % (number, limit, aim * 100, 100.0 * sum(t <= limit for t in first) / max(1, len(first))))


if __name__ == "__main__":
    main()
