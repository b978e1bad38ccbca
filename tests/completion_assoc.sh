#!/bin/bash
# routepik-assoc's completion for bash: an interactive bash in tmux with
# bash-completion and the completion loaded turns `routepik-assoc sh` and
# a Tab into `routepik-assoc show`; then a table of command lines, each
# completed by the completion function in a bash with bash-completion and
# in one without it: the commands, the options of each command, the file
# managers of --fm, the kinds of an install directory (given by --dir, or
# found by routepik-assoc itself from ROUTEPIK_INSTDIR), and files and
# directories where a word names one.
# Skipped (77) where bash-completion is missing (make deps installs it).
# Usage: bash tests/completion_assoc.sh BUILD_DIR
source "$(dirname "$0")/tmux_lib.sh" "$1"
COMPLETION=$(cd "$(dirname "$0")/.." && pwd)/completion/routepik-assoc
LOADER=/usr/share/bash-completion/bash_completion
[ -r "$LOADER" ] || { echo "skipped: bash-completion is missing (make deps installs it)"; exit 77; }
ASSOC="$BUILD/routepik-assoc"
[ -x "$ASSOC" ] || { echo "no $ASSOC" >&2; exit 1; }

# The programs on PATH as a user has them: routepik-assoc of this build.
mkdir -p "$WORK/bin" "$WORK/inst" "$WORK/env-inst" "$WORK/docs/notes" "$WORK/home"
ln -s "$ASSOC" "$WORK/bin/routepik-assoc"
printf 'less\022\r\n' >"$WORK/inst/TXT.DAT"
printf 'less\022\r\nvim\022\r\n' >"$WORK/inst/MOD.DAT"
printf 'vim\020-R\r\n' >"$WORK/inst/C.DAT"
printf 'mpv\022\r\n' >"$WORK/env-inst/OGG.DAT"
echo notes >"$WORK/docs/readme.txt"
echo rows >"$WORK/docs/table.tsv"

# --- Interactive: sh and a Tab give show. --------------------------------
cat >"$WORK/bashrc" <<RC
PS1='$ '
source '$LOADER'
source '$COMPLETION'
RC
open_pane 10 80 "$WORK/docs" env -i HOME="$WORK/home" TERM=screen-256color \
  PATH="$WORK/bin:/usr/bin:/bin" LANG=C.UTF-8 bash --rcfile "$WORK/bashrc" -i
wait_for_text '$' || fail "bash shows no prompt: $(screen_text | sed '/^ *$/d')"
# The word is complete: a blank follows it, before the next word typed.
send_keys 'routepik-assoc sh' Tab
send_keys 'TXT'
wait_for_text 'routepik-assoc show TXT' ||
  fail "routepik-assoc sh, Tab and TXT gave: $(screen_text | sed '/^ *$/d' | tail -1)"
send_keys C-u 'exit' Enter

# --- The table. -----------------------------------------------------------
# complete_line WITH LINE: what the completion offers for LINE (the cursor
# at its end), sorted, one a line; WITH is "loader" for a bash with
# bash-completion loaded, "alone" for one without it.
complete_line() {
  local with=$1 line=$2
  (
    cd "$WORK/docs" || exit 1
    env -i HOME="$WORK/home" PATH="$WORK/bin:/usr/bin:/bin" LANG=C.UTF-8 \
      ROUTEPIK_INSTDIR="${INSTDIR:-}" XDG_CONFIG_HOME="$WORK/no-settings" \
      WITH="$with" COMPLETION="$COMPLETION" LOADER="$LOADER" LINE="$line" \
      bash --norc --noprofile -c '
        [ "$WITH" = alone ] || source "$LOADER"
        source "$COMPLETION"
        read -ra COMP_WORDS <<<"$LINE"
        [[ $LINE != *" " ]] || COMP_WORDS+=("")
        COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
        COMP_LINE=$LINE
        COMP_POINT=${#LINE}
        _routepik_assoc routepik-assoc "${COMP_WORDS[COMP_CWORD]}" \
          "${COMP_WORDS[COMP_CWORD - 1]}"
        printf "%s\n" "${COMPREPLY[@]}" | LC_ALL=C sort' 2>&1
  )
}

inst="$WORK/inst"
# with | line | what it completes to (blank-separated, in C order)
cases="
both|routepik-assoc |add check edit export import init list move remove reset show
both|routepik-assoc sh|show
both|routepik-assoc re|remove reset
both|routepik-assoc --|--dir --help --version
both|routepik-assoc list --|--long --tsv
both|routepik-assoc show TXT --|--tsv
both|routepik-assoc add TXT vim --|--after --at --batch-syntax --before --options
both|routepik-assoc remove TXT --a|--all
both|routepik-assoc edit TXT --|--batch-syntax
both|routepik-assoc import --b|--batch-syntax
both|routepik-assoc move TXT B --|--to
both|routepik-assoc reset TXT --|--yes
both|routepik-assoc init --|--dry-run --fm --fmdir --only --undo --verbose
both|routepik-assoc init --fm |lf mc nnn ranger vifm
both|routepik-assoc init --fm mc --fm r|ranger
both|routepik-assoc init --fm v|vifm
loader|routepik-assoc init --fm=n|nnn
both|routepik-assoc --dir $inst show |C MOD TXT
both|routepik-assoc --dir $inst show M|MOD
both|routepik-assoc --dir $inst edit t|TXT
both|routepik-assoc --dir=$inst reset |C MOD TXT
both|routepik-assoc --dir $inst check TXT |C MOD TXT
both|routepik-assoc --dir $inst add |C MOD TXT
both|routepik-assoc --dir $inst move |C MOD TXT
both|routepik-assoc --dir $inst remove |C MOD TXT
both|routepik-assoc --dir $inst show rea|readme.txt
both|routepik-assoc --dir $inst show no|notes
both|routepik-assoc --dir $inst add TXT routepik-as|routepik-assoc
both|routepik-assoc --dir $inst remove TXT |
both|routepik-assoc --dir $inst add TXT vim --at |
both|routepik-assoc --dir $inst move TXT B --to |
both|routepik-assoc import t|table.tsv
both|routepik-assoc --dir no|notes
env|routepik-assoc show |OGG
env|routepik-assoc list |OGG
"
while IFS='|' read -r with line want; do
  [ -n "$line" ] || continue
  INSTDIR=""
  case $with in
    both) runs="loader alone" ;;
    env) runs="loader alone" INSTDIR="$WORK/env-inst" ;;
    *) runs=$with ;;
  esac
  for run in $runs; do
    got=$(complete_line "$run" "$line" | tr '\n' ' ' | sed 's/ *$//')
    [ "$got" = "$want" ] || fail "'$line' ($run) completes to '$got', not '$want'"
  done
done <<<"$cases"
report
