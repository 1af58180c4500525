#!/usr/bin/env bash
# The scripts a user runs answer --help in Dutch and refuse what they do not know with one Dutch
# line and status 2, before they install or build anything.
#   tests/scripts_test.sh SOURCE_FOLDER
set -euo pipefail
tools="$1/tools"
fail() { echo "FAIL: $*" >&2; exit 1; }
for script in run-dos run-boot serve-web release package; do
  help="$("$tools/$script" --help)" || fail "$script --help"
  grep -q "^Gebruik: tools/$script" <<<"$help" || fail "$script --help: $help"
done
check_refusal() {
  local expected="$1"; shift
  local status=0 errors
  errors="$("$@" 2>&1 >/dev/null)" || status=$?
  [ "$status" -eq 2 ] || fail "$* ended with $status"
  [ "$(wc -l <<<"$errors")" -eq 1 ] || fail "$*: $errors"
  grep -q -- "$expected" <<<"$errors" || fail "$*: $errors"
}
check_refusal "run-dos: onbekende pc 'amiga'; kies uit: hercules, cga, tandy, pcjr, ega, vga, svga_s3" "$tools/run-dos" amiga
check_refusal "run-dos: onbruikbare naam 'A-B'" "$tools/run-dos" vga A-B=1
check_refusal "run-boot: onbekende optie '--floppy'; kies uit: --readonly, --help" "$tools/run-boot" --floppy
check_refusal "serve-web: de poort moet een getal zijn, niet 'acht'" "$tools/serve-web" acht
check_refusal "serve-web: de poort moet tussen 1 en 65535 liggen, niet 70000" "$tools/serve-web" 70000
check_refusal "release: onbekende optie '--zip'" "$tools/release" --zip
check_refusal "package: onbekende optie '--rpm'" "$tools/package" --rpm
echo "scripts: fine"
