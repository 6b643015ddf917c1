#!/usr/bin/env python3
"""quillet-probe scan reads a document first: a DOCX or PDF gives the same hits
as its text saved as a .txt file, and a .csv file is read as cells, split at
the separator of its first line, where the same bytes as .txt are not; a
header in machine form ("date_of_birth") labels its column.
    probe_scan_test.py PROBE FIXTURES_DIR
"""
import csv
import json
import pathlib
import subprocess
import sys
import tempfile


def run(*args: str) -> bytes:
    return subprocess.run(args, check=True, capture_output=True).stdout


def main() -> int:
    probe, fixtures = sys.argv[1], pathlib.Path(sys.argv[2])
    failures = 0
    for document in ["documents/docx/pandoc.docx", "pdf/cairo.pdf"]:
        path = fixtures / document
        text = run(probe, "read", str(path))
        assert text.endswith(b"\n")
        with tempfile.TemporaryDirectory() as scratch:
            plain = pathlib.Path(scratch) / "same.txt"
            plain.write_bytes(text[:-1])
            from_document = run(probe, "scan", str(path))
            from_text = run(probe, "scan", str(plain))
        if not from_document or from_document != from_text:
            print(f"{document}: hits differ from its text's\n{from_document!r}\n{from_text!r}")
            failures += 1
    failures += csv_cells(probe)
    failures += machine_form_header(probe, fixtures / "scanner/customers.csv")
    return 1 if failures else 0


def csv_cells(probe: str) -> int:
    row = "Nombre;DNI;Geburtsdatum\nGarc\u00eda Ruiz;12345678Z;1990-03-04\n".encode()
    with tempfile.TemporaryDirectory() as scratch:
        found = {}
        for name in ["table.CSV", "table.txt"]:
            path = pathlib.Path(scratch) / name
            path.write_bytes(row)
            lines = run(probe, "scan", str(path), "--lang", "es,de").decode().splitlines()
            found[name] = {json.loads(line)["text"] for line in lines}
    if not {"12345678Z", "1990-03-04"} <= found["table.CSV"] or "12345678Z" in found["table.txt"]:
        print(f"csv: cells not read as cells\n{found!r}")
        return 1
    return 0


def machine_form_header(probe: str, path: pathlib.Path) -> int:
    with path.open(encoding="utf-8", newline="") as f:
        dates = [row["date_of_birth"] for row in csv.DictReader(f)]
    lines = run(probe, "scan", str(path), "--lang", "en").decode().splitlines()
    found = {json.loads(line)["text"] for line in lines if json.loads(line)["kind"] == "Birthdate"}
    missed = [date for date in dates if date not in found]
    if not dates or missed:
        print(f"{path.name}: birth dates left in clear under date_of_birth: {missed!r}")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
