#!/usr/bin/env python3
"""Writes a docx whose word/document.xml holds about SIZE_MB of XML: the body of a fixture docx
repeated, its other members copied as they are.

Usage: bench/make_big_docx.py OUT.docx [SIZE_MB, default 10] [FIXTURE.docx]
"""
import sys
import zipfile


def main():
    out = sys.argv[1]
    size = int(float(sys.argv[2] if len(sys.argv) > 2 else 10) * 1024 * 1024)
    fixture = sys.argv[3] if len(sys.argv) > 3 else "tests/fixtures/id_apa_lo.docx"
    with zipfile.ZipFile(fixture) as source:
        xml = source.read("word/document.xml")
        start = xml.index(b"<w:body>") + len(b"<w:body>")
        # The section properties close the body; the paragraphs before them are repeated.
        end = xml.rfind(b"<w:sectPr")
        if end < 0:
            end = xml.index(b"</w:body>")
        head, body, tail = xml[:start], xml[start:end], xml[end:]
        copies = max(1, (size - len(head) - len(tail)) // len(body))
        document = head + body * copies + tail
        with zipfile.ZipFile(out, "w", zipfile.ZIP_DEFLATED) as target:
            for info in source.infolist():
                data = document if info.filename == "word/document.xml" else source.read(info)
                target.writestr(info.filename, data, zipfile.ZIP_DEFLATED)
    print(f"{out}: document.xml {len(document)} bytes")


main()
