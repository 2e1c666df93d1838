#!/usr/bin/env python3
"""Tunes the generated days to the campaign's curve, one day after the other.

For each day it searches the enemy spawner's cooldown (the day's "enemyCooldown" in
tools/levelgen/campaign.json) for the value whose measured win rate (the autoplayer over
--seeds seeds) is closest to the day's target: falling in a straight line from --first to
--last per cent, won in a median of at most 88 s. The files are
regenerated as it goes; what it settles on is written back into campaign.json.

  tools/levelgen/tune.py --seeds 30 [--days 4-30]
"""

import argparse
import json
import os
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.dont_write_bytecode = True  # no __pycache__ in the source tree
sys.path.insert(0, HERE)
import curve  # noqa: E402
import levelgen  # noqa: E402


def write_campaign(campaign):
    with open(levelgen.CAMPAIGN, "w", encoding="utf-8") as f:
        f.write('{\n  "description": %s,\n  "days": [\n' % json.dumps(campaign["description"]))
        f.write(",\n".join("    " + json.dumps(d) for d in campaign["days"]))
        f.write("\n  ]\n}\n")


def regenerate(day):
    subprocess.run([sys.executable, os.path.join(HERE, "levelgen.py"), "--day", str(day)], check=True)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--runner", default=os.path.join(levelgen.ROOT, "build", "vorn-runner"))
    parser.add_argument("--seeds", type=int, default=30)
    parser.add_argument("--days", default="4-30")
    parser.add_argument("--first", type=float, default=64.0, help="target win rate of the first generated day")
    parser.add_argument("--last", type=float, default=50.0, help="target win rate of Day 30")
    parser.add_argument("--jobs", type=int, default=int(os.environ.get("VORN_JOBS", "4")))
    args = parser.parse_args()
    a, b = (int(x) for x in args.days.split("-"))
    seeds = list(range(1, args.seeds + 1))
    with open(levelgen.CAMPAIGN, encoding="utf-8") as f:
        campaign = json.load(f)
    entries = {e["day"]: e for e in campaign["days"]}
    span = levelgen.LAST_DAY - levelgen.FIRST_GENERATED
    for day in range(a, b + 1):
        target = args.first + (args.last - args.first) * (day - levelgen.FIRST_GENERATED) / span
        entry = entries[day]
        tried = {}

        def rate_of(cooldown):
            if cooldown not in tried:
                entry["enemyCooldown"] = cooldown
                write_campaign(campaign)
                regenerate(day)
                rows = curve.summarise(curve.measure(args.runner, [day], seeds, args.jobs))
                tried[cooldown] = (rows[0][1], rows[0][2])
            return tried[cooldown][0]

        one_seed = 100.0 / len(seeds) + 0.01

        def cost(c):
            rate, median = tried[c]
            # Off the target, or won too slowly.
            return (abs(rate - target) + (50 if median is None else 2 * max(0.0, median - 88)), c)

        # More enemy groups, sooner: the win rate falls as the cooldown gets shorter. The
        # response is noisy, so the neighbours of the bisection's end are tried too.
        lo, hi = 1.0, 12.0
        for _ in range(8):
            mid = round((lo + hi) / 2, 1)
            r = rate_of(mid)
            if cost(mid)[0] <= one_seed:
                break
            if r > target:
                hi = mid
            else:
                lo = mid
            if hi - lo < 0.15:
                break
        centre = min(tried, key=cost)
        for delta in (-0.1, 0.1, -0.2, 0.2, -0.3, 0.3):
            if cost(min(tried, key=cost))[0] <= one_seed:
                break
            rate_of(round(max(1.0, centre + delta), 1))
        best = min(tried, key=cost)
        entry["enemyCooldown"] = best
        write_campaign(campaign)
        regenerate(day)
        print("Day %d: target %.0f %%, enemyCooldown %.1f: %.0f %% won, median %s s (tried %s)" % (
            day, target, best, tried[best][0], tried[best][1],
            ", ".join("%.1f:%.0f" % (c, tried[c][0]) for c in sorted(tried))), flush=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
