#!/bin/bash
# Builds the Debian package from a configured build tree and checks it as a user would meet it:
# the desktop entry and the AppStream data validate, lintian finds no error, and the programs,
# manual pages and completion unpacked into a temporary root work. The manual pages and the
# completion must name every option that the programs' --help names.
# Usage: scripts/check-package.sh [build directory]   (default build)
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build}"

cmake --build "$build" -j "$(nproc)" --target termsift termsift-cli termsift_docs
rm -f "$build"/termsift_*.deb
(cd "$build" && cpack -G DEB >/dev/null)
deb=$(ls "$build"/termsift_*.deb)
echo "Package: $deb"

root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
dpkg -x "$deb" "$root"
usr="$root/usr"
version=$(dpkg-deb -f "$deb" Version)

fail() {
  echo "check-package: $*" >&2
  exit 1
}

# Everything lives under /usr.
outside=$(dpkg -c "$deb" | awk '{print $6}' | grep -v -e '^\./$' -e '^\./usr/' || true)
[ -z "$outside" ] || fail "files outside /usr: $outside"

desktop-file-validate "$usr"/share/applications/*.desktop
appstreamcli validate --no-net "$usr"/share/metainfo/*.metainfo.xml
# Errors fail the check; warnings are listed.
lintian --allow-root --fail-on error --tag-display-limit 0 "$deb"

[ "$("$usr/bin/termsift-cli" --version)" = "termsift-cli $version" ] || fail "termsift-cli --version"
[ "$(QT_QPA_PLATFORM=offscreen "$usr/bin/termsift" --version 2>/dev/null)" = "Termsift $version" ] ||
  fail "termsift --version"

# The Python module is byte-compiled at install and its compiled files removed with it.
control=$(mktemp -d -p "$root")
dpkg-deb -e "$deb" "$control"
grep -q 'py3compile -p termsift' "$control/postinst" || fail "postinst does not compile the module"
grep -q 'py3clean -p termsift' "$control/prerm" || fail "prerm does not clean the module"

# A keyword run on the sample corpus, from the unpacked program.
(cd data/sample && "$usr/bin/termsift-cli" --explore jonah.txt --reference ruth.txt joel.txt \
  obadiah.txt nahum.txt habakkuk.txt zephaniah.txt haggai.txt malachi.txt) >"$root/jonah.txt"
grep -q $'^Jonah\t3.6\t0\t18\t0\t5\r$' "$root/jonah.txt" || fail "keyword run on data/sample"

# The manual pages render without warnings and name every option of --help.
for page in "$usr"/share/man/man1/termsift.1.gz "$usr"/share/man/man1/termsift-cli.1.gz; do
  warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$page" 2>&1 >/dev/null)
  [ -z "$warnings" ] || fail "$page: $warnings"
done
options_of() { grep -o -e '--[a-z][a-z0-9-]*' | sort -u; }
names() { grep -q -e "$2\b" <<<"$1"; }
cli_page=$(zcat "$usr/share/man/man1/termsift-cli.1.gz" | sed 's/\\-/-/g')
gui_page=$(zcat "$usr/share/man/man1/termsift.1.gz" | sed 's/\\-/-/g')
completion="$usr/share/bash-completion/completions/termsift-cli"
cli_help=$("$usr/bin/termsift-cli" --help; "$usr/bin/termsift-cli" count --help
  "$usr/bin/termsift-cli" concordance --help)
for option in $(options_of <<<"$cli_help"); do
  names "$cli_page" "$option" || fail "termsift-cli.1 does not name $option"
  names "$(cat "$completion")" "$option" || fail "the completion does not offer $option"
done
for option in $(QT_QPA_PLATFORM=offscreen "$usr/bin/termsift" --help 2>/dev/null | options_of); do
  names "$gui_page" "$option" || fail "termsift.1 does not name $option"
done

# Completion: options, format numbers, measures, output formats and the commands.
complete_line() {
  bash -c '
    source /usr/share/bash-completion/bash_completion
    source "$1"
    shift
    COMP_WORDS=("$@"); COMP_CWORD=$(($# - 1))
    COMP_LINE="$*"; COMP_POINT=${#COMP_LINE}
    _termsift_cli termsift-cli "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD-1]}"
    printf "%s\n" "${COMPREPLY[@]}"' _ "$completion" "$@"
}
[ "$(complete_line termsift-cli --ref | sort | tr '\n' ' ')" = \
  "--reference --reference-encoding --reference-format --reference-list " ] || fail "completion of --ref"
[ "$(complete_line termsift-cli --explore-format '' | tr '\n' ' ')" = "0 1 2 3 4 5 " ] ||
  fail "completion of a format"
[ "$(complete_line termsift-cli co | sort | tr '\n' ' ')" = "concordance count " ] ||
  fail "completion of the commands"
[ "$(complete_line termsift-cli concordance --e | tr '\n' ' ')" = "--encoding " ] ||
  fail "completion of the concordance's options"
[ "$(complete_line termsift-cli concordance --sort '' | tr '\n' ' ')" = \
  "position 1L 2L 3L 1R 2R 3R " ] || fail "completion of a sort"
[ "$(complete_line termsift-cli --measures ll,lo | tr '\n' ' ')" = "ll,log_ratio " ] ||
  fail "completion of a measure"
[ "$(complete_line termsift-cli --measures ll,ra | sort | tr '\n' ' ')" = \
  "ll,range_reference ll,range_text " ] || fail "completion of a dispersion measure"
[ "$(complete_line termsift-cli --output-format '' | tr '\n' ' ')" = "tsv csv xlsx " ] ||
  fail "completion of an output format"

echo "check-package: $deb passed"
