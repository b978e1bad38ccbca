#!/usr/bin/env python3
"""The shell blocks of the README, as a reader copies them.

Usage: readme_blocks.py README OUTDIR

Checks that every code block stands flush left and outside list items, as
a fenced block (```sh for shell), so that what a reader copies from it, in
the source tree or from the installed README, runs as written; that every
here-document of a shell block ends at a line of its own word; and that no
line holds what an interactive bash would change when pasted (a tab, a
history expansion). Each
shell block is written to OUTDIR as NN.sh, and OUTDIR/index lists them one
a line, tab-separated: NN, its kind, its line in the README, its section
(##) and its subsection (###, empty before the section's first).

Kinds: "source" blocks are commands run in the source tree (make, apt),
tested by the install and package tests; "reference" blocks list commands
one by one, each with its own comment (the demo's, routepik-assoc's
overview); every other block is a "recipe", run whole as it stands.
Errors go to standard error; the exit code is 1 when there is one.
"""

import os
import re
import sys

# Sections whose blocks are lists of separate commands, not steps to run
# whole.
REFERENCE_SECTIONS = ("The demo", "Changing what opens a file")
SOURCE_COMMAND = re.compile(r"^(make( |$)|sudo apt |apt )")
HEREDOC = re.compile(r"<<(-?)\s*(['\"]?)([A-Za-z_][A-Za-z0-9_]*)\2")


def Blocks(lines, errors):
  """Yields (line number, info string, body lines, section, subsection)
  per block."""
  section = ""
  subsection = ""
  in_list = False
  previous_blank = True
  i = 0
  while i < len(lines):
    line = lines[i]
    fence = re.match(r"^(\s*)```(\S*)\s*$", line)
    if fence:
      indent, info = fence.groups()
      start = i + 1
      if indent:
        errors.append(f"line {start}: a code block indented by "
                      f"{len(indent)}: it belongs to a list item, and "
                      "pasted it keeps the blanks")
      body = []
      i += 1
      while i < len(lines) and not re.match(r"^\s*```\s*$", lines[i]):
        body.append(lines[i][len(indent):] if lines[i].startswith(indent)
                    else lines[i])
        i += 1
      if i == len(lines):
        errors.append(f"line {start}: a code block that never ends")
      yield start, info, body, section, subsection
      in_list = False
      previous_blank = False
      i += 1
      continue
    heading = re.match(r"^#{2,3} (.*)$", line)
    if heading:
      if line.startswith("## "):
        section = heading.group(1).strip()
        subsection = ""
      else:
        subsection = heading.group(1).strip()
      in_list = False
    elif re.match(r"^\s*([-*+]|\d+\.) ", line):
      in_list = True
    elif line.startswith("    ") and previous_blank and not in_list:
      errors.append(f"line {i + 1}: an indented code block: fence it "
                    "flush left")
    elif line and not line.startswith(" ") and previous_blank:
      in_list = False
    previous_blank = not line.strip()
    i += 1


def Kind(body, section):
  commands = [l for l in body if l.strip() and not l.lstrip().startswith("#")]
  if commands and all(SOURCE_COMMAND.match(l) for l in commands):
    return "source"
  if section in REFERENCE_SECTIONS:
    return "reference"
  return "recipe"


def CheckPasting(start, body, errors):
  """What an interactive bash does to pasted lines besides running them: a
  tab completes, and "!" before a word expands from the history."""
  for i, line in enumerate(body):
    if "\t" in line:
      errors.append(f"line {start + 1 + i}: a tab, which completes when "
                    "pasted into bash")
    if re.search(r"!(?=[^\s=(])", line):
      errors.append(f"line {start + 1 + i}: a \"!\" before a word, which "
                    "bash expands from its history when pasted")


def CheckHeredocs(start, body, errors):
  i = 0
  while i < len(body):
    for dash, _, word in HEREDOC.findall(body[i]):
      ends = [j for j in range(i + 1, len(body))
              if (body[j].lstrip("\t") if dash else body[j]) == word]
      if not ends:
        errors.append(f"line {start + 1 + i}: the here-document {word} "
                      "has no line of its own that ends it")
    i += 1


def main():
  if len(sys.argv) != 3:
    sys.exit(__doc__.strip().splitlines()[2])
  readme, out = sys.argv[1], sys.argv[2]
  with open(readme, encoding="utf-8") as f:
    lines = f.read().split("\n")
  errors = []
  os.makedirs(out, exist_ok=True)
  index = []
  for start, info, body, section, subsection in Blocks(lines, errors):
    if info in ("sh", "bash", "shell", "console"):
      if info != "sh":
        errors.append(f"line {start}: a shell block is ```sh, not ```{info}")
      CheckHeredocs(start, body, errors)
      CheckPasting(start, body, errors)
      number = f"{len(index) + 1:02d}"
      with open(os.path.join(out, number + ".sh"), "w",
                encoding="utf-8") as f:
        f.write("\n".join(body) + "\n")
      index.append(f"{number}\t{Kind(body, section)}\t{start}\t{section}"
                   f"\t{subsection}")
  with open(os.path.join(out, "index"), "w", encoding="utf-8") as f:
    f.write("".join(entry + "\n" for entry in index))
  for error in errors:
    print(f"{readme}: {error}", file=sys.stderr)
  sys.exit(1 if errors else 0)


if __name__ == "__main__":
  main()
