#!/usr/bin/env bash
# resources/check_docs.sh over small source folders: a sound one passes, and each fault is found
# and named (a command quarzel.sh lacks, a missing picture, a missing page).
set -euo pipefail
check=$(cd "$(dirname "$0")/../../resources" && pwd)/check_docs.sh
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0

# folder: quarzel.sh with two commands, a README with a picture, one page of docs/.
sound() {
  rm -rf "$work/src" && mkdir -p "$work/src/docs/images"
  printf 'case "$1" in\n  start)\n    ;;\n  same-zip)\n    ;;\nesac\n' >"$work/src/quarzel.sh"
  printf '# Q\n\n`./quarzel.sh start`\n\n![main](docs/images/main.png)\n\n[more](docs/more.md#top)\n' \
    >"$work/src/README.md"
  printf 'x' >"$work/src/docs/images/main.png"
  printf '`./quarzel.sh same-zip`, [back](../README.md), [web](https://example.org/)\n' \
    >"$work/src/docs/more.md"
}

# name|what breaks the sound folder|what the check must say
cases=(
  "Sound|true|"
  "UnknownCommand|echo '\`./quarzel.sh chek\`' >>\"\$work/src/docs/more.md\"|docs/more.md names ./quarzel.sh chek"
  "MissingPicture|rm \"\$work/src/docs/images/main.png\"|README.md links to docs/images/main.png"
  "MissingPage|rm \"\$work/src/docs/more.md\"|README.md links to docs/more.md"
  "NoPicture|sed -i '/^!/d' \"\$work/src/README.md\"|README.md shows no picture"
)
for row in "${cases[@]}"; do
  IFS='|' read -r name breaking expected <<<"$row"
  sound
  eval "$breaking"
  if said=$("$check" "$work/src" 2>&1); then passed=1; else passed=0; fi
  if [ -z "$expected" ]; then
    [ "$passed" = 1 ] || { echo "$name: the sound folder failed: $said"; failed=1; }
  elif [ "$passed" = 1 ] || ! grep -qF -- "$expected" <<<"$said"; then
    echo "$name: expected a failure saying '$expected', got: $said"
    failed=1
  fi
done
exit "$failed"
