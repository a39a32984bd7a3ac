#!/usr/bin/env python3
"""Parses captured tool output as the XML envelope and, with 'json', its text
as JSON. Prints the text of one member path on success; exits 1 on failure."""
import json
import sys
import xml.etree.ElementTree as ET


def main():
    path, mode = sys.argv[1], sys.argv[2]
    try:
        root = ET.parse(path).getroot()
        node = root.find("list/string")
        text = node.text if node is not None and node.text is not None else ""
        if mode == "json":
            data = json.loads(text)
            value = data
            for key in sys.argv[3:]:
                value = value[int(key)] if isinstance(value, list) else value[key]
            sys.stdout.write(value if isinstance(value, str) else json.dumps(value))
        else:
            sys.stdout.write(text)
    except Exception as exc:  # any parse error is a failure of the test
        sys.stdout.write("PARSE ERROR: %s" % exc)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
