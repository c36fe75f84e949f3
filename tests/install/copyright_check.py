"""Checks a Debian copyright file against the tree's LICENSE: it must parse strictly in the
machine-readable copyright format (python3-debian's reader), hold one Files: * paragraph whose
Copyright is the notice's year and holder and whose License is Expat (the MIT licence) with the
licence's text word for word, paragraphs as they are.
    /usr/bin/python3 copyright_check.py COPYRIGHT LICENSE
"""
import re
import sys

try:
    from debian import copyright as deb_copyright
except ImportError:
    sys.exit("python3-debian is missing (scripts/setup installs it)")


def fail(why):
    sys.exit(f"the copyright file {sys.argv[1]}: {why}")


def main():
    with open(sys.argv[2], encoding="utf-8") as license_file:
        license = license_file.read()
    notice = re.search(r"^Copyright \(c\) (.+)$", license, re.MULTILINE)
    if not license.startswith("MIT License\n") or notice is None:
        sys.exit("LICENSE is not the MIT licence with a copyright notice")
    text = license[license.index("Permission is hereby granted"):].strip()
    with open(sys.argv[1], encoding="utf-8") as copyright_file:
        try:
            parsed = deb_copyright.Copyright(copyright_file, strict=True)
        except Exception as error:  # the reader's errors have no common base
            fail(f"does not parse: {error}")
    if not parsed.header.known_format():
        fail(f"unknown Format: {parsed.header.format}")
    files = list(parsed.all_files_paragraphs())
    if len(files) != 1 or files[0].files != ("*",):
        fail("expected one paragraph, Files: *")
    if files[0].copyright != notice.group(1):
        fail(f"Copyright is {files[0].copyright!r}, not {notice.group(1)!r}")
    if files[0].license.synopsis != "Expat":
        fail(f"License is {files[0].license.synopsis!r}, not Expat")
    if files[0].license.text.strip() != text:
        fail("the licence's text differs from LICENSE")


main()
