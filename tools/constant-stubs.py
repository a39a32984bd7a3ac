#!/usr/bin/env python3
"""Lists the product functions that answer a constant without doing any work.

Each function definition of the product's own code (cli/, libmods/, source/;
not the simulator, not the tests) is found with Universal Ctags, its body is
read with comments and literals blanked, and the function is listed when

  constant  every statement of its body is a return of a constant (a number,
            an upper-case name such as a status macro, a kName or Type::kName
            enumerator, true, false or nullptr, possibly cast) or a (void)
            discard, and the constant is a status (see STATUS below), or
  answers   its body only returns such a constant status, stores constants
            (an answer's status field) and writes the debug log, or
  ignores   it takes parameters, uses none of them (a (void) discard does not
            count as a use) and returns a constant status somewhere, or
  forwards  its body is only the return of a call to a function listed.

Usage: tools/constant-stubs.py [--all]   (--all: any constant, not only a
status). Prints "kind<TAB>function<TAB>file:line<TAB>returned" rows.
"""
import re
import subprocess
import sys

ROOTS = ["cli", "libmods", "source"]
SKIP = re.compile(r"/generated/")
STATUS = re.compile(r"^(ZL8_|CLI_|QV_E|QV_S|MFI_STAT|STATUS_|kStatus|.*Status|-?\d+$)")
IDENT = r"[A-Za-z_][A-Za-z0-9_]*"
CONST = re.compile(
    r"^\s*(?:\(\s*" + IDENT + r"\s*\)|static_cast<[^>]*>)?\s*\(?\s*("
    r"-?(?:0[xX][0-9a-fA-F]+|\d+)[uUlL]*"
    r"|[A-Z][A-Z0-9_]*"
    r"|(?:" + IDENT + r"::)*k[A-Z]" + r"[A-Za-z0-9_]*"
    r"|(?:" + IDENT + r"::)+[A-Z][A-Z0-9_]*"
    r"|true|false|nullptr"
    r")\s*\)?\s*$")


def blank(text):
    """Comments, string and character literals replaced by spaces."""
    out, i, n = [], 0, len(text)
    while i < n:
        c = text[i]
        if text.startswith("//", i):
            j = text.find("\n", i)
            j = n if j < 0 else j
            out.append(" " * (j - i)); i = j
        elif text.startswith("/*", i):
            j = text.find("*/", i + 2)
            j = n if j < 0 else j + 2
            out.append(re.sub(r"[^\n]", " ", text[i:j])); i = j
        elif c in "\"'":
            j = i + 1
            while j < n and text[j] != c:
                j += 2 if text[j] == "\\" else 1
            out.append(c + " " * (j - i - 1) + c); i = j + 1
        else:
            out.append(c); i += 1
    return "".join(out)


def match(text, i, o, c):
    """Index just past the bracket that closes the one at i."""
    depth = 0
    for j in range(i, len(text)):
        if text[j] == o:
            depth += 1
        elif text[j] == c:
            depth -= 1
            if depth == 0:
                return j + 1
    return -1


def statements(body):
    """The body's top-level statements (nested blocks kept whole)."""
    out, cur, depth = [], [], 0
    for ch in body:
        if ch in "({[":
            depth += 1
        elif ch in ")}]":
            depth -= 1
        if ch == ";" and depth == 0:
            out.append("".join(cur).strip()); cur = []
        elif ch == "}" and depth == 0:
            cur.append(ch); out.append("".join(cur).strip()); cur = []
        else:
            cur.append(ch)
    if "".join(cur).strip():
        out.append("".join(cur).strip())
    return [s for s in out if s]


def params(sig):
    """Parameter names of a signature's list (unnamed ones left out)."""
    inner = sig[sig.find("(") + 1: sig.rfind(")")]
    names, depth, cur = [], 0, ""
    for ch in inner + ",":
        if ch in "<([":
            depth += 1
        elif ch in ">)]":
            depth -= 1
        if ch == "," and depth == 0:
            p = cur.split("=")[0].strip()
            p = re.sub(r"\[[^\]]*\]", "", p)
            words = re.sub(r"[*&]", " ", p).split()
            if len(words) > 1 and re.match(IDENT + "$", words[-1]):
                names.append(words[-1])
            cur = ""
        else:
            cur += ch
    return [n for n in names if n not in ("const", "void", "int", "unsigned", "char", "long", "bool")]


def main():
    any_const = "--all" in sys.argv
    tags = subprocess.run(
        ["ctags", "-R", "--languages=C,C++", "--kinds-C++=f", "--kinds-C=f", "--fields=+neS",
         "-x", "--_xformat=%N|%F|%n|%e"] + ROOTS,
        capture_output=True, text=True, check=True).stdout.splitlines()
    files, rows, forwards = {}, [], []
    for tag in tags:
        name, path, start, end = tag.rsplit("|", 3)
        if SKIP.search(path) or not end.isdigit():
            continue
        if path not in files:
            with open(path, encoding="utf-8", errors="replace") as f:
                files[path] = blank(f.read()).split("\n")
        text = "\n".join(files[path][int(start) - 1:int(end)])
        at = re.search(r"\b" + re.escape(name) + r"\s*\(", text)
        if not at:
            continue
        close = match(text, at.end() - 1, "(", ")")
        if close < 0:
            continue
        sig = text[at.start():close]
        brace = text.find("{", close)
        if brace < 0 or ";" in text[close:brace] or ":" in text[close:brace].replace("::", ""):
            continue
        body = text[brace + 1: match(text, brace, "{", "}") - 1]
        stmts = statements(body)
        rets = [CONST.match(s[6:]) for s in stmts if s.startswith("return ")]
        consts = [m.group(1) for m in rets if m]
        calls = [re.match(r"^return\s+(" + IDENT + r")\s*\(", s) for s in stmts]
        if len(stmts) == 1 and calls[0]:
            forwards.append((name, calls[0].group(1), "%s:%s" % (path, start)))
        if not consts:
            continue
        status = [v for v in consts if any_const or STATUS.match(v.split("::")[-1])]
        if not status:
            continue
        only = all((s.startswith("return ") and CONST.match(s[6:])) or re.match(r"^\(void\)", s)
                   for s in stmts)
        names = params(sig)
        used = [p for p in names
                if re.search(r"(?<!\(void\))\b" + p + r"\b", re.sub(r"\(void\)\s*" + IDENT, "", body))]
        sets = all((s.startswith("return ") and CONST.match(s[6:])) or re.match(r"^\(void\)", s)
                   or (re.match(r"^[\w.\->\[\]]+\s*=[^=]", s) and CONST.match(s.split("=", 1)[1]))
                   or re.match(r"^\w*[Ll]og\w*\(", s)
                   for s in stmts)
        if only:
            kind = "constant"
        elif sets:
            kind = "answers"
        elif names and not used:
            kind = "ignores"
        else:
            continue
        rows.append((kind, name, "%s:%s" % (path, start), ",".join(sorted(set(status)))))
    stubs = {r[1]: r[3] for r in rows}
    grew = True
    while grew:
        grew = False
        for name, callee, where in forwards:
            if callee in stubs and name not in stubs:
                stubs[name] = stubs[callee]
                rows.append(("forwards", name, where, "%s via %s" % (stubs[callee], callee)))
                grew = True
    for r in sorted(rows, key=lambda r: (r[0], r[2])):
        print("\t".join(r))


if __name__ == "__main__":
    main()
