#!/usr/bin/env bash
# Sets up, builds, lays out the demo drive when there is none yet and starts
# TolvanePlus "RUN" on it, with the stand-ins of the web ordering service, of
# the manual's download server and of the host program's main window running
# beside it for as long as it runs.
#   TOLVANE_DEMO_DIR    the demo drive (default ~/tolvane-demo)
#   TOLVANE_BUILD_DIR   the build folder (default build)
#   TOLVANE_CUSTOM_MODE the customer display the main program starts, written
#                       into Setting.ini [FormSetting] CustomMode: 0 none,
#                       1 Patronview, 2 Twinview (default: as the file says)
#   TOLVANE_SCREEN_SIZE Patronview's layout, [FormSetting] ScreenSize:
#                       1 1920x1080, 2 1280x720 (default: as the file says)
#   TOLVANE_RUN_MODE    RUN (default) or DEBUG (with the statistics and the
#                       web ordering portal's buttons)
set -euo pipefail
cd "$(dirname "$0")/.."
source_dir=$(pwd)

bash scripts/setup.sh

build=${TOLVANE_BUILD_DIR:-build}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" --parallel
bin=$(cd "$build/bin" && pwd)

demo=${TOLVANE_DEMO_DIR:-$HOME/tolvane-demo}
if [ ! -e "$demo/RT4400V6/RT4400V6.INI" ]; then
  "$bin/tolvane-demo" "$demo"
fi
demo=$(cd "$demo" && pwd)
export TOLVANE_DRIVE_C="$demo"

program_dir="$demo/RT4400V6/Contents/TolvanePlus"

records="$demo/standins"
mkdir -p "$records"

pids=()
stop_standins() {
  for pid in "${pids[@]}"; do
    kill "$pid" 2>/dev/null || true
  done
}
trap stop_standins EXIT

# Waits up to five seconds for the stand-in started last to write a line
# beginning with MARKER into OUT; false when it ends or says nothing.
wait_ready() {
  local out=$1 marker=$2
  for _ in $(seq 50); do
    grep -q "^$marker" "$out" && return 0
    kill -0 "${pids[-1]}" 2>/dev/null || return 1
    sleep 0.1
  done
  return 1
}

# Each stand-in writes its address into the program's Setting.ini
# ([SiteSetting]) and records what it receives in the demo's standins folder.
start_standin() {
  local role=$1; shift
  "$bin/tolvane-webstandin" "$role" --record "$records/$role.log" \
    --setting-ini "$program_dir/Setting.ini" "$@" >"$records/$role.out" 2>&1 &
  pids+=($!)
  wait_ready "$records/$role.out" 'listening on' && return 0
  echo "the $role stand-in did not start:" >&2
  cat "$records/$role.out" >&2
  exit 1
}
start_standin service
start_standin download --manual "$source_dir/standins/webservice/tolvaneManual.mht"

# The host program's main window, which takes the receipt and envelope
# requests and records them in the demo's standins/hostwindow.log.
"$bin/tolvane-hostwindow" >"$records/hostwindow.out" 2>&1 &
pids+=($!)
if ! wait_ready "$records/hostwindow.out" ready; then
  # Without it the receipt and envelope buttons send nothing.
  echo "the host window stand-in did not start:" >&2
  cat "$records/hostwindow.out" >&2
fi

# Sets [SECTION] KEY=VALUE in the program's Setting.ini (Windows text: every
# other line is kept byte for byte, new lines end in CR LF).
set_setting() {
  local wanted=$1 key=$2 value=$3 file="$program_dir/Setting.ini"
  [ -e "$file" ] || : >"$file"
  LC_ALL=C awk -v wanted="$wanted" -v key="$key" -v value="$value" '
    { line = $0; sub(/\r$/, "", line) }
    line ~ /^[ \t]*\[/ {
      if (section && !done) { print key "=" value "\r"; done = 1 }
      section = (tolower(line) ~ ("^[ \t]*\\[[ \t]*" tolower(wanted) "[ \t]*\\]"))
      print; next
    }
    section && !done && tolower(line) ~ ("^[ \t]*" tolower(key) "[ \t]*=") {
      print key "=" value "\r"; done = 1; next
    }
    { print }
    END {
      if (!done) {
        if (!section) print "[" wanted "]\r"
        print key "=" value "\r"
      }
    }' "$file" >"$file.new"
  mv "$file.new" "$file"
}
for setting in CUSTOM_MODE:CustomMode:012 SCREEN_SIZE:ScreenSize:12; do
  IFS=: read -r variable key allowed <<<"$setting"
  variable=TOLVANE_$variable
  value=${!variable:-}
  [ -n "$value" ] || continue
  if [ ${#value} -ne 1 ] || [[ $allowed != *"$value"* ]]; then
    echo "$variable must be one of: $(echo "$allowed" | sed 's/./& /g')" >&2
    exit 2
  fi
  set_setting FormSetting "$key" "$value"
done

# The statement-exchange module of the demo drive is a stand-in on this PC:
# the portal names this PC as the exchange server unless the file names one.
grep -qi '^[[:space:]]*ExchangeServer[[:space:]]*=' "$program_dir/Setting.ini" 2>/dev/null \
  || set_setting SiteSetting ExchangeServer 127.0.0.1

mode=${TOLVANE_RUN_MODE:-RUN}
if [ "$mode" != RUN ] && [ "$mode" != DEBUG ]; then
  echo "TOLVANE_RUN_MODE must be RUN or DEBUG" >&2
  exit 2
fi

"$bin/TolvanePlus" "$mode"
