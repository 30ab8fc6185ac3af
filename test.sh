#!/usr/bin/env bash
# Sets up what is missing, builds everything and runs the whole test suite.
#   ./test.sh              the plain build in build/
#   ./test.sh --sanitize   the same suite built a second time, in build-sanitize/, with
#                          AddressSanitizer and UndefinedBehaviorSanitizer; any report fails it
#   ./test.sh --sanitize-clang
#                          the same again built by clang, in build-clang-sanitize/, which also
#                          checks doubles converted to integers they do not fit
#   ./test.sh --quick      everything but the slow reliability tests (kills, soaks, bad
#                          saves: the tests labelled "reliability"); goes with either of the above
set -euo pipefail
root=$(cd "$(dirname "$0")" && pwd)
mode=plain
quick=0
for argument in "$@"; do
  case "$argument" in
    --sanitize) mode=sanitize ;;
    --sanitize-clang) mode=sanitize-clang ;;
    --quick) quick=1 ;;
    *)
      echo "usage: $0 [--sanitize | --sanitize-clang] [--quick]" >&2
      exit 2
      ;;
  esac
done
if [[ $mode == sanitize-clang ]]; then
  CRAFTER_WITH_FUZZ=1 "$root/scripts/setup"
else
  "$root/scripts/setup"
fi
if [[ $mode == plain ]]; then
  "$root/scripts/build" "$root/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo
  cd "$root/build"
else
  # Benchmarks measure speed, which means nothing under the sanitizers.
  if [[ $mode == sanitize ]]; then
    "$root/scripts/build" "$root/build-sanitize" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCRAFTER_SANITIZE=ON -DCRAFTER_BENCH=OFF
    cd "$root/build-sanitize"
  else
    CC=clang CXX=clang++ "$root/scripts/build" "$root/build-clang-sanitize" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DCRAFTER_SANITIZE=ON -DCRAFTER_BENCH=OFF
    cd "$root/build-clang-sanitize"
  fi
  # Every finding ends the test that made it, with a stack trace; leaks count as findings.
  export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0:halt_on_error=1:strict_string_checks=1:detect_stack_use_after_return=1:check_initialization_order=1
  export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
fi
selection=()
if ((quick)); then
  selection=(--label-exclude reliability)
fi
ctest --output-on-failure -j "$(nproc)" "${selection[@]}"
