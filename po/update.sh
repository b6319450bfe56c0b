#!/usr/bin/env bash
# update.sh: refreshes brewtick.pot from the sources named below and merges it into
# every catalogue in LINGUAS. Run after changing a translatable text; the build
# only compiles the catalogues.
set -euo pipefail
cd "$(dirname "$0")/.."
pot=po/brewtick.pot
args=(--from-code=UTF-8 --add-comments --package-name=brewtick --msgid-bugs-address=https://www.brewtick.example/)
xgettext "${args[@]}" --keyword=N_ --keyword=translated -o "$pot" platform/entry/CommandLine.cpp
xgettext "${args[@]}" --join-existing --language=Desktop -o "$pot" install/brewtick.desktop.in
xgettext "${args[@]}" --join-existing -o "$pot" install/example.brewtick.Brewtick.metainfo.xml
while read -r lang; do
  if [ -f "po/$lang.po" ]; then
    msgmerge --quiet --update --backup=none "po/$lang.po" "$pot"
  else
    msginit --no-translator --locale="$lang.UTF-8" --input="$pot" --output-file="po/$lang.po"
  fi
done < po/LINGUAS
