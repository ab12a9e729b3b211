#!/usr/bin/env python3
"""Puts a table into a document between its markers, replacing what stood there:
    <!-- NAME: begin (written by ./bench.sh; replaced on every run) -->
    <!-- NAME: end -->
Usage: bench/doc_table.py FILE NAME TABLE"""
import sys


def main():
    path, name, table = sys.argv[1], sys.argv[2], sys.argv[3]
    begin = f"<!-- {name}: begin (written by ./bench.sh; replaced on every run) -->"
    end = f"<!-- {name}: end -->"
    text = open(path, encoding="utf-8").read()
    if begin not in text or end not in text:
        sys.exit(f"{path}: the {name} markers are missing")
    head, rest = text.split(begin, 1)
    _, tail = rest.split(end, 1)
    open(path, "w", encoding="utf-8").write(head + begin + "\n\n" + table + "\n" + end + tail)
    print(f"Written into {path}")


if __name__ == "__main__":
    main()
