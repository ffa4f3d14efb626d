#!/usr/bin/env bash
# Builds every test with AddressSanitizer and UndefinedBehaviorSanitizer in a
# build folder of its own (build-sanitize/, or TOLVANE_SANITIZE_BUILD_DIR) and
# runs them. Every program the tests start (the main program, the displays,
# the tools and stand-ins) is built the same way. Each sanitizer report goes
# to a log file in the build folder's sanitizer-logs/; the run fails when a
# test fails or when any report is left after the one suppression below.
# Memory leaks are not looked for: the libraries the programs use (fonts, the
# platform plugin) keep memory to the end on purpose.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh

build=${TOLVANE_SANITIZE_BUILD_DIR:-build-sanitize}
jobs=${TOLVANE_JOBS:-$(nproc)}
# Address errors are reported and the program goes on, so that a report of a
# library outside ours can be told from ours after the run (see below).
flags="-fsanitize=address,undefined -fsanitize-recover=address -fno-omit-frame-pointer"

# Neither the benchmarks nor the headers' own compile checks run: left out.
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTOLVANE_BENCHMARKS=OFF \
  -DTOLVANE_HEADER_CHECKS=OFF \
  -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags" \
  -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" \
  -DCMAKE_SHARED_LINKER_FLAGS="-fsanitize=address,undefined" \
  -DCMAKE_MODULE_LINKER_FLAGS="-fsanitize=address,undefined"
cmake --build "$build" --parallel "$jobs"

logs="$build/sanitizer-logs"
rm -rf "$logs"
mkdir -p "$logs"
export ASAN_OPTIONS="halt_on_error=0:detect_leaks=0:log_path=$PWD/$logs/asan"
export UBSAN_OPTIONS="print_stacktrace=1:log_path=$PWD/$logs/ubsan"

status=0
ctest --test-dir "$build" --output-on-failure --parallel "$jobs" || status=1

# The reports left after the suppression. Qt WebEngine's own libraries free
# some of Chromium's objects with a size other than the one they were made
# with (a new-delete-type-mismatch inside Chromium, not in our code): that one
# kind of report is dropped when the delete is called from those libraries.
# The sanitizer's own suppression files cannot name this kind of report, hence
# the filter here.
python3 - "$logs" <<'PY' || status=1
import pathlib, re, sys

webengine = re.compile(r"libQt6WebEngine\w*\.so")
left = []
for log in sorted(pathlib.Path(sys.argv[1]).glob("*")):
    text = log.read_text(errors="replace")
    # A report begins with "==PID==ERROR:" (address) or "...: runtime error:" (undefined behaviour).
    for report in re.split(r"(?m)^(?===\d+==ERROR:|\S.*: runtime error:)", text):
        if "ERROR:" not in report and "runtime error:" not in report:
            continue
        if "new-delete-type-mismatch" in report:
            # Frame #0 is the sanitizer's operator delete, #1 its caller.
            caller = re.search(r"(?m)^\s+#1 .*$", report)
            if caller and webengine.search(caller.group(0)):
                continue
        left.append(f"--- {log.name}\n{report.strip()}\n")
if left:
    print(f"sanitizer reports ({len(left)}):")
    print("\n".join(left))
    sys.exit(1)
print("no sanitizer reports")
PY
exit $status
