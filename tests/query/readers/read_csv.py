# SPDX-License-Identifier: MIT
# Reads a CSV file with Python's csv module (strict RFC 4180 quoting) and prints its rows as JSON:
#   python3 read_csv.py FILE.csv
import csv
import json
import sys

with open(sys.argv[1], newline="", encoding="utf-8") as f:
    rows = list(csv.reader(f, strict=True))
json.dump(rows, sys.stdout, ensure_ascii=False)
