#!/bin/sh
# Plays one script headless in a fresh save folder: run_script.sh CAFE SCRIPT SAVE_DIR
set -e
rm -rf "$3"
mkdir -p "$3"
exec "$1" --headless --save-dir "$3" --set time.worker=false --script "$2"
