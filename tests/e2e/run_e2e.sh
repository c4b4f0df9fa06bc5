#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# End-to-end test of the real program: build/app/mengenschau under its own Xvfb server with a
# small window manager (openbox), driven with real X input by xdotool as a person would, in a
# German locale. Each picture the program writes is compared byte for byte with the picture of
# build/render_tool/mengenschau-render for the same view, and what the windows show on the screen is
# compared with those pictures too.
#
#   run_e2e.sh MENGENSCHAU RENDER_TOOL ARTIFACT_DIR
#
# ARTIFACT_DIR is emptied and then holds the scratch directory the program runs in, the
# expected pictures, the logs and the screenshots (main_window.png, large_window.png,
# preview_window.png).
#
# Needs (Debian 12): xvfb xauth xdotool openbox x11-utils xclip imagemagick, and the locale
# de_DE.UTF-8.
# A missing one fails the test; nothing is skipped.
#
# The window manager is there for the last step: the large picture window has no control, so a
# person closes it through the window manager, here with its close key alt+F4, which sends the
# window WM_DELETE_WINDOW (xdotool 3.20160805 cannot: its windowkill and windowclose destroy).
# Clicks go to places given relative to a window's client area (mousemove --window), since this
# xdotool's getwindowgeometry gives positions relative to the window manager's frame instead.
set -u -o pipefail
# The script's own numbers (awk, printf) in one locale whatever the caller's; the program gets
# its German one where it starts.
export LC_ALL=C.UTF-8

readonly SCREEN_SIZE=2400x1400x24

# Places in the main window's client area below its menu bar (main_window/src/main_window.cpp);
# the menu bar's height is measured at start-up and added to each.
readonly BERECHNEN=(68 100)     # cmd_berechnen 24, 80, 89 × 41
readonly FARBPALETTEN=(380 100) # Command1 336, 80, 89 × 41
readonly BEENDEN=(484 100)      # Command2 440, 80, 89 × 41
readonly UNDO=(720 540)         # cmd_undo 648, 528, 145 × 25
readonly TXT_IVON=(720 217)     # txt_ivon 648, 208, 145 × 19
readonly TXT_IBIS=(720 241)     # txt_ibis 648, 232, 145 × 19
readonly CBO_BREITE=(680 346)   # cboBreite 648, 336, 65 × 21
readonly CBO_HOEHE=(680 370)    # cboHöhe 648, 360, 65 × 21
readonly BACKGROUND=(560 20)    # no control there: a move over it erases the zoom frame
# Bild at 24, 128; its picture starts inside its 2-pixel sunken border
# (main_window/src/picture_box.cpp), and 501 × 501 pixels of a picture are visible.
readonly PICTURE_X=26 PICTURE_Y=130 PICTURE_VISIBLE=501
readonly REGION_BOXES=("720 169" "720 193" "720 217" "720 241") # txt_rvon … txt_ibis

# Places in the settings dialog (settings_dialog/src/settings_dialog.cpp): the palette
# frame at 16, 120; "Zebra" at 224, 112 in it; "OK" at 304, 456, 153 × 41.
readonly ZEBRA=(265 244)
readonly OK=(380 476)
# "Palette laden…" and "Palette speichern…" in the frame "Farbverlauf" at 16, 512: at 16, 88
# (121 × 25) and 144, 88 (137 × 25) in it.
readonly PALETTE_LADEN=(92 612)
readonly PALETTE_SPEICHERN=(228 612)
# "Schattierung" (cboSchattierung) at 304, 56 (121 × 25) in that frame.
readonly SCHATTIERUNG=(380 580)
readonly ZEBRA_PALETTE=6

# The zoom click: picture pixel (60, 30) of the 100 × 100 start-up picture, with the zoom
# factor that the list shows at start-up.
readonly CLICK_PX=60 CLICK_PY=30 ZOOM_FACTOR=5

# The wheel: one notch up (X button 4) over picture pixel (30, 70) of the start-up picture
# zooms in by √2 about its point (window_model/src/wheel_zoom.cpp).
readonly WHEEL_PX=30 WHEEL_PY=70 NOTCH_FACTOR=1.4142135623730951

# The Julia preview of picture pixel (400, 200) of the 800 × 800 start-up picture: 150 × 150
# pixels of the Julia start region with 64 iterations (main_window/src/julia_preview.cpp), inside
# the preview window's margin of 4 pixels.
readonly PREVIEW_PX=400 PREVIEW_PY=200 PREVIEW_SIZE=150 PREVIEW_MARGIN=4

# "Exportieren…": the sizes typed into its dialog, for the start view and for the deep view.
readonly EXPORT_SIZE=(90 70) DEEP_EXPORT_SIZE=(60 45)
readonly DEEP_REGION_MIN=-0.0000000000000000000000000000005
readonly DEEP_REGION_MAX=0.0000000000000000000000000000005
readonly DEEP_IMAG_MIN=0.999999999999999999999999999999625
readonly DEEP_IMAG_MAX=1.000000000000000000000000000000375

# Timeouts in seconds of the waits.
readonly T_WINDOW=30 T_RENDER=60 T_SHORT=10 T_EXIT=30

log() { printf 'e2e: %s\n' "$*"; }

STEP="preparation"
fail() {
  printf 'e2e: FAILED in step %s: %s\n' "$STEP" "$*" >&2
  if [ -n "${INSIDE:-}" ]; then
    import -silent -window root "$ARTIFACTS/failure_screen.png" 2>/dev/null &&
      printf 'e2e: the screen at the failure: %s\n' "$ARTIFACTS/failure_screen.png" >&2
  fi
  if [ -s "${ARTIFACTS:-/nonexistent}/program.log" ]; then
    printf 'e2e: the program printed:\n' >&2
    tail -n 20 "$ARTIFACTS/program.log" >&2
  fi
  exit 1
}

# wait_until SECONDS DESCRIPTION COMMAND...: polls COMMAND every 0.1 s until it succeeds.
wait_until() {
  local seconds=$1 what=$2
  shift 2
  local deadline=$((SECONDS + seconds))
  until "$@"; do
    if [ "$SECONDS" -ge "$deadline" ]; then
      fail "no $what within $seconds s"
    fi
    sleep 0.1
  done
}

# ---------------------------------------------------------------------------------------------
# Outside the X server: check the tools, render the expected pictures, start Xvfb.

if [ "${1:-}" != "--inside" ]; then
  if [ $# -ne 3 ]; then
    echo "usage: $0 MENGENSCHAU RENDER_TOOL ARTIFACT_DIR" >&2
    exit 2
  fi
  PROGRAM=$(realpath -e "$1") || fail "the program $1 does not exist"
  TOOL=$(realpath -e "$2") || fail "the render tool $2 does not exist"
  ARTIFACTS=$(realpath -m "$3")
  missing=()
  for command in xvfb-run Xvfb xauth xdotool openbox xprop xclip import convert cmp awk timeout; do
    command -v "$command" >/dev/null || missing+=("$command")
  done
  if [ ${#missing[@]} -gt 0 ]; then
    fail "missing commands: ${missing[*]} (Debian packages xvfb xauth xdotool openbox" \
      "x11-utils xclip imagemagick; scripts/install-deps --tests installs them)"
  fi
  [ -f /etc/xdg/openbox/rc.xml ] || fail "openbox's configuration /etc/xdg/openbox/rc.xml is missing"
  locale -a 2>/dev/null | grep -ix 'de_DE\.utf-\?8' >/dev/null ||
    fail "the locale de_DE.UTF-8 is not installed (scripts/install-deps --tests generates it)"

  rm -rf "$ARTIFACTS"
  mkdir -p "$ARTIFACTS/expected" "$ARTIFACTS/scratch" "$ARTIFACTS/home" || fail "cannot create $ARTIFACTS"

  # The region the zoom click must give, with the arithmetic of window_model/src/navigation.cpp
  # (PixelToPlane, then ZoomPreview) on the start-up region and size, in doubles as there. The
  # program writes each bound rounded to the decimals that place a pixel of the new view to a
  # thousandth of its width (window_model/src/coordinate_text.cpp), and renders what the boxes
  # then read; the same rounding gives the tool the very numbers the program renders.
  # zoom_region RMIN RMAX IMIN IMAX: the region of the zoom click into that 100 × 100 view.
  zoom_region() {
    awk -v px="$CLICK_PX" -v py="$CLICK_PY" -v z="$ZOOM_FACTOR" -v rmin="$1" -v rmax="$2" \
      -v imin="$3" -v imax="$4" 'BEGIN {
      width = 100; height = 100
      dx = (rmax - rmin) / width; dy = (imax - imin) / height
      x = rmin + px * dx; y = imin - py * dy + (imax - imin)
      hw = (rmax - rmin) / z / 2; hh = (imax - imin) / z / 2
      decimals = 3 - log(2 * hw / width) / log(10)
      d = int(decimals); if (d < decimals) d++
      fmt = "%." d "f"
      printf fmt "," fmt "," fmt "," fmt, x - hw, x + hw, y - hh, y + hh }'
  }
  region=$(zoom_region -2 1 -1.5 1.5)
  # A second click without a move zooms the zoomed view, as the boxes hold it.
  second_region=$(IFS=, && zoom_region $region)
  echo "$region" >"$ARTIFACTS/expected/zoom_region.txt"
  wheel_region=$(awk -v px="$WHEEL_PX" -v py="$WHEEL_PY" -v f="$NOTCH_FACTOR" 'BEGIN {
    rmin = -2; rmax = 1; imin = -1.5; imax = 1.5; width = 100; height = 100
    dx = (rmax - rmin) / width; dy = (imax - imin) / height
    x = rmin + px * dx; y = imin - py * dy + (imax - imin)
    # The boxes hold as many decimals as place a pixel of the new view to a thousandth.
    decimals = 3 - log((rmax - rmin) / f / width) / log(10)
    d = int(decimals); if (d < decimals) d++
    fmt = "%." d "f"
    printf fmt "," fmt "," fmt "," fmt, x - (x - rmin) / f, x + (rmax - x) / f,
      y - (y - imin) / f, y + (imax - y) / f }')
  preview_c=$(awk -v px="$PREVIEW_PX" -v py="$PREVIEW_PY" 'BEGIN {
    rmin = -2; rmax = 1; imin = -1.5; imax = 1.5; width = 800; height = 800
    dx = (rmax - rmin) / width; dy = (imax - imin) / height
    printf "%.17g,%.17g", rmin + px * dx, imin - py * dy + (imax - imin) }')
  render() {
    local name=$1
    shift
    "$TOOL" "$@" --output="$ARTIFACTS/expected/$name.bmp" >"$ARTIFACTS/expected/$name.log" 2>&1 ||
      fail "mengenschau-render $* failed: $(cat "$ARTIFACTS/expected/$name.log")"
  }
  render start
  render zoom --region="$region"
  render zoom2 --region="$second_region"
  render zebra --palette="$ZEBRA_PALETTE"
  render large --size=800x800 --palette="$ZEBRA_PALETTE"
  render smaller --size=200x200 --palette="$ZEBRA_PALETTE"
  # A palette of one's own, a ".map" file of 256 colours.
  awk 'BEGIN { for (k = 0; k < 256; k++) printf "%d %d %d\n", k, (k * 5) % 256, 255 - k }' \
    >"$ARTIFACTS/expected/own.map"
  render own --size=800x800 --palette-file="$ARTIFACTS/expected/own.map" --shading=distance
  render wheel --region="$wheel_region"
  render preview --set=julia --c="$preview_c" --region=-1.5,1.5,-1.5,1.5 \
    --size="${PREVIEW_SIZE}x$PREVIEW_SIZE" --iterations=64 --palette="$ZEBRA_PALETTE"
  # A location opened at start: a Julia set by its centre and width, "Spezial", palette 9.
  mkdir -p "$ARTIFACTS/scratch-location" || fail "cannot create $ARTIFACTS/scratch-location"
  printf '%s\n' 'version = 1' 'set = "julia"' 'formula = 5' 'size = "200x100"' \
    'iterations = 256' 'centre = ["0", "0"]' 'width = "3.2"' 'c = ["-0.8", "0.156"]' \
    'palette = 9' 'offset = 20' >"$ARTIFACTS/expected/julia.mengenschau"
  render julia --location="$ARTIFACTS/expected/julia.mengenschau"
  # The export of the 800 × 800 view in palette Zebra at a size of its own, 3 × 3.
  render export --size="${EXPORT_SIZE[0]}x${EXPORT_SIZE[1]}" --palette="$ZEBRA_PALETTE" \
    --supersample=3
  # A location past the deep threshold, 10⁻³⁰ wide about i in "Spezial", and its adaptive
  # 3 × 3 export, which differs from the full one.
  mkdir -p "$ARTIFACTS/scratch-deep" || fail "cannot create $ARTIFACTS/scratch-deep"
  printf '%s\n' 'version = 1' 'set = "mandelbrot"' 'formula = 5' 'size = "120x90"' \
    'iterations = 3000' \
    "region = [\"$DEEP_REGION_MIN\", \"$DEEP_REGION_MAX\", \"$DEEP_IMAG_MIN\", \"$DEEP_IMAG_MAX\"]" \
    'palette = 9' >"$ARTIFACTS/expected/deep.mengenschau"
  render deep --location="$ARTIFACTS/expected/deep.mengenschau"
  render deep_export --location="$ARTIFACTS/expected/deep.mengenschau" \
    --size="${DEEP_EXPORT_SIZE[0]}x${DEEP_EXPORT_SIZE[1]}" --supersample=3 --supersample-adaptive
  render deep_export_full --location="$ARTIFACTS/expected/deep.mengenschau" \
    --size="${DEEP_EXPORT_SIZE[0]}x${DEEP_EXPORT_SIZE[1]}" --supersample=3
  cmp -s "$ARTIFACTS/expected/deep_export.bmp" "$ARTIFACTS/expected/deep_export_full.bmp" &&
    fail "the adaptive deep export equals the full one, so it would not show that \"adaptiv\" was checked"

  # -a takes a free display number, so the test runs beside others with their own servers.
  exec xvfb-run -a -e "$ARTIFACTS/xvfb.log" -s "-screen 0 $SCREEN_SIZE" \
    bash "$0" --inside "$PROGRAM" "$TOOL" "$ARTIFACTS" "$region"
fi

# ---------------------------------------------------------------------------------------------
# Inside the X server.

PROGRAM=$2 TOOL=$3 ARTIFACTS=$4 REGION=$5
INSIDE=yes
EXPECTED=$ARTIFACTS/expected
SCRATCH=$ARTIFACTS/scratch
PICTURE=$SCRATCH/Fraktal1.bmp
started=$(date +%s.%N)

wm_pid="" program_pid=""
cleanup() {
  if [ -n "$program_pid" ] && kill -0 "$program_pid" 2>/dev/null; then
    kill "$program_pid" 2>/dev/null
  fi
  if [ -n "$wm_pid" ] && kill -0 "$wm_pid" 2>/dev/null; then
    kill "$wm_pid" 2>/dev/null
  fi
}
trap cleanup EXIT

export HOME=$ARTIFACTS/home
export XDG_RUNTIME_DIR=$ARTIFACTS/home/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR"

# --- the window manager ---------------------------------------------------------------------

STEP="0 (window manager)"
openbox --sm-disable --config-file /etc/xdg/openbox/rc.xml >"$ARTIFACTS/openbox.log" 2>&1 &
wm_pid=$!
wm_running() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep 'window id' >/dev/null; }
wait_until "$T_WINDOW" "running openbox" wm_running

# --- helpers for the windows ----------------------------------------------------------------

# Visible windows of the given caption, one id a line.
windows_named() { xdotool search --onlyvisible --name "$1" 2>/dev/null; }

activate() {
  timeout "$T_SHORT" xdotool windowactivate --sync "$1" >/dev/null 2>&1 ||
    fail "window $1 could not be activated"
}

# The height of the main window's menu bar, above the area of its controls; 0 until measured.
MENU_BAR=0
# below_menu WINDOW Y: Y of the controls' area as Y of the window's client area.
below_menu() { if [ "$1" = "${MAIN:-}" ]; then echo $(($2 + MENU_BAR)); else echo "$2"; fi; }

# click WINDOW X Y: a real click at X, Y of the window's client area (of the controls' area
# in the main window).
click() {
  point "$@"
  timeout "$T_SHORT" xdotool click 1 || fail "cannot click"
}

point() {
  timeout "$T_SHORT" xdotool mousemove --window "$1" "$2" "$(below_menu "$1" "$3")" ||
    fail "cannot move the pointer"
}

# read_box WINDOW X Y: the text of the text box at X, Y, through the clipboard.
read_box() {
  local window=$1 x=$2 y=$3 sentinel="e2e-nothing-copied" text=""
  printf '%s' "$sentinel" | xclip -selection clipboard -i >/dev/null 2>&1
  activate "$window"
  click "$window" "$x" "$y"
  timeout "$T_SHORT" xdotool key ctrl+a ctrl+c || fail "cannot press keys"
  local deadline=$((SECONDS + T_SHORT))
  while [ "$SECONDS" -lt "$deadline" ]; do
    text=$(timeout 2 xclip -o -selection clipboard 2>/dev/null) && [ "$text" != "$sentinel" ] && break
    text=""
    sleep 0.1
  done
  printf '%s' "$text"
}

# Which file Fraktal1.bmp is, or "none": its inode and the time it changed. The program writes
# each picture to a temporary file and renames it, so each writing gives it a new inode; but
# once a picture has replaced the one before, the file system may give the next picture the
# inode number the one before freed, so the inode alone could miss a writing.
picture_inode() { stat -c '%i %z' "$PICTURE" 2>/dev/null || echo none; }

# picture_written NAME OLD_INODE: waits until Fraktal1.bmp has been written anew (it is no longer
# the file OLD_INODE) and equals the tool's picture NAME; fails to return 0 after the timeout.
picture_written() {
  local name=$1 old=$2 deadline=$((SECONDS + T_RENDER))
  until [ "$(picture_inode)" != "$old" ] && cmp -s "$PICTURE" "$EXPECTED/$name.bmp"; do
    [ "$SECONDS" -ge "$deadline" ] && return 1
    sleep 0.1
  done
}

# picture_failure NAME OLD_INODE WHAT: fails, saying how Fraktal1.bmp differs.
picture_failure() {
  local name=$1 old=$2 what=$3
  if [ "$(picture_inode)" = "$old" ]; then
    fail "Fraktal1.bmp was not written within $T_RENDER s (expected the picture $what)"
  fi
  cp "$PICTURE" "$ARTIFACTS/actual_$name.bmp"
  fail "Fraktal1.bmp differs from mengenschau-render's picture $what:" \
    "$(describe_difference "$ARTIFACTS/actual_$name.bmp" "$EXPECTED/$name.bmp");" \
    "kept as $ARTIFACTS/actual_$name.bmp"
}

# wait_for_picture NAME OLD_INODE WHAT: Fraktal1.bmp newly written and equal to the tool's.
wait_for_picture() {
  picture_written "$1" "$2" || picture_failure "$@"
}

bmp_size() { od -An -t d4 -j 18 -N 8 "$1" 2>/dev/null | awk '{ printf "%s × %s", $1, $2 }'; }

describe_difference() {
  local actual=$1 expected=$2
  printf '%s bytes, %s pixels, against %s bytes, %s pixels; %s' \
    "$(stat -c %s "$actual")" "$(bmp_size "$actual")" \
    "$(stat -c %s "$expected")" "$(bmp_size "$expected")" \
    "$(cmp "$actual" "$expected" 2>&1 | head -n 1)"
}

# The pixels of the top-left WIDTH × HEIGHT of an expected picture, as raw RGB, made once.
expected_pixels() {
  local name=$1 width=$2 height=$3 file="$EXPECTED/$1-${2}x$3.rgb"
  [ -f "$file" ] || convert "$EXPECTED/$name.bmp" -crop "${width}x${height}+0+0" +repage \
    -depth 8 "rgb:$file" || fail "cannot read $EXPECTED/$name.bmp"
  printf '%s' "$file"
}

# shows WINDOW X Y WIDTH HEIGHT EXPECTED_NAME: the window shows at X, Y the top-left
# WIDTH × HEIGHT pixels of the expected picture, exactly.
shows() {
  local expected
  expected=$(expected_pixels "$6" "$4" "$5")
  import -silent -window "$1" -crop "${4}x${5}+${2}+$(below_menu "$1" "$3")" +repage -depth 8 \
    "rgb:$ARTIFACTS/shown.rgb" 2>/dev/null && cmp -s "$ARTIFACTS/shown.rgb" "$expected"
}

# wait_until_shown NAME VISIBLE: the main window's picture box shows the picture. It is shown
# when the program has finished with the render's end, so it is the sign that the next input
# meets a program that is ready for it.
wait_until_shown() {
  local name=$1 size=$2
  point "$MAIN" "${BACKGROUND[@]}"
  wait_until "$T_RENDER" "picture $name on the screen in the main window's picture box" \
    shows "$MAIN" "$PICTURE_X" "$PICTURE_Y" "$size" "$size" "$name"
}

# choose_in_list WINDOW X Y KEY: opens the drop-down list at X, Y, types KEY (the first
# character of the entry wanted) in its open list and takes the entry with Return.
program_windows() { xdotool search --onlyvisible --pid "$program_pid" 2>/dev/null | wc -l; }
choose_in_list() {
  local window=$1 x=$2 y=$3 key=$4 before
  # An empty search is no count (see answer_file_dialog): the window itself is one.
  counted() {
    before=$(program_windows)
    [ "$before" -gt 0 ]
  }
  wait_until "$T_SHORT" "the program's windows before the drop-down list" counted
  activate "$window"
  click "$window" "$x" "$y"
  list_open() { [ "$(program_windows)" -gt "$before" ]; }
  wait_until "$T_SHORT" "open drop-down list after a click at $x, $y" list_open
  timeout "$T_SHORT" xdotool type "$key" || fail "cannot type"
  timeout "$T_SHORT" xdotool key Return || fail "cannot press Return"
  # An empty search is no proof (see answer_file_dialog): the other windows must be found.
  list_closed() {
    local now
    now=$(program_windows)
    [ "$now" -gt 0 ] && [ "$now" -le "$before" ]
  }
  wait_until "$T_SHORT" "closed drop-down list after Return" list_closed
}

program_running() {
  local state
  state=$(awk '{ print $3 }' "/proc/$program_pid/stat" 2>/dev/null) && [ "$state" != Z ]
}

# --- the program ----------------------------------------------------------------------------

STEP="0 (start-up)"
log "starting $PROGRAM in $SCRATCH on display $DISPLAY"
(
  cd "$SCRATCH" || exit 1
  exec env -u LC_ALL -u LC_NUMERIC -u LC_CTYPE -u LANGUAGE -u QT_SCALE_FACTOR \
    -u QT_SCREEN_SCALE_FACTORS -u QT_FONT_DPI LANG=de_DE.UTF-8 QT_QPA_PLATFORM=xcb "$PROGRAM"
) >"$ARTIFACTS/program.log" 2>&1 &
program_pid=$!

main_window_up() { [ "$(windows_named '^Mengenschau$' | wc -l)" -ge 1 ]; }
wait_until "$T_WINDOW" "main window \"Mengenschau\"" main_window_up
MAIN=$(windows_named '^Mengenschau$')
[ "$(wc -l <<<"$MAIN")" -eq 1 ] || fail "more than one window \"Mengenschau\" at start: $MAIN"
read -r main_width main_height < <(xdotool getwindowgeometry --shell "$MAIN" |
  awk -F= '/^WIDTH/ { w = $2 } /^HEIGHT/ { h = $2 } END { print w, h }')
# 818 × 700 below the menu bar.
MENU_BAR=$((main_height - 700))
[ "$main_width" = 818 ] && [ "$MENU_BAR" -ge 10 ] && [ "$MENU_BAR" -le 60 ] ||
  fail "the main window measures $main_width × $main_height, not 818 × 700 below a menu bar"
[ -e "$PICTURE" ] && fail "Fraktal1.bmp exists before any render"

# The program must see the German locale: the region boxes show a decimal comma.
text=$(read_box "$MAIN" "${TXT_IVON[@]}")
[ "$text" = "-1,5" ] || fail "txt_ivon reads \"$text\", not \"-1,5\": the program does not see" \
  "a German locale (LANG=de_DE.UTF-8, generated by scripts/install-deps --tests)"
text=$(read_box "$MAIN" "${TXT_IBIS[@]}")
[ "$text" = "1,5" ] || fail "txt_ibis reads \"$text\", not \"1,5\""
log "step 0: main window $MAIN (818 × 700 below a menu bar of $MENU_BAR), German locale (region boxes -1,5 and 1,5)"

# --- 1: "Berechnen" ---------------------------------------------------------------------------

STEP="1 (Berechnen)"
activate "$MAIN"
click "$MAIN" "${BERECHNEN[@]}"
wait_for_picture start none "of the start-up view"
wait_until_shown start 100
log "step 1: Berechnen wrote Fraktal1.bmp equal to mengenschau-render's start-up picture"

# --- 2: zoom click, "vorheriger Ausschnitt", "Berechnen" -------------------------------------

STEP="2 (zoom click)"
activate "$MAIN"
# The move shows the zoom preview, which the click takes.
point "$MAIN" $((PICTURE_X + CLICK_PX)) $((PICTURE_Y + CLICK_PY))
inode=$(picture_inode)
timeout "$T_SHORT" xdotool click 1 || fail "cannot click"
if ! picture_written zoom "$inode"; then
  boxes=()
  for place in "${REGION_BOXES[@]}"; do
    # shellcheck disable=SC2086
    boxes+=("$(read_box "$MAIN" $place)")
  done
  picture_failure zoom "$inode" "of the region $REGION (the region boxes read ${boxes[*]})"
fi
wait_until_shown zoom 100
log "step 2: the zoom click at pixel ($CLICK_PX, $CLICK_PY) rendered the region $REGION"

STEP="2 (vorheriger Ausschnitt)"
inode=$(picture_inode)
activate "$MAIN"
click "$MAIN" "${UNDO[@]}"
wait_for_picture start "$inode" "of the start-up view"
wait_until_shown start 100
STEP="2 (Berechnen after vorheriger Ausschnitt)"
inode=$(picture_inode)
click "$MAIN" "${BERECHNEN[@]}"
wait_for_picture start "$inode" "of the start-up view"
wait_until_shown start 100
log "step 2: vorheriger Ausschnitt and Berechnen gave back the start-up picture"

# --- 2b: the wheel, "Zurück" (Alt+←) and "Vor" (Alt+→) ---------------------------------------

STEP="2b (wheel)"
activate "$MAIN"
point "$MAIN" $((PICTURE_X + WHEEL_PX)) $((PICTURE_Y + WHEEL_PY))
inode=$(picture_inode)
timeout "$T_SHORT" xdotool click 4 || fail "cannot turn the wheel"
wait_for_picture wheel "$inode" "zoomed by the wheel about pixel ($WHEEL_PX, $WHEEL_PY)"
wait_until_shown wheel 100
STEP="2b (Alt+Left)"
inode=$(picture_inode)
activate "$MAIN"
timeout "$T_SHORT" xdotool key alt+Left || fail "cannot press keys"
wait_for_picture start "$inode" "of the start-up view, back from the wheel's"
wait_until_shown start 100
STEP="2b (Alt+Right)"
inode=$(picture_inode)
timeout "$T_SHORT" xdotool key alt+Right || fail "cannot press keys"
wait_for_picture wheel "$inode" "of the wheel's view, forward again"
wait_until_shown wheel 100
STEP="2b (Alt+Left again)"
inode=$(picture_inode)
timeout "$T_SHORT" xdotool key alt+Left || fail "cannot press keys"
wait_for_picture start "$inode" "of the start-up view"
wait_until_shown start 100
log "step 2b: the wheel zoomed about the pointer, Alt+Left and Alt+Right walked the views"

# --- 2c: clicks without a move zoom the view shown, after Alt+Left too -------------------------

STEP="2c (zoom click)"
activate "$MAIN"
point "$MAIN" $((PICTURE_X + CLICK_PX)) $((PICTURE_Y + CLICK_PY))
inode=$(picture_inode)
timeout "$T_SHORT" xdotool click 1 || fail "cannot click"
wait_for_picture zoom "$inode" "of the region $REGION"
STEP="2c (the same click again, without a move)"
inode=$(picture_inode)
timeout "$T_SHORT" xdotool click 1 || fail "cannot click"
wait_for_picture zoom2 "$inode" "zoomed again about pixel ($CLICK_PX, $CLICK_PY) of the zoomed view"
STEP="2c (Alt+Left, then the click without a move)"
inode=$(picture_inode)
timeout "$T_SHORT" xdotool key alt+Left || fail "cannot press keys"
wait_for_picture zoom "$inode" "of the region $REGION, back from the second zoom"
inode=$(picture_inode)
timeout "$T_SHORT" xdotool click 1 || fail "cannot click"
wait_for_picture zoom2 "$inode" "zoomed about pixel ($CLICK_PX, $CLICK_PY) of the view Alt+Left showed"
STEP="2c (back to the start-up view)"
# Each step back waits for its picture, so that the file the next one replaces is known.
inode=$(picture_inode)
timeout "$T_SHORT" xdotool key alt+Left || fail "cannot press keys"
wait_for_picture zoom "$inode" "of the region $REGION, one step back"
inode=$(picture_inode)
timeout "$T_SHORT" xdotool key alt+Left || fail "cannot press keys"
wait_for_picture start "$inode" "of the start-up view"
wait_until_shown start 100
log "step 2c: clicks without a move zoomed the view shown, after Alt+Left too"

# --- 3: the settings dialog, "Zebra", "OK" ----------------------------------------------------

STEP="3 (Farbpaletten)"
activate "$MAIN"
click "$MAIN" "${FARBPALETTEN[@]}"
dialog_up() { [ -n "$(windows_named '^Einstellungen$')" ]; }
wait_until "$T_WINDOW" "settings dialog \"Einstellungen\"" dialog_up
DIALOG=$(windows_named '^Einstellungen$' | head -n 1)
STEP="3 (Zebra, OK)"
activate "$DIALOG"
click "$DIALOG" "${ZEBRA[@]}"
inode=$(picture_inode)
click "$DIALOG" "${OK[@]}"
dialog_gone() { [ -z "$(windows_named '^Einstellungen$')" ]; }
wait_until "$T_SHORT" "closing of the settings dialog after OK" dialog_gone
wait_for_picture zebra "$inode" "with palette $ZEBRA_PALETTE (Zebra)"
wait_until_shown zebra 100
log "step 3: Zebra and OK recoloured the picture as mengenschau-render --palette=$ZEBRA_PALETTE"

# --- 4: 800 × 800 and the large picture window -----------------------------------------------

STEP="4 (800 × 800)"
choose_in_list "$MAIN" "${CBO_BREITE[@]}" 8
choose_in_list "$MAIN" "${CBO_HOEHE[@]}" 8
inode=$(picture_inode)
activate "$MAIN"
click "$MAIN" "${BERECHNEN[@]}"
wait_for_picture large "$inode" "at 800 × 800 with palette $ZEBRA_PALETTE"
large_window_up() { [ "$(windows_named '^Mengenschau$' | grep -cvx "$MAIN")" -ge 1 ]; }
wait_until "$T_WINDOW" "large picture window \"Mengenschau\"" large_window_up
LARGE=$(windows_named '^Mengenschau$' | grep -vx "$MAIN" | head -n 1)
read -r large_width large_height < <(xdotool getwindowgeometry --shell "$LARGE" |
  awk -F= '/^WIDTH/ { w = $2 } /^HEIGHT/ { h = $2 } END { print w, h }')
[ "${large_width}x$large_height" = 791x662 ] ||
  fail "the large picture window measures $large_width × $large_height, not 791 × 662"
activate "$LARGE"
# The 800 × 800 picture is larger than the window, whose scroll bars take its right and bottom
# edges; the picture fills the rest from its top-left corner.
wait_until "$T_RENDER" "picture in the large picture window" \
  shows "$LARGE" 0 0 700 600 large
import -silent -window "$LARGE" "$ARTIFACTS/large_window.png" || fail "no screenshot of the large window"
log "step 4: 800 × 800 rendered as the tool does and opened the large picture window $LARGE"

STEP="4 (the large window's scroll bar)"
# A click low in the trough of the bar at the right edge scrolls a page down; Home goes back.
click "$LARGE" $((large_width - 6)) $((large_height - 60))
scrolled_away() { ! shows "$LARGE" 0 0 700 600 large; }
wait_until "$T_SHORT" "scrolling by a click into the large window's scroll bar" scrolled_away
timeout "$T_SHORT" xdotool key Home || fail "cannot press Home"
wait_until "$T_SHORT" "the picture's top-left corner again after Home" \
  shows "$LARGE" 0 0 700 600 large
log "step 4: the large window's scroll bar scrolls over the picture"

STEP="4 (a smaller render with the large window open)"
# The large window then shows the smaller picture, without coming to the front.
# From 800 the first entry with a 2 is 200.
choose_in_list "$MAIN" "${CBO_BREITE[@]}" 2
choose_in_list "$MAIN" "${CBO_HOEHE[@]}" 2
inode=$(picture_inode)
activate "$MAIN"
click "$MAIN" "${BERECHNEN[@]}"
wait_for_picture smaller "$inode" "at 200 × 200 with palette $ZEBRA_PALETTE"
wait_until "$T_RENDER" "the 200 × 200 picture in the large picture window" \
  shows "$LARGE" 0 0 200 200 smaller
[ "$(xdotool getactivewindow)" = "$MAIN" ] || fail "the smaller render brought the large window to the front"
choose_in_list "$MAIN" "${CBO_BREITE[@]}" 8
choose_in_list "$MAIN" "${CBO_HOEHE[@]}" 8
inode=$(picture_inode)
activate "$MAIN"
click "$MAIN" "${BERECHNEN[@]}"
wait_for_picture large "$inode" "at 800 × 800 with palette $ZEBRA_PALETTE again"
log "step 4: a 200 × 200 render replaced the picture in the open large window, then 800 × 800 again"

# --- 6: a screenshot of the main window ------------------------------------------------------

STEP="6 (screenshot)"
activate "$MAIN"
wait_until_shown large "$PICTURE_VISIBLE"
import -silent -window "$MAIN" "$ARTIFACTS/main_window.png" || fail "no screenshot of the main window"
log "step 6: the main window shows the picture; screenshot $ARTIFACTS/main_window.png"

# --- 7: the Julia preview -------------------------------------------------------------------

STEP="7 (Julia-Vorschau)"
activate "$MAIN"
# Its menu entry by the mnemonics: Alt+A opens "Ansicht", J takes "Julia-Vorschau".
timeout "$T_SHORT" xdotool key alt+a || fail "cannot press keys"
sleep 0.3
timeout "$T_SHORT" xdotool key j || fail "cannot press keys"
preview_up() { [ -n "$(windows_named '^Julia-Vorschau$')" ]; }
wait_until "$T_WINDOW" "preview window \"Julia-Vorschau\"" preview_up
PREVIEW=$(windows_named '^Julia-Vorschau$' | head -n 1)
activate "$MAIN"
point "$MAIN" $((PICTURE_X + PREVIEW_PX + 1)) $((PICTURE_Y + PREVIEW_PY))
point "$MAIN" $((PICTURE_X + PREVIEW_PX)) $((PICTURE_Y + PREVIEW_PY))
wait_until "$T_RENDER" "the Julia set of pixel ($PREVIEW_PX, $PREVIEW_PY) in the preview window" \
  shows "$PREVIEW" "$PREVIEW_MARGIN" "$PREVIEW_MARGIN" "$PREVIEW_SIZE" "$PREVIEW_SIZE" preview
import -silent -window "$PREVIEW" "$ARTIFACTS/preview_window.png" ||
  fail "no screenshot of the preview window"
log "step 7: the preview showed the Julia set of the point under the pointer as the tool renders it"

# --- 7b: "Ort speichern…" and "Bild speichern unter…" through Qt's own file dialogs --------

# save_through_dialog KEYS CAPTION PATH: the keys open the file dialog of that caption, the
# path is typed into its name box (which has the focus) and Return saves.
save_through_dialog() {
  local keys=$1 caption=$2 path=$3
  activate "$MAIN"
  timeout "$T_SHORT" xdotool key "$keys" || fail "cannot press $keys"
  dialog_named() { [ -n "$(windows_named "^$caption\$")" ]; }
  wait_until "$T_WINDOW" "file dialog \"$caption\"" dialog_named
  activate "$(windows_named "^$caption\$" | head -n 1)"
  timeout "$T_SHORT" xdotool key ctrl+a || fail "cannot press keys"
  timeout "$T_SHORT" xdotool type --delay 5 "$path" || fail "cannot type the file name"
  timeout "$T_SHORT" xdotool key Return || fail "cannot press Return"
  saved() { [ -s "$path" ] && [ -z "$(windows_named "^$caption\$")" ]; }
  wait_until "$T_WINDOW" "$path written and the dialog closed" saved
}

STEP="7b (Ort speichern)"
save_through_dialog ctrl+s "Ort speichern" "$ARTIFACTS/saved.mengenschau"
"$TOOL" --location="$ARTIFACTS/saved.mengenschau" --output="$ARTIFACTS/from_location.bmp" \
  >"$ARTIFACTS/from_location.log" 2>&1 ||
  fail "mengenschau-render --location failed: $(cat "$ARTIFACTS/from_location.log")"
cmp -s "$ARTIFACTS/from_location.bmp" "$PICTURE" ||
  fail "the saved location renders another picture than the window's $PICTURE"
STEP="7b (Bild speichern unter)"
save_through_dialog ctrl+shift+s "Bild speichern unter" "$ARTIFACTS/saved.png"
convert "$ARTIFACTS/saved.png" -depth 8 "rgb:$ARTIFACTS/saved_png.rgb" &&
  convert "$PICTURE" -depth 8 "rgb:$ARTIFACTS/picture.rgb" ||
  fail "cannot read $ARTIFACTS/saved.png"
cmp -s "$ARTIFACTS/saved_png.rgb" "$ARTIFACTS/picture.rgb" ||
  fail "the saved PNG's pixels differ from $PICTURE"
log "step 7b: a location and a PNG saved through the file dialogs; the location renders the window's picture, the PNG holds its pixels"

# --- 7c: "Exportieren…" ----------------------------------------------------------------------

# export_through_dialog WIDTH HEIGHT SUPERSAMPLING ADAPTIVE PATH: opens "Exportieren…" by the
# mnemonics of the menu (Alt+D, E), fills in its dialog by the mnemonics of its labels and the
# keys a person uses (the list takes the typed digit, Tab goes on to "adaptiv", Space checks it;
# the name's extension chooses the format), starts the export with Return, waits for it to end
# and closes the message that tells where it went.
export_through_dialog() {
  local width=$1 height=$2 s=$3 adaptive=$4 path=$5 others
  others=$(windows_named '^Mengenschau$')
  activate "$MAIN"
  timeout "$T_SHORT" xdotool key alt+d || fail "cannot press keys"
  sleep 0.3
  timeout "$T_SHORT" xdotool key e || fail "cannot press keys"
  export_dialog_up() { [ -n "$(windows_named '^Exportieren$')" ]; }
  wait_until "$T_WINDOW" "export dialog \"Exportieren\"" export_dialog_up
  activate "$(windows_named '^Exportieren$' | head -n 1)"
  type_into() {
    timeout "$T_SHORT" xdotool key "$1" ctrl+a || fail "cannot press keys"
    timeout "$T_SHORT" xdotool type --delay 5 "$2" || fail "cannot type"
  }
  type_into alt+b "$width"
  type_into alt+h "$height"
  timeout "$T_SHORT" xdotool key alt+k "$s" || fail "cannot press keys"
  if [ "$adaptive" = adaptiv ]; then
    timeout "$T_SHORT" xdotool key Tab space || fail "cannot press keys"
  fi
  type_into alt+d "$path"
  timeout "$T_SHORT" xdotool key Return || fail "cannot press Return"
  message_up() { windows_named '^Mengenschau$' | grep -vxF "$others" >/dev/null; }
  wait_until "$T_RENDER" "message of the finished export" message_up
  [ -z "$(windows_named '^Exportieren$')" ] || fail "the export's windows stay open after its end"
  [ -s "$path" ] || fail "the message came, but $path was not written"
  activate "$(windows_named '^Mengenschau$' | grep -vxF "$others" | head -n 1)"
  timeout "$T_SHORT" xdotool key Return || fail "cannot press Return"
  message_gone() { ! message_up; }
  wait_until "$T_SHORT" "closing of the message after Return" message_gone
}

STEP="7c (Exportieren)"
export_through_dialog "${EXPORT_SIZE[@]}" 3 "" "$ARTIFACTS/export.png"
convert "$ARTIFACTS/export.png" -depth 8 "rgb:$ARTIFACTS/export_png.rgb" &&
  convert "$EXPECTED/export.bmp" -depth 8 "rgb:$ARTIFACTS/export_expected.rgb" ||
  fail "cannot read $ARTIFACTS/export.png"
cmp -s "$ARTIFACTS/export_png.rgb" "$ARTIFACTS/export_expected.rgb" ||
  fail "the exported PNG's pixels differ from mengenschau-render --supersample=3's"
log "step 7c: Exportieren wrote a PNG of ${EXPORT_SIZE[0]} × ${EXPORT_SIZE[1]} pixels, 3 × 3, as mengenschau-render --supersample=3 does"

# --- 7d: "Zoomfilm…": the first view to the wheel's, rendered as the tool renders the movie ----

STEP="7d (Zoomfilm)"
activate "$MAIN"
# Its menu entry by the mnemonics: Alt+D opens "Datei", F takes "Zoomfilm…".
timeout "$T_SHORT" xdotool key alt+d || fail "cannot press keys"
sleep 0.3
timeout "$T_SHORT" xdotool key f || fail "cannot press keys"
movie_dialog_up() { [ -n "$(windows_named '^Zoomfilm$')" ]; }
wait_until "$T_WINDOW" "movie dialog \"Zoomfilm\"" movie_dialog_up
activate "$(windows_named '^Zoomfilm$' | head -n 1)"
# The dialog starts with the first view of the session, which is the current one; "Aus dem
# Verlauf" adds the latest view of the history, the wheel's. Each box by its label's mnemonic.
MOVIE=$ARTIFACTS/film
movie_keys() { timeout "$T_SHORT" xdotool key "$@" || fail "cannot press $*"; }
movie_type() { timeout "$T_SHORT" xdotool type --delay 5 "$1" || fail "cannot type $1"; }
movie_keys alt+v
movie_keys alt+b ctrl+a && movie_type 4
movie_keys alt+r ctrl+a && movie_type 40
movie_keys alt+h ctrl+a && movie_type 30
movie_keys alt+d ctrl+a && movie_type "$MOVIE"
movie_keys Return
movie_done() {
  [ -s "$MOVIE/bild-00003.png" ] && [ -n "$(windows_named '^Fortschritt des Zoomfilms$')" ]
}
wait_until "$T_RENDER" "the four frames in $MOVIE and the movie's progress" movie_done
"$TOOL" --quiet --movie="$MOVIE/film.toml" --output="$EXPECTED/bild-%05d.png" \
  >"$ARTIFACTS/movie.log" 2>&1 || fail "mengenschau-render --movie failed: $(cat "$ARTIFACTS/movie.log")"
for frame in 0 1 2 3; do
  cmp -s "$MOVIE/bild-0000$frame.png" "$EXPECTED/bild-0000$frame.png" ||
    fail "frame $frame of the window's movie differs from the tool's"
done
# The last frame is the wheel's view at the movie's size (its PNG text, the frame's own
# location, differs from the keyframe's file, so the pixels are compared).
"$TOOL" --quiet --location="$MOVIE/schluesselbild-2.mengenschau" --size=40x30 \
  --output="$EXPECTED/wheel-40x30.bmp" >>"$ARTIFACTS/movie.log" 2>&1 &&
  convert "$MOVIE/bild-00003.png" -depth 8 "rgb:$ARTIFACTS/last_frame.rgb" &&
  convert "$EXPECTED/wheel-40x30.bmp" -depth 8 "rgb:$ARTIFACTS/wheel-40x30.rgb" ||
  fail "cannot render or read the wheel's view at 40 × 30"
cmp -s "$ARTIFACTS/last_frame.rgb" "$ARTIFACTS/wheel-40x30.rgb" ||
  fail "the last frame is not the wheel's view"
activate "$(windows_named '^Fortschritt des Zoomfilms$' | head -n 1)"
# "Schließen" has the focus once the movie is done.
movie_progress_gone() { [ -z "$(windows_named '^Fortschritt des Zoomfilms$')" ]; }
movie_closes() { movie_progress_gone || { xdotool key Return >/dev/null 2>&1; sleep 0.3; movie_progress_gone; }; }
wait_until "$T_SHORT" "closing of the movie's progress" movie_closes
log "step 7d: Zoomfilm rendered 4 frames from the first view to the wheel's, each as mengenschau-render --movie renders it"

# --- 7e: "Palette laden…", "Palette speichern…" and "Schattierung" in the settings dialog ------

# answer_file_dialog CAPTION PATH: the path is typed into the name box of the open file dialog
# of that caption (which has the focus), and Return takes it.
answer_file_dialog() {
  local caption=$1 path=$2 windows
  dialog_named() { [ -n "$(windows_named "^$caption\$")" ]; }
  wait_until "$T_WINDOW" "file dialog \"$caption\"" dialog_named
  # The program's windows with the dialog, before typing opens its name box's completion list
  # (an empty search is no count: see below).
  counted() {
    windows=$(program_windows)
    [ "$windows" -gt 1 ]
  }
  wait_until "$T_SHORT" "the program's windows with the file dialog \"$caption\"" counted
  activate "$(windows_named "^$caption\$" | head -n 1)"
  timeout "$T_SHORT" xdotool key ctrl+a || fail "cannot press keys"
  timeout "$T_SHORT" xdotool type --delay 5 "$path" || fail "cannot type the file name"
  timeout "$T_SHORT" xdotool key Return || fail "cannot press Return"
  # Closed with every window it opened: a completion list left on the screen a moment longer
  # would take the next click meant for the window beneath it. A search of xdotool's that meets
  # a window as it goes finds nothing at all, which is no proof of a closed dialog: the
  # program's other windows must be found, twice in a row.
  dialog_closed() {
    local now
    [ -z "$(windows_named "^$caption\$")" ] || return 1
    now=$(program_windows)
    [ "$now" -gt 0 ] && [ "$now" -lt "$windows" ]
  }
  closed_twice() { dialog_closed && sleep 0.2 && dialog_closed; }
  wait_until "$T_WINDOW" "closing of the file dialog \"$caption\" and its lists" closed_twice
}

STEP="7e (Palette laden)"
activate "$MAIN"
click "$MAIN" "${FARBPALETTEN[@]}"
wait_until "$T_WINDOW" "settings dialog \"Einstellungen\"" dialog_up
DIALOG=$(windows_named '^Einstellungen$' | head -n 1)
activate "$DIALOG"
click "$DIALOG" "${PALETTE_LADEN[@]}"
answer_file_dialog "Palette laden" "$EXPECTED/own.map"
STEP="7e (Palette speichern)"
activate "$DIALOG"
click "$DIALOG" "${PALETTE_SPEICHERN[@]}"
answer_file_dialog "Palette speichern" "$ARTIFACTS/saved.toml"
palette_saved() { [ -s "$ARTIFACTS/saved.toml" ]; }
wait_until "$T_WINDOW" "$ARTIFACTS/saved.toml written by \"Palette speichern\"" palette_saved
STEP="7e (Schattierung: Abstand)"
choose_in_list "$DIALOG" "${SCHATTIERUNG[@]}" a
STEP="7e (OK)"
activate "$DIALOG"
inode=$(picture_inode)
click "$DIALOG" "${OK[@]}"
wait_until "$T_SHORT" "closing of the settings dialog after OK" dialog_gone
wait_for_picture own "$inode" "with the palette of own.map, shaded by the distance"
"$TOOL" --size=800x800 --palette-file="$ARTIFACTS/saved.toml" --shading=distance \
  --output="$ARTIFACTS/from_saved_palette.bmp" >"$ARTIFACTS/from_saved_palette.log" 2>&1 ||
  fail "mengenschau-render --palette-file failed: $(cat "$ARTIFACTS/from_saved_palette.log")"
cmp -s "$ARTIFACTS/from_saved_palette.bmp" "$PICTURE" ||
  fail "the saved palette colours another picture than the window's $PICTURE"
log "step 7e: a palette loaded through the file dialog and the distance shading coloured the picture as mengenschau-render --palette-file --shading=distance does, and the palette saved colours it the same"

# --- 5: closing the last window ends the program --------------------------------------------

STEP="5 (Beenden)"
activate "$MAIN"
click "$MAIN" "${BEENDEN[@]}"
main_gone() { ! windows_named '^Mengenschau$' | grep -x "$MAIN" >/dev/null; }
wait_until "$T_SHORT" "closing of the main window after Beenden" main_gone
program_running || fail "the program ended with the main window while the large picture window was open"
windows_named '^Mengenschau$' | grep -x "$LARGE" >/dev/null || fail "Beenden closed the large picture window too"
STEP="5 (closing the large picture window)"
activate "$LARGE"
# The window manager's close key: it asks the window to close (WM_DELETE_WINDOW).
timeout "$T_SHORT" xdotool key alt+F4 || fail "cannot press alt+F4"
program_ended() { ! program_running; }
wait_until "$T_EXIT" "end of the program after its last window was closed" program_ended
wait "$program_pid"
status=$?
program_pid=""
[ "$status" -eq 0 ] || fail "the program ended with status $status, not 0"
log "step 5: Beenden closed the main window, closing the large picture window ended the program with status 0"

# --- 7: mengenschau FILE opens a location at start -------------------------------------------

STEP="7 (mengenschau FILE)"
PICTURE=$ARTIFACTS/scratch-location/Fraktal1.bmp
(
  cd "$ARTIFACTS/scratch-location" || exit 1
  exec env -u LC_ALL -u LC_NUMERIC -u LC_CTYPE -u LANGUAGE -u QT_SCALE_FACTOR \
    -u QT_SCREEN_SCALE_FACTORS -u QT_FONT_DPI LANG=de_DE.UTF-8 QT_QPA_PLATFORM=xcb "$PROGRAM" \
    "$EXPECTED/julia.mengenschau"
) >"$ARTIFACTS/program-location.log" 2>&1 &
program_pid=$!
wait_until "$T_WINDOW" "main window \"Mengenschau\" with a location" main_window_up
MAIN=$(windows_named '^Mengenschau$')
wait_for_picture julia none "of the location opened at start"
text=$(read_box "$MAIN" "${TXT_IVON[@]}")
[ "$text" = "-0,8" ] || fail "txt_ivon reads \"$text\", not \"-0,8\" after opening the location"
activate "$MAIN"
click "$MAIN" "${BEENDEN[@]}"
wait_until "$T_EXIT" "end of the program after Beenden" program_ended
wait "$program_pid"
status=$?
program_pid=""
[ "$status" -eq 0 ] || fail "the program ended with status $status, not 0"
log "step 7: mengenschau FILE rendered the location as mengenschau-render --location does"

# --- 8: a deep "Spezial" view opened at start, exported adaptive at 3 × 3 --------------------

STEP="8 (deep location)"
PICTURE=$ARTIFACTS/scratch-deep/Fraktal1.bmp
(
  cd "$ARTIFACTS/scratch-deep" || exit 1
  exec env -u LC_ALL -u LC_NUMERIC -u LC_CTYPE -u LANGUAGE -u QT_SCALE_FACTOR \
    -u QT_SCREEN_SCALE_FACTORS -u QT_FONT_DPI LANG=de_DE.UTF-8 QT_QPA_PLATFORM=xcb "$PROGRAM" \
    "$EXPECTED/deep.mengenschau"
) >"$ARTIFACTS/program-deep.log" 2>&1 &
program_pid=$!
wait_until "$T_WINDOW" "main window \"Mengenschau\" with a deep location" main_window_up
MAIN=$(windows_named '^Mengenschau$')
wait_for_picture deep none "of the deep location opened at start"
STEP="8 (Exportieren of the deep view)"
export_through_dialog "${DEEP_EXPORT_SIZE[@]}" 3 adaptiv "$ARTIFACTS/deep_export.bmp"
cmp -s "$ARTIFACTS/deep_export.bmp" "$EXPECTED/deep_export.bmp" ||
  fail "the deep export differs from mengenschau-render --supersample=3" \
    "--supersample-adaptive's: $(describe_difference "$ARTIFACTS/deep_export.bmp" "$EXPECTED/deep_export.bmp")"
activate "$MAIN"
click "$MAIN" "${BEENDEN[@]}"
wait_until "$T_EXIT" "end of the program after Beenden" program_ended
wait "$program_pid"
status=$?
program_pid=""
[ "$status" -eq 0 ] || fail "the program ended with status $status, not 0"
log "step 8: the deep location exported adaptive at 3 × 3 as a BMP equal byte for byte to mengenschau-render's"

elapsed=$(awk -v a="$started" -v b="$(date +%s.%N)" 'BEGIN { printf "%.1f", b - a }')
log "all steps passed in $elapsed s"
