#!/usr/bin/env python3
"""quillet-probe ask: against the loopback fake provider, both APIs, with and
without a question: the request body holds no value the document or the
question protects, it is the body the fake received, the fake echoes the
payload back and the restored answer shows the values again. With --lang and
--profile the document is read as protect reads it: a Swedish letter read
with the Swedish pack sends what protect would send for it.
    probe_ask_test.py PROBE FAKE_PROVIDER FIXTURES_DIR
"""
import json
import pathlib
import re
import subprocess
import sys
import tempfile

QUESTION = "Is anna.berg@example.com the payee?"


def protected_values(probe: str, path: pathlib.Path) -> list:
    done = subprocess.run([probe, "protect", str(path), "--answer", "protect"], capture_output=True)
    return [t["value"] for t in json.loads(done.stdout)["tokens"]]


def ask(probe: str, fake: str, path: pathlib.Path, api: str, options: list):
    """The probe's run against a fake of its own, and every byte the fake received."""
    with tempfile.TemporaryDirectory() as scratch:
        log = pathlib.Path(scratch) / "received"
        server = subprocess.Popen([fake, "--chat", "--log", str(log)], stdin=subprocess.PIPE,
                                  stdout=subprocess.PIPE)
        try:
            port = int(server.stdout.readline())
            args = [probe, "ask", str(path), "--provider", f"http://127.0.0.1:{port}", "--api", api]
            done = subprocess.run(args + options, capture_output=True)
        finally:
            server.stdin.close()
            server.wait()
        return done, log.read_bytes().decode("utf-8")


def check(probe: str, fake: str, path: pathlib.Path, api: str, question) -> list:
    done, received = ask(probe, fake, path, api, ["--question", question] if question else [])
    if done.returncode != 0:
        return [f"exit {done.returncode}: {done.stdout!r} {done.stderr!r}"]
    out = json.loads(done.stdout)
    faults = []
    if list(out) != ["payload", "body", "answer", "restored"]:
        faults.append(f"fields {list(out)}")
    values = protected_values(probe, path) + (["anna.berg@example.com"] if question else [])
    if not values:
        faults.append("nothing protected")
    body = out["body"]
    decoded = json.dumps(json.loads(body), ensure_ascii=False)
    for value in values:
        for where, text in (("body", body), ("decoded body", decoded), ("received", received),
                            ("payload", out["payload"]), ("answer", out["answer"])):
            if value in text:
                faults.append(f"{value!r} in the {where}")
        if value not in out["restored"]:
            faults.append(f"{value!r} not restored")
    if not received.endswith(body):
        faults.append("the body printed is not the body received")
    if out["answer"] != out["payload"]:
        faults.append("the echo is not the payload")
    return faults


def token_kinds(payload: str) -> str:
    """The payload with each token as its kind: a run names its tokens anew."""
    return re.sub(r"__Q_[0-9A-F]+_([A-Z]+)_[0-9A-F]+__", r"<\1>", payload)


def protect_payload(probe: str, path: pathlib.Path, options: list) -> str:
    done = subprocess.run([probe, "protect", str(path), "--answer", "protect"] + options,
                          capture_output=True)
    return json.loads(done.stdout)["payload"]


# (options, values the payload must not hold): the pack decides what is found.
READINGS = (
    (["--lang", "sv"], ["811218-9876", "Öberg", "Lindqvist"]),
    (["--lang", "sv", "--profile", "work"], ["811218-9876", "Öberg", "Lindqvist"]),
    (["--lang", "de"], ["811218-9876"]),
)


def check_readings(probe: str, fake: str, path: pathlib.Path) -> list:
    faults = []
    payloads = {}
    for options, hidden in READINGS:
        done, _ = ask(probe, fake, path, "openai", options)
        if done.returncode != 0:
            faults.append(f"{options}: exit {done.returncode}: {done.stdout!r} {done.stderr!r}")
            continue
        payload = token_kinds(json.loads(done.stdout)["payload"])
        payloads[" ".join(options[:2])] = payload
        if payload != token_kinds(protect_payload(probe, path, options)):
            faults.append(f"{options}: not the payload protect builds with them")
        for value in hidden:
            if value in payload:
                faults.append(f"{options}: {value!r} left in clear")
    if len(payloads) == 2 and payloads["--lang sv"] == payloads["--lang de"]:
        faults.append("the Swedish and the German pack sent the same payload")
    return faults


def main() -> int:
    probe, fake, fixtures = sys.argv[1], sys.argv[2], pathlib.Path(sys.argv[3])
    failures = 0
    for api in ("openai", "anthropic"):
        for question in (None, QUESTION):
            for fault in check(probe, fake, fixtures / "documents/txt/payment.txt", api, question):
                print(f"{api}, question {question!r}: {fault}")
                failures += 1
    for fault in check_readings(probe, fake, fixtures / "documents/txt/letter-sv.txt"):
        print(f"the Swedish letter: {fault}")
        failures += 1
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
