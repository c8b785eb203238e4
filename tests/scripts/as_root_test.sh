#!/usr/bin/env bash
# scripts/as-root, which lets the README's set-up commands work both for root
# on a machine without sudo and for a user who may use sudo: root runs the
# command itself, a user goes through sudo, and a user without sudo is told
# to use su. The other accounts are played by setpriv when this runs as root.
#   as_root_test.sh REPO
set -euo pipefail

repo=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
chmod 755 "$work"
# A copy the other account can read wherever the clone is (/root is not).
as_root=$work/as-root
install -m 755 "$repo/scripts/as-root" "$as_root"
fail() { echo "as-root test: FAILED: $*" >&2; exit 1; }

# A sudo that only notes how it was called, then runs the command: the test
# checks that the user's way goes through it, not what sudo itself does.
mkdir -p "$work/with-sudo"
cat >"$work/with-sudo/sudo" <<'SUDO'
#!/bin/sh
echo "sudo $*" >>"$SUDO_LOG"
exec "$@"
SUDO
chmod 755 "$work/with-sudo/sudo"
# Only what the script itself needs, and no sudo.
mkdir -p "$work/no-sudo"
for tool in bash id env; do ln -s "$(command -v "$tool")" "$work/no-sudo/$tool"; done
ln -s "$(command -v bash)" "$work/with-sudo/bash"
ln -s "$(command -v id)" "$work/with-sudo/id"
ln -s "$(command -v env)" "$work/with-sudo/env"

# Runs the script as the given kind of account: "self", or "other" (an
# account that is not root, played with setpriv when this test is root).
run() {
  local account=$1 path=$2
  shift 2
  local log=$work/sudo.log
  rm -f "$log"
  : >"$log" && chmod 666 "$log"
  if [ "$account" = other ] && [ "$(id -u)" -eq 0 ]; then
    setpriv --reuid=nobody --regid=nogroup --clear-groups \
      env -i PATH="$path" SUDO_LOG="$log" bash "$as_root" "$@"
  else
    env -i PATH="$path" SUDO_LOG="$log" bash "$as_root" "$@"
  fi
}

if [ "$(id -u)" -eq 0 ]; then
  # Root without sudo: the command runs directly.
  out=$(run self "$work/no-sudo" id -u) || fail "root without sudo: status $?"
  [ "$out" = 0 ] || fail "root without sudo ran as $out"
  [ ! -s "$work/sudo.log" ] || fail "root went through sudo"
  command -v setpriv >/dev/null || { echo "as-root test: setpriv missing, the other accounts are not played"; exit 0; }
else
  echo "as-root test: not root; the root case is not played"
fi

# A user with sudo: the command goes through it, arguments intact.
out=$(run other "$work/with-sudo" id -u 2>/dev/null) || fail "user with sudo: status $?"
grep -qx 'sudo id -u' "$work/sudo.log" || fail "the user's command did not go through sudo: $(cat "$work/sudo.log")"

# A user without sudo: nothing runs, status 1, and the su command to use.
status=0
err=$(run other "$work/no-sudo" id -u 2>&1 >/dev/null) || status=$?
[ "$status" -eq 1 ] || fail "user without sudo: status $status"
grep -qF "su -c 'id -u'" <<<"$err" || fail "user without sudo is not told to use su: $err"

# No command at all is a usage error.
status=0
run self "$work/no-sudo" 2>/dev/null || status=$?
[ "$status" -eq 2 ] || fail "no command: status $status"

echo "as-root test: passed"
