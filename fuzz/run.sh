#!/bin/sh
# Runs every fuzzer of a LUMORA_FUZZ build for SECONDS each, PARALLEL at a
# time, on a working copy of its saved corpus. Logs, new inputs and crash
# reproducers go to WORK/<target>/.
#   fuzz/run.sh BUILD_DIR [SECONDS] [PARALLEL] [WORK] [TARGET...]
set -eu
build=$1
seconds=${2:-300}
parallel=${3:-4}
work=${4:-/tmp/lumora-fuzz}
shift $(( $# < 4 ? $# : 4 ))
here=$(cd "$(dirname "$0")" && pwd)
targets=${*:-$(ls "$build/fuzz" | sed -n 's/^fuzz_//p')}
for t in $targets; do
  mkdir -p "$work/$t/corpus" "$work/$t/crashes"
  cp -n "$here/corpus/$t/"* "$work/$t/corpus/" 2>/dev/null || true
done
printf '%s\n' $targets | xargs -P "$parallel" -I{} sh -c \
  "'$build/fuzz/fuzz_{}' -max_total_time=$seconds -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
     -artifact_prefix='$work/{}/crashes/' '$work/{}/corpus' > '$work/{}/log' 2>&1; \
   echo \"{}: exit \$?\"; grep -E '^(Done|stat::number_of_executed_units)' '$work/{}/log' | tail -2"
