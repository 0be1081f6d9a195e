#!/bin/sh
# Plays one script headless in a fresh save folder, its screenshots named
# without a folder going to a fresh shot folder of its own:
#   run_script.sh CAFE SCRIPT SAVE_DIR SHOT_DIR
set -e
rm -rf "$3" "$4"
mkdir -p "$3" "$4"
# Scripted plays skip the first start's terms (terms.accepted); a script that
# plays them carries the line "# play-setting: terms.accepted=false".
# Plays run in the shipped season; one that expects none carries
# "# play-setting: season.code=none".
extra=$(sed -n 's/^# play-setting: \([A-Za-z0-9_.]*=[^ ]*\)$/--set \1/p' "$2")
# shellcheck disable=SC2086
exec "$1" --headless --save-dir "$3" --set time.worker=false --set terms.accepted=true \
  --set "shot.dir=$4" $extra \
  --script "$2"
