#!/usr/bin/env python3
"""Runs the benchmarks that bench/report.txt names and prints one table:
figure, target, measured and whether the target is met.

Each line of the list is "figure | target | binary | benchmark | statistic":
  figure     what the row is called in the table
  target     "<= 8.3 ms", ">= 1000 x" ... (<=, >=, < or >, a number, a unit)
  binary     the benchmark executable in the binaries folder
  benchmark  the benchmark's full name as the executable lists it
  statistic  a counter of that benchmark, or real_time / cpu_time (shown in
             ms when the target is in ms)
Blank lines and lines starting with # are skipped. Every binary runs once,
with a filter that selects just the benchmarks its rows name.
"""
import argparse
import json
import os
import re
import subprocess
import sys
import tempfile

TIME_TO_MS = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}
COMPARE = {
    "<=": lambda a, b: a <= b,
    ">=": lambda a, b: a >= b,
    "<": lambda a, b: a < b,
    ">": lambda a, b: a > b,
}


class Row:
    def __init__(self, where, fields):
        self.where = where
        self.figure, self.target, self.binary, self.benchmark, self.statistic = fields
        match = re.fullmatch(r"(<=|>=|<|>)\s*([0-9][0-9,]*\.?[0-9]*)\s*(\S*)", self.target)
        if not match:
            raise SystemExit(f"{where}: the target '{self.target}' is not like '<= 8.3 ms'")
        self.op = match.group(1)
        self.limit = float(match.group(2).replace(",", ""))
        self.unit = match.group(3)


def read_rows(path):
    rows = []
    with open(path, encoding="utf-8") as listing:
        for number, line in enumerate(listing, 1):
            line = line.strip()
            if not line or line.startswith("#"):
                continue
            fields = [field.strip() for field in line.split("|")]
            if len(fields) != 5 or not all(fields):
                raise SystemExit(f"{path}:{number}: expected five fields split by '|'")
            rows.append(Row(f"{path}:{number}", fields))
    return rows


def run_binary(path, names):
    pattern = "^(" + "|".join(re.escape(name) for name in sorted(names)) + ")$"
    with tempfile.TemporaryDirectory() as scratch:
        out = os.path.join(scratch, "out.json")
        subprocess.run(
            [path, f"--benchmark_filter={pattern}", f"--benchmark_out={out}",
             "--benchmark_out_format=json"],
            check=True, stdout=sys.stderr)
        with open(out, encoding="utf-8") as results:
            return {entry["name"]: entry for entry in json.load(results)["benchmarks"]
                    if entry.get("run_type", "iteration") == "iteration"}


def measured(row, entry):
    if row.statistic in ("real_time", "cpu_time"):
        value = float(entry[row.statistic])
        if row.unit == "ms":
            value *= TIME_TO_MS[entry.get("time_unit", "ns")]
        return value
    if row.statistic not in entry:
        raise KeyError(row.statistic)
    return float(entry[row.statistic])


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--bin", default="build/default/bin", help="folder of the executables")
    parser.add_argument("--list", default="bench/report.txt", help="the rows of the table")
    args = parser.parse_args()

    rows = read_rows(args.list)
    by_binary = {}
    for row in rows:
        by_binary.setdefault(row.binary, set()).add(row.benchmark)
    results = {}
    for binary, names in by_binary.items():
        path = os.path.join(args.bin, binary)
        if not os.access(path, os.X_OK):
            print(f"{binary}: not built in {args.bin}", file=sys.stderr)
            results[binary] = {}
            continue
        results[binary] = run_binary(path, names)

    table = []
    for row in rows:
        entry = results[row.binary].get(row.benchmark)
        try:
            value = measured(row, entry) if entry else None
        except KeyError:
            value = None
        if value is None:
            table.append((row.figure, row.target, "not measured", "MISSING"))
            continue
        shown = f"{value:,.2f} {row.unit}".strip() if value < 100 else f"{value:,.0f} {row.unit}".strip()
        table.append((row.figure, row.target, shown,
                      "ok" if COMPARE[row.op](value, row.limit) else "FAIL"))

    heads = ("figure", "target", "measured", "")
    widths = [max(len(heads[k]), *(len(line[k]) for line in table)) for k in range(4)]
    for line in [heads, tuple("-" * w for w in widths)] + table:
        print("  ".join(cell.ljust(widths[k]) for k, cell in enumerate(line)).rstrip())


if __name__ == "__main__":
    main()
