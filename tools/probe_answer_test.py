#!/usr/bin/env python3
"""quillet-probe protect --answer: on a German letter whose names wait for the
user's word, `protect` leaves no waiting name in the payload and gives each a
token whose places select it; `keep` protects only what is protected without the
option and leaves nothing waiting; every payload reads back as the letter; without the option the JSON has no `answered`;
an unknown answer is a usage error.
    probe_answer_test.py PROBE FIXTURES_DIR
"""
import json
import pathlib
import subprocess
import sys

LETTER = "documents/txt/letter-de.txt"


def protect(probe: str, letter: pathlib.Path, *options: str):
    done = subprocess.run([probe, "protect", str(letter), "--lang", "de", *options],
                          capture_output=True)
    if done.returncode != 0:
        return None, [f"{options}: exit {done.returncode}: {done.stdout!r} {done.stderr!r}"]
    return json.loads(done.stdout), []


def values(out: dict) -> list:
    return sorted((t["kind"], t["value"]) for t in out["tokens"])


def restored(out: dict) -> bytes:
    payload = out["payload"]
    for t in out["tokens"]:
        payload = payload.replace(t["token"], t["value"])
    return payload.encode()


def answered(probe: str, letter: pathlib.Path, answer: str, waiting: int, text: bytes):
    """The probe's object with every finding answered, and what is wrong
    with it whatever the answer: something still waits, the count is off,
    or the payload does not read back as the letter."""
    out, faults = protect(probe, letter, "--answer", answer)
    if out is None:
        return None, faults
    if out["waiting"] or out["answered"] != waiting:
        faults.append(f"{answer}: waiting {out['waiting']}, answered {out['answered']}")
    if restored(out) != text:
        faults.append(f"{answer}: the payload does not read back as the letter")
    return out, faults


def check(probe: str, letter: pathlib.Path) -> list:
    plain, faults = protect(probe, letter)
    if faults:
        return faults
    if list(plain) != ["payload", "tokens", "waiting"]:
        faults.append(f"without --answer the keys are {list(plain)}")
    waiting = plain["waiting"]
    names = {w["text"] for w in waiting if w["kind"] == "Person"}
    if not names:
        return faults + [f"the letter needs waiting names, has {waiting}"]
    text = subprocess.run([probe, "read", str(letter)], capture_output=True).stdout[:-1]  # the probe adds a line feed

    if restored(plain) != text:
        faults.append("without --answer the payload does not read back as the letter")

    protected, more = answered(probe, letter, "protect", len(waiting), text)
    faults += more
    if protected:
        for name in names:
            if name in protected["payload"]:
                faults.append(f"protect: {name!r} stands in the payload")
            if not any(t["value"] == name for t in protected["tokens"]):
                faults.append(f"protect: no token for {name!r}")
        for t in protected["tokens"]:
            if t["token"] not in protected["payload"]:
                faults.append(f"protect: {t['token']} not in the payload")
            for place in t["places"]:
                if text[place["start"]:place["end"]].decode() != t["value"]:
                    faults.append(f"protect: {t['token']} place {place} misses {t['value']!r}")

    kept, more = answered(probe, letter, "keep", len(waiting), text)
    faults += more
    if kept:
        if values(kept) != values(plain):
            faults.append(f"keep: protects {values(kept)}, without answers {values(plain)}")
        for name in names:
            if name not in kept["payload"]:
                faults.append(f"keep: {name!r} is not in clear")

    wrong = subprocess.run([probe, "protect", str(letter), "--answer", "maybe"], capture_output=True)
    if wrong.returncode != 64:
        faults.append(f"--answer maybe exits {wrong.returncode}")
    return faults


def main() -> int:
    probe, fixtures = sys.argv[1], pathlib.Path(sys.argv[2])
    faults = check(probe, fixtures / LETTER)
    for fault in faults:
        print(f"{LETTER}: {fault}")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
