#!/usr/bin/env python3
"""The tables of bench/README.md from bench_engine_vs_sqlite_bench.

  engine_vs_sqlite.py times BINARY [BENCHMARK FLAGS...]
      runs the benchmarks (unless the flags say otherwise, 3 repetitions in random order, so that a change of
      the machine's load meets every benchmark alike) and prints, per operation and size, the fastest
      repetition's time per operation of the engine and of its peer, and their ratio (ours / peer). A read's
      peer is SqliteTable (synchronous=NORMAL), a write's SqliteSyncOff (synchronous=OFF: like the engine it
      never syncs); a write's line also gives SqliteTable's time.
  engine_vs_sqlite.py syscalls BINARY [SIZE...] [--show OPERATION/SIZE]
      runs the binary's --syscall-trace mode under strace and prints, per operation and size, the system calls
      each operation made (the mean over the traced operations) against the floor; --show prints the calls of
      the first traced operation of the engine.

The floor of an operation is worked out from its own trace, by the rules the file format and the locking set:
  - a record lock it takes (record 0 of a file as the update lock, a record being added) costs its lock and its
    unlock, once per record;
  - every range it reads or writes is transferred once (a second read of a range it has read or written before
    in the same operation is repeated work; so is a second write of one range), except the header of a key file
    it updates: an update that writes a node marks the header damaged before its first node write and writes it
    with its final flag at the end, two writes of one range;
  - a transfer inside a record lock the operation holds costs the one pread or pwrite, and so does a transfer
    of a key file's node while the operation holds the key file's record 0 (its update lock: no other
    workstation writes a node meanwhile); any other needs its short OFD lock around it: lock, transfer, unlock
    (three calls). A range the operation record-locks at some point counts as transferred under that lock (the
    lock can be taken first);
  - a read that the file layer copies from its mapping of the file (a local file system) is no call at all, and
    the trace shows none: only its short lock, where it needs one, counts;
  - nothing else: probing for other locks (F_OFD_GETLK) answers what the operation's own lock already settles,
    and positions, sizes and time are not needed.
What an operation makes beyond its floor is split into its probes, its repeated transfers (with their short
locks) and the short locks around transfers that a record lock of the operation could have covered.
"""
import collections
import json
import os
import re
import subprocess
import sys
import tempfile

OPERATIONS = [("lookup", "keyed lookup"), ("next", "scan, single next"), ("fetch20", "scan, multi-fetch of 20"),
              ("insert", "insert"), ("delete", "delete")]
ENGINE, SQLITE, SQLITE_SYNC_OFF = "RecordFiles", "SqliteTable", "SqliteSyncOff"
WRITES = {"insert", "delete"}


def peer_of(operation):
    return SQLITE_SYNC_OFF if operation in WRITES else SQLITE

# ---- times


def times(binary, flags):
    if not any(flag.startswith("--benchmark_repetitions") for flag in flags):
        flags = flags + ["--benchmark_repetitions=3", "--benchmark_enable_random_interleaving=true"]
    out = subprocess.run([binary, "--benchmark_format=json", "--benchmark_report_aggregates_only=true"] + flags,
                         check=True, stdout=subprocess.PIPE, text=True).stdout
    fastest = {}
    for run in json.loads(out)["benchmarks"]:
        if run.get("aggregate_name", "min") != "min" or run.get("error_occurred"):
            continue
        operation, store, records = re.match(r"(\w+)/(\w+)/(\d+)", run["run_name"]).groups()
        scale = {"ns": 1e-3, "us": 1.0, "ms": 1e3}[run["time_unit"]]
        fastest[(operation, store, int(records))] = run["real_time"] * scale
    print("| operation | records | ours µs/op | peer | peer µs/op | ours / peer | SqliteTable µs/op | "
          "whole file, ours / peer |")
    print("|---|---:|---:|---|---:|---:|---:|---:|")
    for operation, title in OPERATIONS:
        peer = peer_of(operation)
        for records in sorted({r for (o, _, r) in fastest if o == operation}):
            ours, theirs = fastest.get((operation, ENGINE, records)), fastest.get((operation, peer, records))
            if ours is None or theirs is None:
                continue
            normal = fastest.get((operation, SQLITE, records)) if peer != SQLITE else None
            normal_text = f"{normal:.2f}" if normal is not None else ""
            steps = {"next": records, "fetch20": records / 20}.get(operation)
            whole = f"{ours * steps / 1e6:.2f} s / {theirs * steps / 1e6:.2f} s" if steps else ""
            print(f"| {title} | {records:,} | {ours:.2f} | {peer} | {theirs:.2f} | {ours / theirs:.2f} | "
                  f"{normal_text} | {whole} |")


# ---- system calls

CALL = re.compile(r"^(?:\d+\s+)?(\w+)\((.*)\)\s+=\s+(-?\d+)")
MARKER = re.compile(r'^(?:\d+\s+)?access\("@([^"]*)"')
LOCK = re.compile(r"(\d+), (F_OFD_\w+), \{l_type=(F_\w+), l_whence=SEEK_SET, l_start=(\d+), l_len=(\d+)")
TRANSFER = re.compile(r'^(\d+), .*, (\d+), (\d+)$')


class Call:
    def __init__(self, name, args, text):
        self.name, self.text = name, text
        self.fd = self.command = self.type = None
        self.start = self.length = 0
        if name == "fcntl" and (lock := LOCK.match(args)):
            self.fd, self.command, self.type = int(lock[1]), lock[2], lock[3]
            self.start, self.length = int(lock[4]), int(lock[5])
        elif name in ("pread64", "pwrite64") and (io := TRANSFER.match(args)):
            self.fd, self.length, self.start = int(io[1]), int(io[2]), int(io[3])

    def kind(self):
        if self.name == "fcntl" and self.command == "F_OFD_GETLK":
            return "probe"
        if self.name == "fcntl" and self.command == "F_OFD_SETLK":
            return "unlock" if self.type == "F_UNLCK" else "lock"
        return {"pread64": "pread", "pwrite64": "pwrite"}.get(self.name, "other")

    def range(self):
        return (self.fd, self.start, self.length)

    def within(self, other):
        return self.fd == other[0] and other[1] <= self.start and self.start + self.length <= other[1] + other[2]


def segments(trace):
    """The calls after each marker, by the marker's label."""
    label, found = None, collections.defaultdict(list)
    with open(trace) as lines:
        for line in lines:
            if marker := MARKER.match(line):
                label = marker[1]
                found[label].append([])
            elif label and label != "idle" and (call := CALL.match(line)):
                found[label][-1].append(Call(call[1], call[2], line.strip()))
    return found


def locks_of(calls):
    """The ranges the operation record-locks, and the transfers it wraps in a short lock of their own: a lock
    released again after exactly one transfer inside it (and perhaps probes)."""
    held, wrapped = [], set()
    for i, call in enumerate(calls):
        if call.kind() != "lock":
            continue
        between = []
        for j in range(i + 1, len(calls)):
            if calls[j].kind() == "unlock" and calls[j].range() == call.range():
                break
            if calls[j].fd == call.fd and calls[j].kind() != "probe":
                between.append(j)
        inside = [j for j in between if calls[j].kind() in ("pread", "pwrite") and calls[j].within(call.range())]
        if len(between) == 1 and inside:
            wrapped.add(inside[0])
        elif call.range() not in held:
            held.append(call.range())
    return held, wrapped


def floor(calls, key_files):
    """The operation's floor, and what it made beyond it besides probes: the calls of repeated transfers (with
    their short locks) and the short locks around transfers that a record lock of the operation covers (for a
    key file's nodes: its record 0)."""
    held, wrapped = locks_of(calls)
    updating = {r[0] for r in held if r[0] in key_files and r[1] == 0}
    unlocked = {c.range() for c in calls if c.kind() == "unlock"}
    needed = sum(2 if r in unlocked else 1 for r in held)
    seen, repeated, covered_short, marked = set(), 0, 0, set()
    for i, call in enumerate(calls):
        if call.kind() not in ("pread", "pwrite"):
            continue
        written, read = (True, call.fd, call.start), (False, call.fd, call.start)
        if call.kind() == "pwrite" and call.fd in updating and call.start == 0 and written in seen \
                and call.fd not in marked:
            marked.add(call.fd)  # the header with its final flag after the in-progress mark
            needed += 1
            continue
        if (written if call.kind() == "pwrite" else read) in seen or (call.kind() == "pread" and written in seen):
            repeated += 3 if i in wrapped else 1
            continue
        seen.add(written if call.kind() == "pwrite" else read)
        covered = call.fd in updating or any(call.within(r) for r in held)
        needed += 1 if covered else 3
        if covered and i in wrapped:
            covered_short += 2
    return needed, repeated, covered_short


def mean(values):
    return sum(values) / len(values) if values else 0.0


def summary(operations, key_files):
    kinds = ["lock", "unlock", "probe", "pread", "pwrite", "other"]
    made = {k: mean([sum(c.kind() == k for c in op) for op in operations]) for k in kinds}
    made["total"] = mean([len(op) for op in operations])
    floors = [floor(op, key_files) for op in operations]
    for index, name in enumerate(["floor", "repeated", "covered"]):
        made[name] = mean([f[index] for f in floors])
    return made


def syscalls(binary, sizes, show):
    with tempfile.TemporaryDirectory() as folder:
        trace = os.path.join(folder, "trace")
        out = subprocess.run(["strace", "-f", "-qq", "-s", "64", "-o", trace, binary, "--syscall-trace"] + sizes,
                             check=True, stdout=subprocess.PIPE, text=True).stdout
        found = segments(trace)
    levels = dict(line.split()[1:3] for line in out.splitlines() if line.startswith("levels "))
    key_files = {int(line.split()[2]) for line in out.splitlines() if line.startswith("keyfile ")}
    print("| operation | records (levels) | made: lock+unlock / probe / pread / pwrite / other | made | floor | "
          "made − floor: probes + repeated transfers + short locks under own lock | peer made: fcntl / pread / "
          "pwrite / other |")
    print("|---|---:|---|---:|---:|---|---|")
    for operation, title in OPERATIONS:
        for size in sizes:
            ours = summary(found.get(f"{operation} {ENGINE} {size}", []), key_files)
            theirs = found.get(f"{operation} {peer_of(operation)} {size}", [])
            sqlite = collections.Counter(c.name if c.name in ("fcntl", "pread64", "pwrite64") else "other"
                                         for op in theirs for c in op)
            n = max(len(theirs), 1)
            print(f"| {title} | {int(size):,} ({levels.get(size, '?')}) | "
                  f"{ours['lock'] + ours['unlock']:.1f} / {ours['probe']:.1f} / {ours['pread']:.1f} / "
                  f"{ours['pwrite']:.1f} / {ours['other']:.1f} | {ours['total']:.1f} | {ours['floor']:.1f} | "
                  f"{ours['total'] - ours['floor']:.1f}: {ours['probe']:.1f} + {ours['repeated']:.1f} + "
                  f"{ours['covered']:.1f} | {sum(sqlite.values()) / n:.1f}: {sqlite['fcntl'] / n:.1f} / "
                  f"{sqlite['pread64'] / n:.1f} / {sqlite['pwrite64'] / n:.1f} / {sqlite['other'] / n:.1f} |")
    if show:
        operation, size = show.split("/")
        print(f"\nThe calls of one {operation} at {size} records:\n")
        for call in found[f"{operation} {ENGINE} {size}"][0]:
            text = re.sub(r'"(?:[^"\\]|\\.)*"(?:\.\.\.)?', "...", re.sub(r"^\d+\s+", "", call.text))
            print("    " + text)


def main(argv):
    if len(argv) >= 2 and argv[0] == "times":
        times(argv[1], argv[2:])
    elif len(argv) >= 2 and argv[0] == "syscalls":
        show = None
        if "--show" in argv:
            at = argv.index("--show")
            show = argv[at + 1]
            argv = argv[:at] + argv[at + 2:]
        syscalls(argv[1], argv[2:] or ["10000", "100000", "1000000"], show)
    else:
        print(__doc__, file=sys.stderr)
        return 2
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
