#!/usr/bin/env python3
"""The campaign's difficulty curve, measured with the autoplayer.

Runs `vorn-runner --headless --bot --level "Day N" --seed S` for every day and seed, and
prints per day the share of seeds won and the median time of the won runs. With --idle it
also plays each day as a player who starts the run with one drag and never touches the screen
again, which must lose. --plot writes the curve as a PNG (matplotlib).

  tools/levelgen/curve.py --seeds 30 --plot docs/difficulty-curve.png --table docs/difficulty-curve.md
"""

import argparse
import concurrent.futures
import json
import os
import re
import statistics
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
OUTCOME = re.compile(r"^(?P<level>.+?): (?P<outcome>won|lost|not decided) after (?P<seconds>[0-9.]+) s")

# One drag to start the run, then the finger lifts for good. Screen pixels, y up.
IDLE_INPUT = {"screen": [540, 960], "frames": (
    [{"frame": 30, "touches": [{"id": 0, "phase": "began", "position": [270, 300]}]}] +
    [{"frame": 30 + k, "touches": [{"id": 0, "phase": "moved", "position": [270 + 12 * k, 300], "delta": [12, 0]}]}
     for k in range(1, 11)] +
    [{"frame": 41, "touches": [{"id": 0, "phase": "ended", "position": [390, 300]}]}])}


def play(runner, day, seed, idle_script, seconds):
    with tempfile.TemporaryDirectory(prefix="vorn-curve-") as data:
        args = [runner, "--headless", "--level", "Day %d" % day, "--seed", str(seed), "--data-dir", data]
        if idle_script:
            # The bot's report without its finger: the runner plays the script, the events say who won.
            events = os.path.join(data, "events.jsonl")
            args += ["--input", idle_script, "--seconds", str(seconds), "--events", events]
            done = subprocess.run(args, capture_output=True, text=True)
            if done.returncode != 0:
                raise RuntimeError("%s: %s" % (" ".join(args), done.stderr.strip()))
            return idle_outcome(events)
        args += ["--bot"]
        done = subprocess.run(args, capture_output=True, text=True)
        if done.returncode != 0:
            raise RuntimeError("%s: %s" % (" ".join(args), done.stderr.strip()))
        for line in done.stdout.splitlines():
            m = OUTCOME.match(line)
            if m and m.group("level") == "Day %d" % day:
                return m.group("outcome"), float(m.group("seconds"))
        return "not decided", None


def idle_outcome(events):
    with open(events, encoding="utf-8") as f:
        for line in f:
            record = json.loads(line)
            # The fortresses' outcome is the first report of a finished game.
            if record.get("kind") != "analytics" or record.get("call") != "GameFinished":
                continue
            return ("won" if record.get("completed") else "lost"), record.get("time")
    return "not decided", None


def measure(runner, days, seeds, jobs, idle_script=None, seconds=600):
    results = {d: [] for d in days}
    with concurrent.futures.ThreadPoolExecutor(max_workers=jobs) as pool:
        futures = {pool.submit(play, runner, d, s, idle_script, seconds): (d, s) for d in days for s in seeds}
        for future in concurrent.futures.as_completed(futures):
            d, s = futures[future]
            outcome, secs = future.result()
            results[d].append((s, outcome, secs))
    for d in days:
        results[d].sort()
    return results


def summarise(results):
    rows = []
    for day, runs in sorted(results.items()):
        won = [secs for _, outcome, secs in runs if outcome == "won"]
        rate = 100.0 * len(won) / len(runs)
        rows.append((day, rate, statistics.median(won) if won else None, len(won), len(runs)))
    return rows


def table(rows):
    lines = ["| Day | won | win rate | median time to win |", "|---|---|---|---|"]
    for day, rate, median, won, total in rows:
        lines.append("| Day %d | %d/%d | %.0f %% | %s |" % (day, won, total, rate,
                                                         "%.1f s" % median if median is not None else "-"))
    return "\n".join(lines)


def plot(rows, path, seeds):
    import matplotlib
    matplotlib.use("Agg")
    import matplotlib.pyplot as plt

    days = [r[0] for r in rows]
    fig, rate_axis = plt.subplots(figsize=(9, 4.5), dpi=100)
    rate_axis.plot(days, [r[1] for r in rows], "o-", color="#2a7de1", label="win rate")
    rate_axis.axhspan(40, 60, color="#2a7de1", alpha=0.08)
    rate_axis.set_ylim(0, 105)
    rate_axis.set_xlabel("level")
    rate_axis.set_ylabel("won by the autoplayer (%)", color="#2a7de1")
    rate_axis.set_xticks(days)
    rate_axis.set_xticklabels([str(d) for d in days], fontsize=7)
    time_axis = rate_axis.twinx()
    time_axis.plot(days, [r[2] if r[2] is not None else float("nan") for r in rows], "s--", color="#e1582a",
                   label="median time to win")
    time_axis.axhspan(45, 90, color="#e1582a", alpha=0.06)
    time_axis.set_ylim(0, 120)
    time_axis.set_ylabel("median time to win (s)", color="#e1582a")
    rate_axis.set_title("Vorn Runner: the campaign's difficulty, %d seeds a level" % seeds)
    fig.tight_layout()
    fig.savefig(path)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--runner", default=os.path.join(ROOT, "build", "vorn-runner"))
    parser.add_argument("--seeds", type=int, default=30, help="seeds 1..N for every level")
    parser.add_argument("--days", default="1-30", help="a range A-B or a list 1,4,7")
    parser.add_argument("--jobs", type=int, default=int(os.environ.get("VORN_JOBS", "4")))
    parser.add_argument("--idle", action="store_true", help="also play one drag and then nothing")
    parser.add_argument("--plot", help="write the curve as a PNG here")
    parser.add_argument("--table", help="write the table (Markdown) here")
    parser.add_argument("--json", help="write every run's outcome here")
    args = parser.parse_args()
    if "-" in args.days:
        a, b = args.days.split("-")
        days = list(range(int(a), int(b) + 1))
    else:
        days = [int(d) for d in args.days.split(",")]
    seeds = list(range(1, args.seeds + 1))
    results = measure(args.runner, days, seeds, args.jobs)
    rows = summarise(results)
    text = table(rows)
    print(text)
    status = 0
    if args.idle:
        with tempfile.NamedTemporaryFile("w", suffix=".json", delete=False) as f:
            json.dump(IDLE_INPUT, f)
            script = f.name
        try:
            idle = measure(args.runner, days, seeds[:3], args.jobs, idle_script=script, seconds=900)
        finally:
            os.unlink(script)
        for day, runs in sorted(idle.items()):
            outcomes = [o for _, o, _ in runs]
            print("Day %d, one drag then nothing: %s" % (day, ", ".join(outcomes)))
            if any(o != "lost" for o in outcomes):
                status = 1
    if args.table:
        with open(args.table, "w", encoding="utf-8") as f:
            f.write(text + "\n")
    if args.json:
        with open(args.json, "w", encoding="utf-8") as f:
            json.dump({"Day %d" % d: [{"seed": s, "outcome": o, "seconds": t} for s, o, t in runs]
                       for d, runs in sorted(results.items())}, f, indent=1)
            f.write("\n")
    if args.plot:
        plot(rows, args.plot, len(seeds))
        print("plot: " + args.plot)
    return status


if __name__ == "__main__":
    sys.exit(main())
