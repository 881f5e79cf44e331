#!/usr/bin/env python3
"""Writes COUNT documentation directories under ROOT, each with a Search.txt of ENTRIES entries shaped like
a large Javadoc set's (class names, members, qualified members), for the viewer's memory benchmark."""
import os
import sys

WORDS = ["Abstract", "Buffer", "Channel", "Document", "Element", "Factory", "Graph", "Handler", "Index", "Json",
         "Key", "Layout", "Manager", "Node", "Object", "Parser", "Queue", "Reader", "Stream", "Table", "Unit",
         "Value", "Writer", "Xml", "Zone"]
MEMBERS = ["get", "set", "is", "add", "remove", "create", "find", "to", "with", "read", "write", "close"]


def entries(count, seed):
    out = []
    i = 0
    while len(out) < count:
        cls = WORDS[i % 25] + WORDS[(i // 25 + seed) % 25] + str(i // 625)
        pkg = f"org/sample{seed}/p{i % 40}"
        out.append((cls, f"{cls} - Class in org.sample{seed}.p{i % 40}", f"{pkg}/{cls}.html"))
        for m in range(4):
            member = MEMBERS[(i + m) % 12] + WORDS[(i * 7 + m) % 25]
            url = f"{pkg}/{cls}.html#{member}-java.lang.String-int-"
            display = f"{member}(String, int) - Method in class org.sample{seed}.p{i % 40}.{cls}"
            out.append((member, display, url))
            out.append((f"{cls}.{member}", display, url))
        i += 1
    return sorted(out[:count], key=lambda e: e[0].lower().encode())


def search_file(hits):
    records = [f"{key}@{display}@{url}\r\n".encode() for key, display, url in hits]
    size = 0
    while True:
        offset, lines = 32 + size, []
        for (key, _, _), record in zip(hits, records):
            lines.append(f"{key}@{offset}@{len(record)}\n")
            offset += len(record)
        table = "".join(lines).encode()
        if len(table) == size:
            return f"0@{len(hits)}@{size}".ljust(31).encode() + b"\n" + table + b"".join(records)
        size = len(table)


def main():
    root, count, size = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
    for n in range(count):
        directory = os.path.join(root, f"api{n:02d}")
        os.makedirs(directory, exist_ok=True)
        with open(os.path.join(directory, "Search.txt"), "wb") as out:
            out.write(search_file(entries(size, n)))


if __name__ == "__main__":
    main()
