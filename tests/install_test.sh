#!/usr/bin/env bash
# The install and the Debian package, from a build folder: `cmake --install` into a temporary prefix
# runs there headless and in a window (its modules found from the installed program), with every
# file in Debian's place; the desktop entry passes desktop-file-validate, the man page renders
# without a warning and names every option of --help; `cpack -G DEB` gives a package with these
# files and its control data, and lintian (where it is installed) finds nothing beyond information.
#   tests/install_test.sh BUILD_FOLDER
set -euo pipefail
build="$1"
version="$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")"
prefix="$(sed -n 's/^CMAKE_INSTALL_PREFIX:PATH=//p' "$build/CMakeCache.txt")"
work="$(mktemp -d -t beeldorama-install.XXXXXX)"
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

DESTDIR="$work/root" cmake --install "$build" >/dev/null
root="$work/root$prefix"
program="$root/bin/beeldorama"
libdir="$(sed -n 's/^CMAKE_INSTALL_LIBDIR:PATH=//p' "$build/CMakeCache.txt")"
files=(
  bin/beeldorama
  "$libdir/beeldorama/beeldorama-terminal.so" "$libdir/beeldorama/beeldorama-window.so"
  share/beeldorama/BEELD.COM share/beeldorama/GEHEUGEN.COM share/beeldorama/BEELD.IMG share/beeldorama/BEELD-720K.IMG
  share/beeldorama/BEELD-1200K.IMG
  share/man/man1/beeldorama.1.gz share/applications/beeldorama.desktop
  share/icons/hicolor/scalable/apps/beeldorama.svg
  share/doc/beeldorama/copyright share/doc/beeldorama/changelog.gz share/doc/beeldorama/README.md
  share/doc/beeldorama/docs/using.md share/doc/beeldorama/docs/dos.md
)
for file in "${files[@]}"; do [ -f "$root/$file" ] || fail "not installed: $file"; done
[ -x "$program" ] || fail "the program is not executable"
[ -x "$root/$libdir/beeldorama/beeldorama-window.so" ] && fail "a module is executable"

# From the installed tree, with the build folder out of reach: its own modules or none.
[ "$("$program" --version)" = "beeldorama $version" ] || fail "--version: $("$program" --version)"
(cd "$work" && env -i PATH=/usr/bin:/bin "$program" --frontend=headless --keys="a 9 a Esc" --snapshots=run) ||
  fail "the installed program's headless run"
[ -f "$work/run/003.png" ] || fail "no snapshots from the installed program"
(cd "$work" && env -i PATH=/usr/bin:/bin SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy "$program" --frontend=window \
  --keys="a Esc") || fail "the installed program's window"
mv "$root/$libdir/beeldorama" "$work/moved"
if env -i PATH=/usr/bin:/bin TERM=xterm "$program" --frontend=window --keys=Esc 2>"$work/errors"; then
  fail "a window without its module"
fi
grep -q "beeldorama-window.so laadt niet" "$work/errors" || fail "without its module: $(cat "$work/errors")"
mv "$work/moved" "$root/$libdir/beeldorama"

desktop-file-validate "$root/share/applications/beeldorama.desktop"

manual="$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$root/share/man/man1/beeldorama.1.gz" 2>"$work/man-warnings")"
[ -s "$work/man-warnings" ] && fail "the man page: $(cat "$work/man-warnings")"
grep -q "Beeldorama $version" <<<"$manual" || fail "the man page lacks the version"
grep -q "$prefix/share/beeldorama/BEELD.COM" <<<"$manual" || fail "the man page names another place for BEELD.COM"
for option in $("$program" --help | grep -o -- '^  --[a-z-]*' | tr -d ' '); do
  grep -q -- "$option" <<<"$manual" || fail "the man page lacks $option"
done

# The package: its control data and files.
(cd "$build" && cpack -G DEB -B "$work/package" >"$work/cpack.log" 2>&1) || fail "cpack: $(cat "$work/cpack.log")"
deb="$work/package/beeldorama_${version}_$(dpkg --print-architecture).deb"
[ -f "$deb" ] || fail "no $deb"
[ "$(dpkg-deb -f "$deb" Package)" = beeldorama ] || fail "Package"
[ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail "Version"
depends="$(dpkg-deb -f "$deb" Depends)"
for needed in fonts-pc libsdl2-2.0-0 libpng16-16 libfreetype6 libchafa0 libtinfo6 libc6; do
  grep -q "$needed" <<<"$depends" || fail "Depends lacks $needed: $depends"
done
dpkg-deb -c "$deb" | awk '{print $6}' >"$work/contents"
for file in "${files[@]}"; do grep -qx "\./${prefix#/}/$file" "$work/contents" || fail "the package lacks $file"; done
if command -v lintian >/dev/null; then
  lintian --tag-display-limit 0 "$deb" 2>/dev/null >"$work/lintian" || true
  if grep -E '^[EW]: ' "$work/lintian"; then fail "lintian"; fi
fi
echo "install and package: fine"
