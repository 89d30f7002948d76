#!/usr/bin/env bash
# same-clones.sh [work folder]: the Windows zip of this commit made in two fresh clones, the
# second one's files dated a day earlier (as a checkout at another time leaves them), must be
# the same bytes. Builds what the zip holds twice (a few minutes with Qt for MinGW cached);
# changes that are not committed are not in a clone. Names the files that differ.
set -euo pipefail
here=$(cd "$(dirname "$0")/../.." && pwd)
work=${1:-$(mktemp -d)}
rm -rf "$work/first" "$work/second"
mkdir -p "$work"
commit=$(git -C "$here" rev-parse HEAD)
[ -z "$(git -C "$here" status --porcelain --untracked-files=no)" ] ||
  echo "same-clones: $here has changes that are not committed; the clones are of $commit"

zip_of() { # clone folder
  QUARZEL_JOBS=${QUARZEL_JOBS:-} "$1/quarzel.sh" windows | tail -n 1
}
for clone in first second; do
  git clone --quiet --no-local "$here" "$work/$clone"
  git -C "$work/$clone" checkout --quiet --detach "$commit"
done
earlier=$(($(date +%s) - 86400))
find "$work/second" -path "$work/second/.git" -prune -o -exec touch -h -d "@$earlier" {} +
first=$(zip_of "$work/first")
second=$(zip_of "$work/second")
if cmp -s "$first" "$second"; then
  echo "same-clones: two clones of $commit give the same zip ($(basename "$first"), $(stat -c %s "$first") bytes)"
  exit 0
fi
echo "same-clones: two clones of $commit give two zips: $first and $second" >&2
mkdir -p "$work/unzipped/first" "$work/unzipped/second"
unzip -q "$first" -d "$work/unzipped/first"
unzip -q "$second" -d "$work/unzipped/second"
(cd "$work/unzipped/first" && find . -type f | LC_ALL=C sort) | while read -r file; do
  cmp -s "$work/unzipped/first/$file" "$work/unzipped/second/$file" ||
    echo "same-clones: ${file#./} differs ($(cmp -l "$work/unzipped/first/$file" "$work/unzipped/second/$file" 2>/dev/null | wc -l) bytes)" >&2
done
unzip -Z -T "$first" >"$work/first.list"
unzip -Z -T "$second" >"$work/second.list"
cmp -s "$work/first.list" "$work/second.list" || echo "same-clones: the entries' names, order or times differ" >&2
exit 1
