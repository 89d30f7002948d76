#!/usr/bin/env python3
"""readme-text.py <README.md> <template> <version> <Qt source version>: the zip's README.txt on
standard output, with Windows line ends: the template with @VERSION@ and @QT_SOURCE@ filled and
@README@ replaced by README.md as plain text (headings underlined, no pictures, links as their
text, tables as indented pairs, code indented)."""

import re
import sys


def inline(text):
    # A link to a page of the source names the page; a web address stays.
    text = re.sub(r"\[([^\]]*)\]\((https?://[^)]*)\)", r"\1 (\2)", text)
    text = re.sub(r"\[([^\]]*)\]\(([^)#]*)(#[^)]*)?\)",
                  lambda m: m.group(1) if m.group(1) == m.group(2) or not m.group(2)
                  else m.group(1), text)
    text = re.sub(r"\*\*([^*]+)\*\*", r"\1", text)
    text = re.sub(r"(?<![\w*])\*([^*\s][^*]*)\*(?![\w*])", r"\1", text)
    text = text.replace("`", "")
    return text


def cells(line):
    return [inline(cell.strip()) for cell in line.strip().strip("|").split("|")]


def plain(markdown):
    out = []
    code = False
    table = False
    for line in markdown.splitlines():
        if line.startswith("```"):
            code = not code
            continue
        if code:
            out.append("    " + line)
            continue
        if line.startswith("!["):
            continue
        heading = re.match(r"(#+) (.*)", line)
        if heading:
            title = inline(heading.group(2))
            if out and out[-1]:
                out.append("")
            out.append(title)
            out.append(("=" if len(heading.group(1)) == 1 else "-") * len(title))
            continue
        if line.startswith("|"):
            if re.match(r"^\|[-| ]+\|$", line):
                continue
            # The header row names the columns; the text says what they are.
            if not table:
                table = True
                continue
            row = cells(line)
            out.append("  " + row[0])
            for more in row[1:]:
                out.append("      " + more)
            continue
        table = False
        out.append(inline(line))
    # No run of blank lines where a picture was.
    text = "\n".join(out)
    text = re.sub(r"\n{3,}", "\n\n", text)
    return text.strip("\n")


def main():
    readme, template, version, qt_source = sys.argv[1:5]
    with open(readme, encoding="utf-8") as f:
        body = plain(f.read())
    with open(template, encoding="utf-8") as f:
        text = f.read()
    text = text.replace("@VERSION@", version).replace("@QT_SOURCE@", qt_source)
    text = text.replace("@README@", body)
    # With its byte-order mark, so that every Notepad reads it as UTF-8.
    text = "\ufeff" + text.replace("\r\n", "\n")
    sys.stdout.buffer.write(text.replace("\n", "\r\n").encode("utf-8"))


if __name__ == "__main__":
    main()
