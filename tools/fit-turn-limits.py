#!/usr/bin/env python3
"""Sets every level's turn limit from measured plays, or checks plays at the limits against the aims.

    build/bin/brewpop-solve --lift-limits --skill both --seeds 20 --jobs 6 --plays lifted.csv
    tools/fit-turn-limits.py lifted.csv content/levels
    build/bin/brewpop-solve --skill both --seeds 20 --jobs 6 --plays plays.csv
    tools/fit-turn-limits.py --check plays.csv content/levels

Check with the seeds the fit used: a win takes the same turns on a seed whatever the limit.
With the limits lifted a win takes some number of turns and a loss counts as never. Per level:
- the first four, teaching levels forgive: half as many turns again as the clumsiest play took;
- past them the limit aims at a share of casual wins: 90 % at level 5 falling to 75 % at the last,
  90 % on a level that brings in something new, 50 % on the six hard levels (HARD) and 10 points
  less on the two before each, the run up to it; the level after a hard one (but the last) and a
  level whose note says "(breather)" aim at 95 %;
- the perfect bot wins at least 95 % of its plays and its first two seeds, whatever the aim;
- a casual win uses on median at least half the limit: the limit comes down until it does; a level
  whose perfect bot needs so many turns that no limit can do both is named and left as it is.
--check reads plays at the limits and says where a rule does not hold (exit status 1 if any).
"""
import collections
import csv
import json
import os
import statistics
import sys

HARD = (33, 36, 49, 52, 56, 59)
TEACHING = 4
SMOKE_SEEDS = (1, 2)
NEVER = 10**6


def features(level):
    req = level.get("requirements", {})
    f = {"shape%d" % level.get("levelShapeType", 0)}
    f |= {"stage%d" % line["stageId"] for line in req.get("recipe", {}).get("Ingridients", [])}
    if req.get("iceBubblesPerLevel", 0) > 0: f.add("ice")
    if req.get("boxesPerLevel", 0) > 0: f.add("crate")
    if req.get("bombsData"): f.add("bomb")
    f |= {"item%d" % item["type"] for item in level.get("items", [])}
    return f


def read_plays(path):
    """Per level and skill, the turns each seed's win took (NEVER for a loss)."""
    turns = collections.defaultdict(lambda: {"perfect": {}, "casual": {}})
    with open(path) as f:
        for r in csv.DictReader(f):
            turns[int(r["level"])][r["skill"]][int(r["seed"])] = int(r["turns"]) if r["won"] == "1" else NEVER
    return turns


def levels(folder):
    with open(os.path.join(folder, "database.json")) as f:
        names = json.load(f)["levels"]
    for number, name in enumerate(names, 1):
        path = os.path.join(folder, name)
        with open(path) as f:
            yield number, path, json.load(f)


def wins(turns, limit):
    return [t for t in turns if t <= limit]


def median_share(casual, limit):
    won = wins(casual, limit)
    return statistics.median(won) / limit if won else 0.0


def aims(folder):
    """Per level, the share of casual wins its limit aims at (None on the teaching levels)."""
    out, seen, items = {}, set(), list(levels(folder))
    last = len(items)
    for number, _, level in items:
        fresh = features(level) - seen
        seen |= features(level)
        if number <= TEACHING:
            out[number] = None
        elif number in HARD:
            out[number] = 0.5
        elif (number - 1 in HARD and number < last) or "(breather)" in level.get("note", ""):
            out[number] = 0.95
        else:
            aim = 0.90 - 0.15 * (number - TEACHING - 1) / max(1, last - TEACHING - 1)
            if fresh: aim = max(aim, 0.90)
            if number + 1 in HARD or number + 2 in HARD: aim -= 0.10
            out[number] = aim
    return out


def fit(plays, folder):
    turns, aim_of = read_plays(plays), aims(folder)
    for number, path, level in levels(folder):
        measured = turns.get(number)
        if not measured or not measured["perfect"] or not measured["casual"]:
            print("level %2d: no plays of both skills, limit left at %d" % (number, level["turnsLimit"]))
            continue
        casual, perfect = sorted(measured["casual"].values()), sorted(measured["perfect"].values())
        # The fewest turns with which the perfect bot wins 95 % of its plays.
        floor = perfect[max(0, -(-95 * len(perfect) // 100) - 1)]
        # And its first seeds, which the test suite plays on every level.
        floor = max([floor] + [measured["perfect"].get(seed, 0) for seed in SMOKE_SEEDS])
        if floor >= NEVER:
            sys.exit("level %d: the perfect bot lost more than one play in twenty; mend the level first" % number)
        aim = aim_of[number]
        if aim is not None and median_share(casual, floor) < 0.5:
            print("level %2d: the perfect bot needs %d turns for 95 %% of its plays, so long that a casual win would use "
                  "on median %.0f %% of them; limit left at %d: mend the level first"
                  % (number, floor, 100 * median_share(casual, floor), level["turnsLimit"]))
            continue
        if aim is None:
            limit = (max(t for t in casual + perfect if t < NEVER) * 3 + 1) // 2 + 1
        else:
            limit = max(casual[max(0, min(len(casual) - 1, round(aim * len(casual)) - 1))], floor)
            while limit > floor and median_share(casual, limit) < 0.5:
                limit -= 1
        if limit >= NEVER:
            sys.exit("level %d: too few casual wins to fit a limit" % number)
        level["turnsLimit"] = limit
        with open(path, "w") as f:
            json.dump(level, f, indent=2)
            f.write("\n")
        print("level %2d: limit %3d (aim %s), casual wins %3.0f%% using on median %3.0f%%, perfect wins %3.0f%%"
              % (number, limit, "   -" if aim is None else "%3.0f%%" % (aim * 100),
                 100.0 * len(wins(casual, limit)) / len(casual), 100 * median_share(casual, limit),
                 100.0 * len(wins(perfect, limit)) / len(perfect)))


def check(plays, folder):
    turns, faults = read_plays(plays), []
    rates = {}
    for number, _, level in levels(folder):
        measured = turns.get(number)
        if not measured or not measured["perfect"] or not measured["casual"]:
            faults.append("level %d: no plays of both skills" % number)
            continue
        limit = level["turnsLimit"]
        casual, perfect = list(measured["casual"].values()), list(measured["perfect"].values())
        rates[number] = len(wins(casual, limit)) / len(casual)
        if len(wins(perfect, limit)) < 0.95 * len(perfect):
            faults.append("level %d: the perfect bot wins %.0f %%" % (number, 100.0 * len(wins(perfect, limit)) / len(perfect)))
        if number <= TEACHING and rates[number] < 0.9:
            faults.append("level %d: casual wins %.0f %% of a teaching level" % (number, 100 * rates[number]))
        if number > TEACHING and median_share(casual, limit) < 0.5:
            faults.append("level %d: a casual win uses on median %.0f %% of the limit" % (number, 100 * median_share(casual, limit)))
    hardest = sorted(rates, key=lambda n: (rates[n], n))[:6]
    print("six hardest for the casual bot: " + ", ".join("%d (%.0f %%)" % (n, 100 * rates[n]) for n in hardest))
    faults += ["level %d: casual wins %.0f %% of one of the six hardest" % (n, 100 * rates[n])
               for n in hardest if not 0.35 <= rates[n] <= 0.70]
    for fault in faults:
        print(fault)
    return not faults


def main():
    if len(sys.argv) == 4 and sys.argv[1] == "--check":
        sys.exit(0 if check(sys.argv[2], sys.argv[3]) else 1)
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    fit(sys.argv[1], sys.argv[2])


if __name__ == "__main__":
    main()
