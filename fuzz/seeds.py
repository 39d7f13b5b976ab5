"""Writes the answers the client tests script (their raw-string JSON bodies) as a seed corpus.

    seeds.py TESTS_DIR OUT_DIR
"""
import hashlib
import pathlib
import re
import sys

tests, out = pathlib.Path(sys.argv[1]), pathlib.Path(sys.argv[2])
out.mkdir(parents=True, exist_ok=True)
raw = re.compile(r'R"([^(\s]*)\((.*?)\)\1"', re.S)
count = 0
for source in sorted(tests.glob("*.cpp")):
    for match in raw.finditer(source.read_text(encoding="utf-8")):
        body = match.group(2).encode("utf-8")
        if body.lstrip()[:1] in (b"{", b"["):
            (out / hashlib.sha1(body).hexdigest()).write_bytes(body)
            count += 1
print(f"{count} seeds from {tests}")
