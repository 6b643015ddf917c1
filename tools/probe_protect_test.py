#!/usr/bin/env python3
"""quillet-probe protect: a txt, a DOCX and a PDF holding an IBAN and an
e-mail address leave with a token for each and neither value, and the places
of each token select its value in the document's text; in Arabic PDFs from
LibreOffice and cairo, with every finding protected, an IBAN, a card number
and e-mail addresses inside Arabic lines leave only as tokens; a document the
reader refuses prints its refusal and exits 2.
    probe_protect_test.py PROBE FIXTURES_DIR
"""
import json
import pathlib
import subprocess
import sys
import tempfile


def run(*args: str) -> subprocess.CompletedProcess:
    return subprocess.run(args, capture_output=True)


def check_document(probe: str, path: pathlib.Path) -> list:
    faults = []
    done = run(probe, "protect", str(path))
    if done.returncode != 0:
        return [f"exit {done.returncode}: {done.stdout!r} {done.stderr!r}"]
    out = json.loads(done.stdout)
    text = run(probe, "read", str(path)).stdout[:-1]  # the probe adds a line feed
    payload = out["payload"]
    for kind in ("Iban", "Email"):
        tokens = [t for t in out["tokens"] if t["kind"] == kind]
        if not tokens:
            faults.append(f"no {kind} token")
        for t in tokens:
            if t["token"] not in payload:
                faults.append(f"{t['token']} not in the payload")
            if t["value"] in payload:
                faults.append(f"{kind} value {t['value']!r} left in clear")
            if not t["places"]:
                faults.append(f"{t['token']} has no places")
            for place in t["places"]:
                selected = text[place["start"]:place["end"]].decode()
                if selected != t["value"]:
                    faults.append(f"{t['token']}: place {place} selects {selected!r}")
    for w in out["waiting"]:
        if text[w["start"]:w["end"]].decode() != w["text"]:
            faults.append(f"waiting {w} does not select its text")
    return faults


ARABIC_VALUES = ["SA03 8000 0000 6080 1016 7519", "4111 1111 1111 1111",
                 "fatima.zahra@example.com", "name@example.com"]


def check_arabic(probe: str, path: pathlib.Path) -> list:
    done = run(probe, "protect", str(path), "--lang", "ar", "--answer", "protect")
    if done.returncode != 0:
        return [f"exit {done.returncode}: {done.stdout!r} {done.stderr!r}"]
    out = json.loads(done.stdout)
    protected = {t["value"] for t in out["tokens"]}
    faults = []
    for value in ARABIC_VALUES:
        if value not in protected:
            faults.append(f"{value!r} has no token")
        if value in out["payload"] or value.replace(" ", "") in out["payload"]:
            faults.append(f"{value!r} left in clear")
    return faults


def check_refusal(probe: str) -> list:
    with tempfile.TemporaryDirectory() as scratch:
        bad = pathlib.Path(scratch) / "bad.docx"
        bad.write_bytes(b"PK\x03\x04 not a zip at all")
        done = run(probe, "protect", str(bad))
    if done.returncode != 2:
        return [f"a malformed DOCX exits {done.returncode}"]
    out = json.loads(done.stdout)
    if list(out) != ["refusal"] or not out["refusal"]:
        return [f"a malformed DOCX prints {out!r}"]
    return []


def main() -> int:
    probe, fixtures = sys.argv[1], pathlib.Path(sys.argv[2])
    failures = 0
    for document in ["documents/txt/payment.txt", "documents/docx/pandoc.docx", "pdf/cairo.pdf"]:
        for fault in check_document(probe, fixtures / document):
            print(f"{document}: {fault}")
            failures += 1
    for document in ["pdf/right-to-left/libreoffice-mixed.pdf", "pdf/right-to-left/cairo-mixed.pdf"]:
        for fault in check_arabic(probe, fixtures / document):
            print(f"{document}: {fault}")
            failures += 1
    for fault in check_refusal(probe):
        print(fault)
        failures += 1
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
