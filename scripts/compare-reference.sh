#!/usr/bin/env bash
# Compares what this build reads and writes with a reference build of an
# earlier version: account-dump output and the saved bytes, on the storage
# fixtures and on generated accounts, under a comma and a point locale. The
# saved bytes are checked through both saves, the waited-for one and the one
# made in the background.
#
#   scripts/compare-reference.sh REF_DIR [BUILD_DIR] [SIZES...]
#
# REF_DIR holds the reference's account-dump, account-save and
# account-generate (copy them from that version's build/tests). The
# generated accounts are made once by the reference and kept in
# REF_DIR/gen. Default sizes: 1000 10000 100000.
set -euo pipefail
cd "$(dirname "$0")/.."
REF=${1:?reference directory}
BUILD=${2:-build}
shift $(( $# >= 2 ? 2 : 1 ))
SIZES=("$@")
[ ${#SIZES[@]} -gt 0 ] || SIZES=(1000 10000 100000)
export QT_QPA_PLATFORM=offscreen
mkdir -p "$REF/gen"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

files=(tests/storage/fixtures/*.tra)
for n in "${SIZES[@]}"; do
  [ -f "$REF/gen/ops$n.tra" ] || "$REF/account-generate" "$n" "$REF/gen/ops$n.tra"
  files+=("$REF/gen/ops$n.tra")
done

fail=0
for f in "${files[@]}"; do
  for loc in fr_FR C; do
    name=$(basename "$f" .tra)-$loc
    "$REF/account-dump" --today 2026-12-14 --locale "$loc" "$f" > "$work/$name.ref.txt" 2>&1 || true
    "$BUILD/tests/account-dump" --today 2026-12-14 --locale "$loc" "$f" > "$work/$name.new.txt" 2>&1 || true
    "$REF/account-save" --today 2026-12-14 --locale "$loc" "$f" "$work/$name.ref.tra" || true
    "$BUILD/tests/account-save" --today 2026-12-14 --locale "$loc" "$f" "$work/$name.new.tra" || true
    # The same through the save that does not make the window wait.
    "$BUILD/tests/account-save" --fond --today 2026-12-14 --locale "$loc" "$f" "$work/$name.fond.tra" || true
    if cmp -s "$work/$name.ref.txt" "$work/$name.new.txt" && cmp -s "$work/$name.ref.tra" "$work/$name.new.tra" \
       && cmp -s "$work/$name.ref.tra" "$work/$name.fond.tra"; then
      echo "same      $name"
    else
      echo "DIFFERENT $name"
      fail=1
    fi
  done
done
exit $fail
