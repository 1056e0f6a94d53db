#!/usr/bin/env bash
# Extracts every text a player sees into the catalogues' template: the messages marked in the
# code (Tr, TrN, N_) and the texts of the content's settings (their fields named below). With
# --check it writes nothing and says which messages the template lacks or holds in excess.
# Then `msgmerge --update --backup=none po/LANG.po po/brewpop.pot` brings each catalogue up to date.
set -euo pipefail
cd "$(dirname "$0")/.."

check=false
[ "${1:-}" = "--check" ] && check=true
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The content's texts: one "field": "text" pair a line, as the settings are written.
content_fields='description|floatingMessage|comboText'
{
  printf 'msgid ""\nmsgstr ""\n"Content-Type: text/plain; charset=UTF-8\\n"\n\n'
  for f in content/settings/*.json; do
    { grep -noE "\"($content_fields)\": \"([^\"\\\\]|\\\\.)*\"" "$f" || true; } |
      sed -E "s|^([0-9]+):\"[a-zA-Z]+\": (\".*\")\$|#: $f:\\1\\nmsgid \\2\\nmsgstr \"\"\\n|"
  done
} > "$work/content.pot"

version=$(sed -nE 's/^project\(Brewpop VERSION ([0-9.]+).*/\1/p' CMakeLists.txt)
sources=$(git ls-files 'app/*.cpp' 'app/*.h' 'engine/*.cpp' 'engine/*.h' 'core/*.cpp' 'core/*.h' 'game/*.cpp' 'game/*.h' \
  'meta/*.cpp' 'meta/*.h' 'ui/*.cpp' 'ui/*.h' 'startup/*.cpp' 'startup/*.h' 'drivers/*.cpp' 'drivers/*.h' | sort)
# shellcheck disable=SC2086
xgettext --language=C++ --from-code=UTF-8 --keyword --keyword=Tr --keyword=TrN:1,2 --keyword=N_ \
  --add-comments=TRANSLATORS: --package-name=brewpop --package-version="$version" \
  --msgid-bugs-address=developers@brewpop.example --copyright-holder="Brewpop developers" \
  --sort-by-file -o "$work/code.pot" $sources
msgcat --use-first --sort-by-file -o "$work/brewpop.pot" "$work/code.pot" "$work/content.pot"
sed -i '1s/.*/# The texts of Brewpop that a player sees, to be translated./' "$work/brewpop.pot"

if ! $check; then
  cp "$work/brewpop.pot" po/brewpop.pot
  echo "po/brewpop.pot: $(grep -c '^msgid ' po/brewpop.pot) entries (the header among them)"
  exit 0
fi
ids() { msgcat --no-wrap --sort-output "$1" | grep -E '^msgid(_plural)? ' | sort -u; }
missing=$(comm -23 <(ids "$work/brewpop.pot") <(ids po/brewpop.pot))
extra=$(comm -13 <(ids "$work/brewpop.pot") <(ids po/brewpop.pot))
[ -n "$missing" ] && printf 'po/brewpop.pot lacks, from the code or content:\n%s\n' "$missing"
[ -n "$extra" ] && printf 'po/brewpop.pot holds what the code and content no longer use:\n%s\n' "$extra"
[ -z "$missing$extra" ] || { echo "run scripts/extract-messages.sh"; exit 1; }
echo "po/brewpop.pot holds every message of the code and content"
