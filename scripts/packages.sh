# Sourced by the scripts that install what they need: ensure_packages NAME... installs the Debian
# packages among NAME... that are not installed yet (through sudo when not root). Safe to run again.
# A fresh machine may still be updating itself: every apt-get waits for the package locks rather than
# failing at once.
apt_wait_seconds=900

# apt-get update has no lock timeout of its own for the lists lock, so it is retried while another run
# holds it.
apt_update_waiting() {
  local start=$SECONDS err
  err="$(mktemp)"
  while ! $SUDO apt-get -o DPkg::Lock::Timeout=$apt_wait_seconds update -qq 2>"$err"; do
    if grep -q "Could not get lock" "$err" && [ $((SECONDS - start)) -lt $apt_wait_seconds ]; then
      echo "waiting for another package manager run to finish..." >&2
      sleep 5
      continue
    fi
    cat "$err" >&2
    rm -f "$err"
    return 1
  done
  rm -f "$err"
}

ensure_packages() {
  local missing=() p
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -gt 0 ] || return 0
  local SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  apt_update_waiting
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get -o DPkg::Lock::Timeout=$apt_wait_seconds install -y -qq \
    --no-install-recommends "${missing[@]}" >/dev/null
}
