#!/usr/bin/env python3
"""quillet-probe ask: against the loopback fake provider, both APIs, with and
without a question: the request body holds no value the document or the
question protects, it is the body the fake received, the fake echoes the
payload back and the restored answer shows the values again.
    probe_ask_test.py PROBE FAKE_PROVIDER FIXTURES_DIR
"""
import json
import pathlib
import subprocess
import sys
import tempfile

QUESTION = "Is anna.berg@example.com the payee?"


def protected_values(probe: str, path: pathlib.Path) -> list:
    done = subprocess.run([probe, "protect", str(path), "--answer", "protect"], capture_output=True)
    return [t["value"] for t in json.loads(done.stdout)["tokens"]]


def check(probe: str, fake: str, path: pathlib.Path, api: str, question) -> list:
    with tempfile.TemporaryDirectory() as scratch:
        log = pathlib.Path(scratch) / "received"
        server = subprocess.Popen([fake, "--chat", "--log", str(log)], stdin=subprocess.PIPE,
                                  stdout=subprocess.PIPE)
        try:
            port = int(server.stdout.readline())
            args = [probe, "ask", str(path), "--provider", f"http://127.0.0.1:{port}", "--api", api]
            if question:
                args += ["--question", question]
            done = subprocess.run(args, capture_output=True)
        finally:
            server.stdin.close()
            server.wait()
        received = log.read_bytes().decode("utf-8")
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


def main() -> int:
    probe, fake, fixtures = sys.argv[1], sys.argv[2], pathlib.Path(sys.argv[3])
    failures = 0
    for api in ("openai", "anthropic"):
        for question in (None, QUESTION):
            for fault in check(probe, fake, fixtures / "documents/txt/payment.txt", api, question):
                print(f"{api}, question {question!r}: {fault}")
                failures += 1
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
