# root.sh: sourced by the scripts that install Debian packages, which need root: as root
# they run apt-get directly, as a user through sudo; a user without sudo is told what to
# run as root instead.

# need_root COMMAND-LINE: returns when as_root can run commands; else prints the command
# line to run as root and exits 1.
need_root() {
  if [ "$(id -u)" -eq 0 ] || command -v sudo >/dev/null 2>&1; then
    return 0
  fi
  {
    echo "$(basename "$0"): this needs root, and sudo is not installed. As root, run:"
    echo "  $1"
    echo "and then this command again."
  } >&2
  exit 1
}

# as_root COMMAND...: runs it as root (after need_root).
as_root() {
  if [ "$(id -u)" -eq 0 ]; then
    "$@"
  else
    sudo "$@"
  fi
}
