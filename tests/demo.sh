#!/bin/sh
# The demo of `make demo`: lays out a demo drive under BUILD/demo, installs
# routepik there with its own installer, and opens a sample file through
# fm-open, as a file manager's Open would. Builds nothing itself.
# Usage: sh tests/demo.sh BUILD_DIR
set -eu

BUILD=$(cd "${1:?usage: sh tests/demo.sh BUILD_DIR}" && pwd)
for program in routepik dosshell fm-open; do
  if [ ! -x "$BUILD/$program" ]; then
    echo "demo: $BUILD/$program is missing; build first (make demo does)." >&2
    exit 1
  fi
done

DEMO="$BUILD/demo"
DRIVE="$DEMO/drive"
rm -rf "$DEMO"
mkdir -p "$DRIVE/XTGOLD" "$DRIVE/DOCS"

# Drive C: is the demo drive; D: is the whole host, for programs given by
# their path.
ROUTEPIK_DRIVES="C=$DRIVE;D=/"
ROUTEPIK_FMDIR='C:\XTGOLD'
export ROUTEPIK_DRIVES ROUTEPIK_FMDIR
unset COMSPEC

# The file-manager directory: the installer accepts it once it holds xtg.exe.
printf 'A stand-in for the file manager.\r\n' > "$DRIVE/XTGOLD/xtg.exe"

# The installer itself, keys on standard input: any key, the start text
# C:\XTGOLD as it stands, C:\OPENER, and Y.
if ! (cd "$DRIVE" &&
      printf 'x\rC:\\OPENER\ry' | "$BUILD/routepik" /CONFIG > "$DEMO/install.txt"); then
  echo "demo: the installer failed:" >&2
  cat "$DEMO/install.txt" >&2
  exit 1
fi

# What the installer's closing text asks for: EXT.BAT copied under the name
# of each extension that goes through routepik. CSV is not taught yet.
cp "$DRIVE/OPENER/EXT.BAT" "$DRIVE/XTGOLD/TXT.BAT"
cp "$DRIVE/OPENER/EXT.BAT" "$DRIVE/XTGOLD/CSV.BAT"

# The programs for text files, one per line: program, the placement code
# (16 options after the file name, 17 before, 18 no options), options.
viewer=less
command -v less > /dev/null 2>&1 || viewer="more"
printf '%s\022\r\n%s\021-N\r\n%s\021VARIABLE\r\nmore\022\r\n' \
  "$viewer" "$viewer" "$viewer" > "$DRIVE/OPENER/TXT.DAT"

cat > "$DRIVE/DOCS/readme.txt" <<'EOF'
This is readme.txt on the demo drive, C:\DOCS\README.TXT.

You opened it the way a file manager opens a file: fm-open ran the
batch file TXT.BAT from the file-manager directory C:\XTGOLD, with
this file's DOS path as %1. TXT.BAT is a copy of the hook script
EXT.BAT that routepik's installer wrote into C:\OPENER. It started
C:\OPENER\ROUTEPIK.EXE, which showed you the list of programs for
text files (C:\OPENER\TXT.DAT) and wrote C:\XTGOLD\NEXT.BAT for the
one you picked. When routepik had ended, TXT.BAT called NEXT.BAT,
and NEXT.BAT started the program you are looking at now.

Press q to leave less.
EOF
cat > "$DRIVE/DOCS/notes.txt" <<'EOF'
notes.txt: a second text file. Open it with build/demo/open.
1. Try B for line numbers.
2. Try C and type -S (or +G) as the options.
EOF
cat > "$DRIVE/DOCS/planets.csv" <<'EOF'
planet,moons
Mercury,0
Venus,0
Earth,1
Mars,2
EOF

# Opens a file of the demo drive through fm-open, with the demo's settings.
cat > "$DEMO/open" <<EOF
#!/bin/sh
# Opens a file of the demo drive as the file manager's Open would.
ROUTEPIK_DRIVES='$ROUTEPIK_DRIVES' ROUTEPIK_FMDIR='$ROUTEPIK_FMDIR' \\
  exec '$BUILD/fm-open' "\$@"
EOF
chmod +x "$DEMO/open"

# Paths as the user can type them from where make was run.
case $DEMO in
  "$PWD"/*) shown=${DEMO#"$PWD"/} ;;
  *) shown=$DEMO ;;
esac

cat <<EOF

routepik demo
=============
The demo drive C: is $shown/drive:
  C:\\XTGOLD  the file-manager directory; TXT.BAT and CSV.BAT are copies of
             the hook script EXT.BAT
  C:\\OPENER  routepik, installed there by its own installer (routepik /CONFIG),
             and TXT.DAT, the programs it knows for text files
  C:\\DOCS    readme.txt and notes.txt (known), planets.csv (not known yet)

Now readme.txt is opened as a file manager's Open would. Pick a program
with its letter:
  A  $viewer    B  $viewer -N (line numbers)    C  $viewer, options typed each time
  D  more
Press q to leave less.

Then open the other files the same way:
  $shown/open $shown/drive/DOCS/notes.txt
  $shown/open $shown/drive/DOCS/planets.csv
routepik does not know .csv files yet: press Y, type a program (less) and
Enter, Enter again for no options, then Enter twice to end the list.
planets.csv then opens at once with the program you taught, and so does
every .csv file after it.

EOF

if [ ! -t 0 ] || [ ! -t 1 ]; then
  echo "No terminal here; in a terminal, open readme.txt with:"
  echo "  $shown/open $shown/drive/DOCS/readme.txt"
  exit 0
fi
printf 'Press Enter to open readme.txt... '
read -r _
exec "$DEMO/open" "$DRIVE/DOCS/readme.txt"
