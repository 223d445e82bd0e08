#!/usr/bin/env bash
# Builds the libFuzzer targets of fuzz/ with clang into build-fuzz/ (or $KELVARO_FUZZ_BUILD_DIR)
# and runs each one for a short time ($KELVARO_FUZZ_SECONDS, 30 by default), as many at once as
# there are processors, from its seeds in fuzz/corpus/<target>/; the two Access targets share
# fuzz/corpus/access-files/ and also start from the samples of ../shared/fixtures/access. Seeds
# ending in .gz are unpacked first. A crash, a leak or any sanitizer report fails the run, and so
# does a hang in our own code.
# What a run finds stays in a temporary folder; to keep it as seeds, fuzz longer and merge:
#   build-fuzz/fuzz_gbk -merge=1 fuzz/corpus/fuzz_gbk <folder of new inputs>
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${KELVARO_FUZZ_BUILD_DIR:-$here/build-fuzz}
seconds=${KELVARO_FUZZ_SECONDS:-30}
samples=$here/../shared/fixtures/access

cmake -S "$here/fuzz" -B "$build" -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ >/dev/null
cmake --build "$build" -j "$(nproc)"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# The targets' own files go here too, and so leave with it whatever becomes of a target.
export TMPDIR=$work
mapfile -t targets < <(find "$build" -type f -name 'fuzz_*' -perm -u+x | sort)
[[ ${#targets[@]} -gt 0 ]] || { echo "no fuzz targets built"; exit 1; }
# Runs one target; writes what it found to $work/<name>.result and fails when it failed.
smoke() {
  local target=$1 name corpus seeds options timeout log status ignored counts ooms timeouts crashes runs
  name=$(basename "$target")
  corpus=$work/$name
  mkdir -p "$corpus"
  seeds=$here/fuzz/corpus/$name
  options=(-rss_limit_mb=2560)
  timeout=25
  case "$name" in
    fuzz_access_*)
      seeds=$here/fuzz/corpus/access-files
      options+=(-max_len=4194304)  # the Jet 4 sample is 3 MB
      if [[ -d "$samples" ]]; then
        zcat "$samples/jet4-test.mdb.gz" >"$corpus/jet4-test.mdb"
        zcat "$samples/jet3-test.mdb.gz" >"$corpus/jet3-test.mdb"
      fi
      ;;
  esac
  if [[ "$name" == fuzz_access_rows ]]; then
    # libmdb runs in this target's own process: its endless loops and runaway allocations on
    # damaged files, which the import's child limits contain in the program, are not ours to
    # fail on. Fork mode lets the run go on past them; a crash still ends it.
    options+=(-fork=1 -ignore_timeouts=1 -ignore_ooms=1)
    timeout=10
  fi
  if [[ -d "$seeds" ]]; then
    for seed in "$seeds"/*; do
      case "$(basename "$seed")" in
        README* | LICENSE*) ;;
        *.gz) zcat "$seed" >"$corpus/$(basename "$seed" .gz)" ;;
        *) cp "$seed" "$corpus/" ;;
      esac
    done
  fi
  log=$work/$name.log
  if [[ "$name" == fuzz_access_import && -f "$corpus/jet4-test.mdb" ]]; then
    # The sound samples must import: a confined child that fails on its own would leave the
    # fuzzing blind to everything past the header check.
    if ! KELVARO_FUZZ_MUST_IMPORT=1 "$target" "$corpus/jet4-test.mdb" "$corpus/jet3-test.mdb" >"$log" 2>&1; then
      { tail -n 30 "$log"; echo "fuzz smoke: $name cannot import the sound samples"; } >"$work/$name.result"
      return 1
    fi
  fi
  status=0
  "$target" "$corpus" -max_total_time="$seconds" -timeout="$timeout" -print_final_stats=1 \
    -artifact_prefix="$build/crashes/$name-" "${options[@]}" >"$log" 2>&1 || status=$?
  ignored=
  if [[ " ${options[*]} " == *" -fork=1 "* ]]; then
    # Fork mode leaves with the status of its last job, which may be one of the ignored
    # timeouts (70) or out-of-memory ends (71); what counts is that no job crashed.
    counts=$(sed -n 's|.*oom/timeout/crash: \([0-9]*\)/\([0-9]*\)/\([0-9]*\) .*|\1 \2 \3|p' "$log" | tail -n 1)
    read -r ooms timeouts crashes <<<"${counts:-? ? ?}"
    if [[ ($status -eq 70 || $status -eq 71) && "$crashes" == 0 ]]; then status=0; fi
    ignored=" (libmdb's own: $timeouts hangs and $ooms runaway allocations let pass)"
  fi
  if [[ $status -ne 0 ]]; then
    { tail -n 60 "$log"; echo "fuzz smoke: $name failed; the input that did it is in $build/crashes/"; } \
      >"$work/$name.result"
    return 1
  fi
  # Plain runs end with their statistics, fork mode with its last progress line.
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
  [[ -n "$runs" ]] || runs=$(sed -n 's/^#\([0-9]*\): cov:.*/\1/p' "$log" | tail -n 1)
  echo "fuzz smoke: $name, ${runs:-?} runs in ${seconds} s, no crash$ignored" >"$work/$name.result"
}

# As many targets at a time as there are processors; the reports in order after.
mkdir -p "$build/crashes"
for target in "${targets[@]}"; do
  while [[ $(jobs -rp | wc -l) -ge $(nproc) ]]; do wait -n || true; done
  smoke "$target" &
done
wait
failed=0
for target in "${targets[@]}"; do
  name=$(basename "$target")
  if [[ -f "$work/$name.result" ]]; then cat "$work/$name.result"; else echo "fuzz smoke: $name left no result"; fi
  grep -q "^fuzz smoke: $name, .* no crash" "$work/$name.result" 2>/dev/null || failed=1
done
exit $failed
