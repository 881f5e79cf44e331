#!/usr/bin/env python3
"""Writes the seed corpus of the searchfile fuzz target: well-formed indexes and each way a header,
an entry or a record can be out of bounds. Run again after changing it; the files are committed."""
import os
import sys

out = os.path.join(os.path.dirname(os.path.abspath(__file__)), "corpus", "searchfile")


def header(stamp, count, size, width=32):
    text = f"{stamp}@{count}@{size}".encode()
    return text + b" " * (width - 1 - len(text)) + b"\n"


def index(entries, stamp=1700000000, count=None, size=None, table_end=b""):
    """ENTRIES: (key, display, url) in the order given; records follow the table."""
    records = [f"{k}@{d}@{u}\r\n".encode() for k, d, u in entries]
    # Offsets depend on the table length, which depends on the offsets' digits: settle it twice.
    table = b""
    for _ in range(2):
        pos = 32 + len(table)
        lines = []
        for (key, _, _), record in zip(entries, records):
            lines.append(f"{key}@{pos}@{len(record)}\n".encode())
            pos += len(record)
        table = b"".join(lines) + table_end
    count = len(entries) if count is None else count
    size = len(table) if size is None else size
    return header(stamp, count, size) + table + b"".join(records)


seeds = {}
base = [("Box", "Box", "pkg/Box.html"),
        ("size", "size()", "pkg/Box.html#size()"),
        ("SIZE", "size()", "pkg/List.html#size()"),
        ("size", "size(int)", "pkg/Grid.html#size(int)"),
        ("Widget", "Widget", "Widget.html"),
        ("widget", "widget()", "pkg/Widget.htm"),
        ("_x", "_x", "a/b.html#x/y")]
base.sort(key=lambda e: e[0].lower().encode())
seeds["valid"] = index(base)
seeds["valid_one_entry"] = index([("a", "a", "a.html")])
seeds["run_is_whole_table"] = index([("k", "k1", "p/A.html"), ("K", "k2", "p/B.html"), ("k", "k1", "p/C.html")])
seeds["count_zero"] = header(1, 0, 1) + b"\n"
seeds["size_zero"] = header(1, 0, 0)
seeds["size_too_large"] = header(1, 1, 8388609) + b"a@0@1\n"
seeds["size_largest_truncated"] = header(1, 1, 8388608) + b"a@0@1\n"
seeds["size_negative"] = header(1, 1, -5) + b"a@0@1\n"
seeds["size_overflow"] = header(1, 1, 99999999999999) + b"a@0@1\n"
seeds["count_negative"] = index(base, count=-1)
seeds["count_overflow"] = index(base, count=4294967297)
seeds["count_above_entries"] = index(base, count=len(base) + 1)
seeds["count_below_entries"] = index(base, count=2)
seeds["header_31_bytes"] = header(1, 1, 6, width=31) + b"a@0@1\n"
seeds["header_33_bytes"] = header(1, 1, 6, width=33) + b"a@0@1\n"
seeds["header_cr"] = b"1@1@9" + b" " * 24 + b"\r\n" + b"a@32@9\na@a@a\r\n"
seeds["header_no_at"] = b"1" * 31 + b"\n"
seeds["header_only"] = header(1, 1, 10)
seeds["empty"] = b""
seeds["short"] = b"1@1@1\n"
seeds["size_beyond_file"] = index(base, size=len(index(base)))
seeds["table_no_final_lf"] = header(1, 1, 5) + b"a@0@1"
seeds["keys_unsorted"] = index([("b", "b", "b.html"), ("a", "a", "a.html")])
seeds["key_empty"] = index([("", "e", "e.html")])
seeds["key_with_nul"] = index([("a\0b", "n", "n.html")])
seeds["entry_crlf"] = header(1, 1, 7) + b"a@0@40\r\n"
seeds["offset_negative"] = header(1, 1, 7) + b"a@-1@5\n" + b"x@y@z\r\n"
seeds["offset_beyond_file"] = header(1, 1, 11) + b"a@999999@5\n"
seeds["offset_overflow"] = header(1, 1, 18) + b"a@2147483648@5\n"
seeds["offset_plus_length_overflow"] = header(1, 1, 17) + b"a@2147483647@20\n"
seeds["length_zero"] = header(1, 1, 7) + b"a@32@0\n"
seeds["length_2000"] = header(1, 1, 10) + b"a@42@2000\n" + b"a@d@" + b"u" * 1994 + b"\r\n"
seeds["length_2001"] = header(1, 1, 10) + b"a@42@2001\n" + b"a@d@" + b"u" * 1995 + b"\r\n"
seeds["length_negative"] = header(1, 1, 8) + b"a@32@-8\n"
seeds["record_truncated"] = index(base)[:-3]
seeds["record_no_fields"] = header(1, 1, 8) + b"a@40@10\n" + b"no fields!"
seeds["record_one_at"] = header(1, 1, 8) + b"a@40@10\n" + b"first@disp"
seeds["record_with_tab"] = index([("t", "a\tb", "u\tv.html")])
seeds["record_high_bytes"] = index([("\xe4\xf6", "\xfc", "p/\xdf.html")])
seeds["numbers_with_sign_and_blanks"] = header(" +1", " +1", " 12") + b"a@ +44@ 5 \n" + b"a@b@c"

os.makedirs(out, exist_ok=True)
for name, data in seeds.items():
    if isinstance(data, str):
        data = data.encode("latin-1")
    with open(os.path.join(out, name), "wb") as f:
        f.write(data)
print(f"{len(seeds)} seeds in {out}", file=sys.stderr)
