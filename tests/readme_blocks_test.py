#!/usr/bin/env python3
"""The README's block check on small READMEs: each case, the errors it
must name (none for a block a user can paste)."""

import os
import subprocess
import sys
import tempfile

CHECK = os.path.join(os.path.dirname(os.path.abspath(__file__)),
                     "readme_blocks.py")

FENCE = "```"
CASES = [
    ("flush left, here-document ended",
     f"## Steps\n\n{FENCE}sh\ncat > f <<'EOF'\nx\nEOF\n{FENCE}\n", []),
    ("inside a list item",
     f"## Steps\n\n- **mc**: the rule:\n\n  {FENCE}sh\n  cat > f <<'EOF'\n"
     f"  x\n  EOF\n  {FENCE}\n", ["indented by 2"]),
    ("here-document never ended",
     f"## Steps\n\n{FENCE}sh\ncat > f <<'EOF'\nx\n  EOF\n{FENCE}\n",
     ["here-document EOF"]),
    ("indented code block",
     "## Requirements\n\nThe packages\n\n    cmake g++\n", ["indented code"]),
    ("a list item's paragraph is not code",
     "## Notes\n\n- one\n\n    more of the same item\n", []),
    ("tab and history expansion",
     f"## Steps\n\n{FENCE}sh\necho done!now\n\tls\n{FENCE}\n",
     ['"!"', "a tab"]),
    ("a block never closed",
     f"## Steps\n\n{FENCE}sh\nls\n", ["never ends"]),
    ("shell under another name",
     f"## Steps\n\n{FENCE}bash\nls\n{FENCE}\n", ["is ```sh"]),
]

INDEX_CASES = [
    # markdown, the index's kind column per block
    (f"## Quick start\n\n{FENCE}sh\nmake install\n{FENCE}\n\n{FENCE}sh\n"
     f"routepik-assoc init --fm mc\n{FENCE}\n\n## The demo\n\n{FENCE}sh\n"
     f"build/demo/open x\n{FENCE}\n",
     ["source", "recipe", "reference"]),
]


def Run(text):
  with tempfile.TemporaryDirectory() as work:
    readme = os.path.join(work, "README.md")
    with open(readme, "w", encoding="utf-8") as f:
      f.write(text)
    out = os.path.join(work, "blocks")
    result = subprocess.run([sys.executable, CHECK, readme, out],
                            capture_output=True, text=True, check=False)
    index = []
    if os.path.exists(os.path.join(out, "index")):
      with open(os.path.join(out, "index"), encoding="utf-8") as f:
        index = [line.split("\t") for line in f.read().splitlines()]
    return result.returncode, result.stderr, index


def main():
  failures = 0
  for name, text, wanted in CASES:
    code, errors, _ = Run(text)
    if code != (1 if wanted else 0) or any(w not in errors for w in wanted):
      print(f"FAIL: {name}: exit {code}, errors: {errors!r}", file=sys.stderr)
      failures += 1
  for text, kinds in INDEX_CASES:
    _, _, index = Run(text)
    if [entry[1] for entry in index] != kinds:
      print(f"FAIL: kinds {[e[1] for e in index]}, not {kinds}",
            file=sys.stderr)
      failures += 1
  if failures:
    sys.exit(1)
  print("all checks passed")


if __name__ == "__main__":
  main()
