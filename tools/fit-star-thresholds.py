#!/usr/bin/env python3
"""Sets every level's star thresholds (turns left at the win) from measured casual plays.

    build/bin/brewpop-solve --skill casual --seeds 20 --jobs 4 --plays plays.csv
    tools/fit-star-thresholds.py plays.csv content/levels

Per level, from the casual wins' turns left:
- three stars are a prize: at most 40 % of casual wins reach them (60 % on the first four,
  teaching levels);
- two stars come to about three casual wins in four.
A level with fewer than three casual wins keeps the thresholds it has. Run it again after the
turn limits change. Prints per level the thresholds and the share of casual wins at each.
"""
import collections
import csv
import json
import os
import sys


def lowest_at_most(left, share):
    """The fewest turns left that no more than `share` of the wins reach."""
    for t in range(0, max(left) + 2):
        if sum(x >= t for x in left) <= share * len(left):
            return t
    return max(left) + 1


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    plays, folder = sys.argv[1], sys.argv[2]
    left = collections.defaultdict(list)
    with open(plays) as f:
        for r in csv.DictReader(f):
            if r["skill"] == "casual" and r["won"] == "1":
                limit = int(r.get("turns_limit", r.get("limit")))
                left[int(r["level"])].append(limit - int(r["turns"]))
    with open(os.path.join(folder, "database.json")) as f:
        names = json.load(f)["levels"]
    for number, name in enumerate(names, 1):
        path = os.path.join(folder, name)
        with open(path) as f:
            level = json.load(f)
        wins = left.get(number, [])
        if len(wins) < 3:
            print("level %2d: %d casual wins, thresholds left as they are" % (number, len(wins)))
            continue
        limit = level["turnsLimit"]
        three = min(limit - 1, max(2, lowest_at_most(wins, 0.6 if number <= 4 else 0.4)))
        two = min(three - 1, max(1, lowest_at_most(wins, 0.75)))
        if two < 1:
            print("level %2d: a limit of %d leaves no room for stars" % (number, limit))
            continue
        out = {}
        for key, value in level.items():
            if key != "starsTurnsLeft":
                out[key] = value
            if key == "coinsReward" or (key == "turnsLimit" and "coinsReward" not in level):
                out["starsTurnsLeft"] = {"two": two, "three": three}
        with open(path, "w") as f:
            json.dump(out, f, indent=2)
            f.write("\n")
        n = len(wins)
        print("level %2d: two at %2d left (%3.0f%% of %d casual wins), three at %2d (%3.0f%%)"
              % (number, two, 100.0 * sum(x >= two for x in wins) / n, n, three, 100.0 * sum(x >= three for x in wins) / n))


if __name__ == "__main__":
    main()
