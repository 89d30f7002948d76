# Sourced by the scripts that build a dependency for MinGW from Debian's own source package.
# The caller defines fail() and key_text() (the key in words, one item a line).

# The cache folder of every such build, and the short hash of the caller's key that names
# its install folder there.
cache_root() { echo "${XDG_CACHE_HOME:-$HOME/.cache}/quarzel"; }
key_hash() { key_text | sha256sum | cut -c1-16; }

# fetch_debian_source <work folder> <package> <version>: fetches and unpacks the source through a
# source list of our own, so the system's apt sources and state stay as they are; prints the
# unpacked source folder.
fetch_debian_source() {
  local work=$1 package=$2 version=$3 apt
  apt=$work/apt
  mkdir -p "$apt/lists/partial" "$apt/cache/archives/partial" "$apt/parts"
  echo "deb-src http://deb.debian.org/debian bookworm main" >"$apt/sources.list"
  local opts=(-o Dir::Etc::SourceList="$apt/sources.list" -o Dir::Etc::SourceParts="$apt/parts"
              -o Dir::State::Lists="$apt/lists" -o Dir::Cache="$apt/cache" -o Debug::NoLocking=1)
  apt-get "${opts[@]}" update >"$work/apt-update.log" 2>&1 ||
    { cat "$work/apt-update.log" >&2; fail "apt-get update for the $package source failed"; }
  (cd "$work" && apt-get "${opts[@]}" source "$package=$version" >"$work/apt-source.log" 2>&1) ||
    { cat "$work/apt-source.log" >&2; fail "apt-get source $package=$version failed (is that version still on deb.debian.org?)"; }
  ls -d "$work/$package"-*/ | head -n 1
}

# Of a script that defines install_dir, key_text and build_from_source: its install, built
# anew when its key changed or `lib` (relative to it) is missing; prints its path.
ensure_built_prefix() { # what is built (for the message), lib
  local what=$1 lib=$2 dest
  dest=$(install_dir)
  mkdir -p "$(cache_root)"
  if [ -f "$dest/KEY.txt" ] && [ "$(cat "$dest/KEY.txt")" = "$(key_text)" ] &&
     [ -f "$dest/$lib" ]; then
    echo "$dest"; return
  fi
  echo "windows/$(basename "$0"): building $what for MinGW from Debian's source into $dest" >&2
  build_from_source "$dest" >&2
  echo "$dest"
}

# The end of build_from_source: the finished install (made in <dest>.partial) in place, with
# its key, and the work folder gone.
finish_install() { # dest, work folder
  key_text >"$1.partial/KEY.txt"
  rm -rf "$1"
  mv "$1.partial" "$1"
  rm -rf "$2"
}
