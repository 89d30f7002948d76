#!/usr/bin/env bash
# check_docs.sh <source folder>: what the user's pages promise is there. Every
# `./quarzel.sh <command>` that README.md or docs/*.md names is a command of quarzel.sh, and every
# picture and page they link to exists. Prints each fault and fails when there is one.
set -euo pipefail
root=$1
faults=0
fault() { echo "check_docs: $*" >&2; faults=$((faults + 1)); }

[ -f "$root/quarzel.sh" ] || { echo "check_docs: $root holds no quarzel.sh" >&2; exit 2; }
# The commands of quarzel.sh: the labels of its case list ("  start)").
commands=$(sed -n 's/^  \([a-z][a-z-]*\))$/\1/p' "$root/quarzel.sh")
[ -n "$commands" ] || fault "quarzel.sh has no case list of commands"

pages=("$root/README.md")
for page in "$root"/docs/*.md; do [ -f "$page" ] && pages+=("$page"); done
for page in "${pages[@]}"; do
  [ -f "$page" ] || { fault "${page#"$root"/} is missing"; continue; }
  name=${page#"$root"/}
  while IFS= read -r command; do
    grep -qx -- "$command" <<<"$commands" ||
      fault "$name names ./quarzel.sh $command, which quarzel.sh does not have"
  done < <(grep -o '\./quarzel\.sh [a-z][a-z-]*' "$page" | sed 's/^\.\/quarzel\.sh //' | sort -u)
  # Links and pictures: [text](target) and ![text](target), the page's own folder first; web
  # addresses and anchors within the page are not files.
  while IFS= read -r target; do
    target=${target%%#*}
    [ -n "$target" ] || continue
    case $target in http://* | https://* | mailto:*) continue ;; esac
    [ -e "$(dirname "$page")/$target" ] || fault "$name links to $target, which does not exist"
  done < <(grep -o '\]([^) ]*)' "$page" | sed 's/^](//; s/)$//')
done
# The pictures of the user's page are committed, not only rendered.
grep -q '!\[[^]]*\](docs/images/[^)]*\.png)' "$root/README.md" || fault "README.md shows no picture of docs/images"

[ "$faults" -eq 0 ] || { echo "check_docs: $faults fault(s)" >&2; exit 1; }
echo "check_docs: every command and link of ${#pages[@]} pages is there"
