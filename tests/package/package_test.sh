#!/usr/bin/env bash
# The Debian package as a pharmacy gets it: built by CPack, checked by the
# Debian validators, unpacked into a throw-away root, and its programs run
# from there: the admin command answers, the launcher without an
# installation says how to make one, setup makes one, and the launcher then
# starts the registry on it.
#   package_test.sh BUILD_DIR
set -euo pipefail

build=$1
root=$(mktemp -d)
launched=
cleanup() {
  [ -n "$launched" ] && kill -9 "$launched" 2>/dev/null || true
  rm -rf "$root"
}
trap cleanup EXIT

fail() { echo "package test: FAILED: $*" >&2; exit 1; }
step() { echo "== $*"; }

for tool in dpkg-deb lintian desktop-file-validate appstreamcli man; do
  command -v "$tool" >/dev/null || fail "$tool is missing; run scripts/install-deps as root"
done

step "building the package"
rm -f "$build"/cadhomeo_*.deb
cmake --build "$build" --target package >"$root/cpack.log" 2>&1 || { cat "$root/cpack.log"; fail "cpack"; }
debs=("$build"/cadhomeo_*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || fail "expected one cadhomeo_*.deb in $build, found: ${debs[*]}"
deb=${debs[0]}
echo "$deb"

step "control fields"
control=$(dpkg-deb -f "$deb")
echo "$control"
depends=$(dpkg-deb -f "$deb" Depends)
for needed in libfbclient2 firebird3.0-server-core libqt6widgets6 libc6; do
  grep -qE "(^|, )$needed( |,|$)" <<<"$depends" || fail "Depends lacks $needed: $depends"
done

step "lintian"
# Errors fail the package; warnings and notes are printed for the record.
status=0
lintian --info --tag-display-limit 0 --fail-on error "$deb" >"$root/lintian" 2>&1 || status=$?
grep -v 'running with root privileges' "$root/lintian" || true
[ "$status" -eq 0 ] || fail "lintian reported errors (status $status)"

step "unpacking into $root/fs"
dpkg-deb -x "$deb" "$root/fs"
fs=$root/fs
expected=(
  usr/bin/cadhomeo
  usr/bin/cadhomeo-admin
  usr/lib/cadhomeo/cadhomeo
  usr/share/cadhomeo/db/schema.sql
  usr/share/cadhomeo/db/tutorial.sql
  usr/share/cadhomeo/db/demo.sql
  usr/share/cadhomeo/db/tutorial-demo.sql
  usr/share/applications/cadhomeo.desktop
  usr/share/icons/hicolor/scalable/apps/cadhomeo.svg
  usr/share/metainfo/io.github.cadhomeo.cadhomeo.metainfo.xml
  usr/share/man/man1/cadhomeo.1.gz
  usr/share/man/man1/cadhomeo-admin.1.gz
  usr/share/doc/cadhomeo/copyright
  usr/share/doc/cadhomeo/changelog.gz
)
for size in 16 32 48 64 128 256; do expected+=("usr/share/icons/hicolor/${size}x${size}/apps/cadhomeo.png"); done
for file in "${expected[@]}"; do
  [ -f "$fs/$file" ] || fail "the package lacks /$file"
done
for program in usr/bin/cadhomeo usr/bin/cadhomeo-admin usr/lib/cadhomeo/cadhomeo; do
  [ -x "$fs/$program" ] || fail "/$program is not executable"
done
for size in 16 32 48 64 128 256; do
  file "$fs/usr/share/icons/hicolor/${size}x${size}/apps/cadhomeo.png" | grep -q "PNG image data, $size x $size" ||
    fail "the ${size}x${size} icon is not a PNG of that size"
done
# Nothing of an installation (configuration, data, drive C) belongs to /usr.
if find "$fs" -iname 'MIRANTEX.INI' -o -name dados -o -name drive_c | grep -q .; then
  fail "the package carries installation files"
fi

step "desktop entry and AppStream metadata"
desktop-file-validate "$fs/usr/share/applications/cadhomeo.desktop" || fail "desktop-file-validate"
grep -qx 'Exec=cadhomeo' "$fs/usr/share/applications/cadhomeo.desktop" || fail "the entry does not run cadhomeo"
grep -qx 'Icon=cadhomeo' "$fs/usr/share/applications/cadhomeo.desktop" || fail "the entry lacks the icon"
appstreamcli validate --no-net "$fs/usr/share/metainfo/io.github.cadhomeo.cadhomeo.metainfo.xml" ||
  fail "appstreamcli validate"

step "man pages"
for page in cadhomeo cadhomeo-admin; do
  warnings=$(MANWIDTH=80 man --warnings -l "$fs/usr/share/man/man1/$page.1.gz" 2>&1 >/dev/null)
  [ -z "$warnings" ] || fail "man $page: $warnings"
  MANWIDTH=80 man -l "$fs/usr/share/man/man1/$page.1.gz" 2>/dev/null | grep -q "^NAME" || fail "man $page shows nothing"
done
MANWIDTH=80 man -l "$fs/usr/share/man/man1/cadhomeo-admin.1.gz" | grep -q 'setup \[FOLDER\]' ||
  fail "man cadhomeo-admin does not describe setup"

# The programs run from the unpacked root against a home of their own.
home=$root/home
mkdir -p "$home"
export HOME=$home XDG_DATA_HOME=$home/.local/share QT_QPA_PLATFORM=offscreen
unset MIRANTEX_INSTALLATION MIRANTEX_DRIVE_C

step "cadhomeo-admin --help"
"$fs/usr/bin/cadhomeo-admin" --help >"$root/help" || fail "cadhomeo-admin --help exited with $?"
grep -q 'cadhomeo-admin setup \[PASTA\]' "$root/help" || fail "--help does not show setup"

step "the launcher without an installation"
if [ -f /srv/mirantex/MIRANTEX.INI ]; then
  echo "skipped: this machine has /srv/mirantex/MIRANTEX.INI, which the launcher would open"
else
  # The text goes to stderr, then the window waits for its OK: the launcher
  # is ended once the text is there (or after 20 s).
  "$fs/usr/bin/cadhomeo" >"$root/launcher.out" 2>"$root/launcher.err" &
  launched=$!
  for _ in $(seq 1 40); do
    grep -q 'cadhomeo-admin setup /srv/mirantex' "$root/launcher.err" && break
    kill -0 "$launched" 2>/dev/null || break
    sleep 0.5
  done
  kill -9 "$launched" 2>/dev/null || true
  wait "$launched" 2>/dev/null || true
  launched=
  cat "$root/launcher.err"
  grep -q 'Nenhuma instalação do MIRANTEX foi encontrada' "$root/launcher.err" || fail "no message"
  grep -qF "$XDG_DATA_HOME/mirantex" "$root/launcher.err" || fail "the message does not name the folder"
fi

step "cadhomeo-admin setup into the user's data folder"
"$fs/usr/bin/cadhomeo-admin" setup --server '' --user MARIA --password 1234 | tee "$root/setup.out" ||
  fail "setup"
installation=$XDG_DATA_HOME/mirantex
grep -qx "scripts do banco de dados $fs/usr/bin/../share/cadhomeo/db/" "$root/setup.out" ||
  fail "setup did not use the package's database scripts"
[ -f "$installation/MIRANTEX.INI" ] && [ -d "$installation/dados" ] &&
  [ -f "$installation/drive_c/mirantex/dados/mirantex.bd" ] ||
  fail "setup did not make the installation in $installation"

step "the launcher starts the registry on it"
"$fs/usr/bin/cadhomeo" >"$root/registry.out" 2>&1 &
launched=$!
database=$(readlink -f "$installation/drive_c/mirantex/dados/mirantex.bd")
started=no
for _ in $(seq 1 120); do
  kill -0 "$launched" 2>/dev/null || break
  # Working on its installation: the database attached and, once its
  # window was shown, the supplier list rewritten in the installation's dados.
  if [ "$(readlink -f "/proc/$launched/exe")" = "$(readlink -f "$fs/usr/lib/cadhomeo/cadhomeo")" ] &&
    find "/proc/$launched/fd" -lname "$database" 2>/dev/null | grep -q . &&
    [ -f "$installation/dados/Fornec.txt" ]; then
    started=yes
    break
  fi
  sleep 0.5
done
if [ "$started" != yes ]; then
  cat "$root/registry.out"
  fail "the registry did not open $database and write dados/Fornec.txt within 60 s"
fi
kill -9 "$launched" 2>/dev/null || true
wait "$launched" 2>/dev/null || true
launched=

echo "package test: passed"
