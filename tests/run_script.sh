#!/bin/sh
# Plays one script headless in a fresh save folder: run_script.sh CAFE SCRIPT SAVE_DIR
set -e
rm -rf "$3"
mkdir -p "$3"
# Scripted plays skip the first start's terms (terms.accepted); a script that
# plays them carries the line "# play-setting: terms.accepted=false".
extra=$(sed -n 's/^# play-setting: \([A-Za-z0-9_.]*=[^ ]*\)$/--set \1/p' "$2")
# shellcheck disable=SC2086
exec "$1" --headless --save-dir "$3" --set time.worker=false --set terms.accepted=true $extra --script "$2"
