#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# mengenschau --version and --help answer and end without a window system: they run with no
# display at all, where opening a window fails (which the last checks make sure of).
# Usage: check_program_options.sh PROGRAM VERSION
set -euo pipefail
program=$1 version=$2
failures=0
fail() {
  echo "FAILED: $*"
  failures=$((failures + 1))
}
ulimit -c 0
without_display() {
  env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb "$program" "$@"
}

out=$(without_display --version 2>&1) || fail "--version ended with status $?"
[ "$out" = "mengenschau $version" ] || fail "--version printed \"$out\""

for option in --help -h; do
  out=$(without_display "$option" 2>&1) || fail "$option ended with status $?"
  case $out in
    "Aufruf: mengenschau [OPTION]"*--version*) ;;
    *) fail "$option printed \"$out\"" ;;
  esac
done

# Options for Qt before ours change nothing.
out=$(without_display -style fusion --version 2>&1) || fail "-style fusion --version ended with status $?"
[ "$out" = "mengenschau $version" ] || fail "-style fusion --version printed \"$out\""

# The help fits a terminal of 80 columns.
long=$(without_display --help | LC_ALL=C.UTF-8 perl -CS -ne 'chomp; print "$_\n" if length > 80')
[ -z "$long" ] || fail "--help has lines longer than 80 columns: $long"

# An option that is neither the program's nor Qt's is refused, as in other Unix programs.
status=0
runtime=$(mktemp -d)
out=$(env QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR="$runtime" "$program" -style fusion --bogus 2>&1) ||
  status=$?
rmdir "$runtime"
[ "$status" -eq 2 ] || fail "--bogus ended with status $status"
[ "$out" = "mengenschau: unbekannte Option „--bogus“
Alle Optionen zeigt: mengenschau --help" ] || fail "--bogus printed \"$out\""

# Without a display the window cannot open: a German message and status 1, not Qt's abort.
# Each case: the environment's changes, then the arguments.
expected="mengenschau: keine grafische Anzeige (DISPLAY ist nicht gesetzt), das Fenster kann sich nicht öffnen.
Bilder ohne Fenster berechnet mengenschau-render."
cases=(
  "QT_QPA_PLATFORM=xcb|"
  "-u QT_QPA_PLATFORM|"
  "QT_QPA_PLATFORM=xcb WAYLAND_DISPLAY=wayland-9|"
  "DISPLAY= QT_QPA_PLATFORM=xcb|-style fusion"
)
for case in "${cases[@]}"; do
  IFS='|' read -r changes arguments <<<"$case"
  status=0
  # shellcheck disable=SC2086 # the changes and arguments are words
  out=$(env -u DISPLAY -u WAYLAND_DISPLAY $changes "$program" $arguments 2>&1) || status=$?
  [ "$status" -eq 1 ] || fail "without a display ($changes $arguments) the program ended with status $status"
  [ "$out" = "$expected" ] || fail "without a display ($changes $arguments) it printed \"$out\""
done
# A platform named on the command line is Qt's to try: the program does not stand in its way.
status=0
out=$(env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb "$program" -platform xcb 2>&1) ||
  status=$?
[ "$status" -ne 0 ] && [ "$status" -ne 1 ] && [ "$out" != "$expected" ] ||
  fail "with -platform xcb and no display it ended with status $status: \"$out\""
[ "$failures" -eq 0 ]
