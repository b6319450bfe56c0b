#!/usr/bin/env bash
# check_package.sh: builds the Debian package from a build tree (as
# scripts/package.sh does for a release, lintian included), unpacks it into a
# scratch root and checks what a user's system would get: the files, the
# control fields, the desktop entry, the AppStream metadata, the manual page,
# the icons' sizes and the executable itself. Also that building only the
# program (as scripts/run.sh does) leaves nothing that `cmake --install` needs
# unbuilt.
#   check_package.sh <source dir> <build dir>
set -euo pipefail
source_dir="$1"
build_dir="$2"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

version="$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build_dir/CMakeCache.txt")"
arch="$(dpkg --print-architecture)"

# Building only the program builds the icons its install needs.
rm -rf "$build_dir/install/icons"
cmake --build "$build_dir" --target brewtick >/dev/null
cmake --install "$build_dir" --prefix "$scratch/prefix" >/dev/null || fail "cmake --install after building only brewtick"
grep -qx "Exec=$scratch/prefix/bin/brewtick" "$scratch/prefix/share/applications/brewtick.desktop" ||
  fail "the source install's desktop entry does not start $scratch/prefix/bin/brewtick"

"$source_dir/scripts/package.sh" --build-dir "$build_dir" --out "$scratch" || fail "scripts/package.sh (or its lintian check)"
deb="$scratch/brewtick_${version}_${arch}.deb"
[ -f "$deb" ] || { fail "no $deb"; exit 1; }

field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = brewtick ] || fail "Package: $(field Package)"
[ "$(field Version)" = "$version" ] || fail "Version: $(field Version), the project's is $version"
[ "$(field Architecture)" = "$arch" ] || fail "Architecture: $(field Architecture)"
# Every library the executable loads is named by the package that ships it.
depends="$(field Depends)"
known_libraries="$(ldconfig -p)"
for library in $(readelf -d "$build_dir/brewtick" | sed -n 's/.*Shared library: \[\(.*\)\]/\1/p'); do
  path="$(awk -v lib="$library" '$1 == lib { print $NF; exit }' <<<"$known_libraries")"
  owner="$( (dpkg -S "$path" "$(realpath "$path")" 2>/dev/null || true) | sed -n '1s/:.*//p')"
  [[ ", $depends," == *", $owner "* || ", $depends," == *", $owner,"* ]] || fail "$library ($owner) is not in Depends: $depends"
done
[[ "$depends" == *fonts-dejavu-core* ]] || fail "Depends lacks the font package: $depends"

root="$scratch/root"
dpkg -x "$deb" "$root"
expected="usr/bin/brewtick
usr/share/applications/brewtick.desktop
usr/share/doc/brewtick/changelog.gz
usr/share/doc/brewtick/copyright
usr/share/icons/hicolor/128x128/apps/brewtick.png
usr/share/icons/hicolor/16x16/apps/brewtick.png
usr/share/icons/hicolor/256x256/apps/brewtick.png
usr/share/icons/hicolor/32x32/apps/brewtick.png
usr/share/icons/hicolor/48x48/apps/brewtick.png
$(for lang in $(cat "$source_dir/po/LINGUAS"); do echo "usr/share/locale/$lang/LC_MESSAGES/brewtick.mo"; done)
usr/share/man/man1/brewtick.1.gz
usr/share/metainfo/example.brewtick.Brewtick.metainfo.xml"
expected="$(LC_ALL=C sort <<<"$expected")"
actual="$(cd "$root" && find . -type f -printf '%P\n' | LC_ALL=C sort)"
[ "$actual" = "$expected" ] || fail "the package's files differ:
$(diff <(echo "$expected") <(echo "$actual") || true)"

# The installed executable runs and is the project's version, and finds its
# catalogues where it is installed (the locale need not be installed here).
[ "$("$root/usr/bin/brewtick" --version)" = "brewtick $version" ] || fail "brewtick --version"
[[ "$(LANGUAGE= LC_ALL= LC_MESSAGES= LANG=de_DE.UTF-8 "$root/usr/bin/brewtick" --help)" == "Aufruf: brewtick "* ]] ||
  fail "brewtick --help is not in German under LANG=de_DE.UTF-8"

desktop="$root/usr/share/applications/brewtick.desktop"
desktop-file-validate "$desktop" || fail "desktop-file-validate"
grep -qx 'Exec=/usr/bin/brewtick' "$desktop" || fail "the desktop entry does not start /usr/bin/brewtick"
grep -qx 'Icon=brewtick' "$desktop" || fail "the desktop entry's icon is not brewtick"
# Each catalogue's texts are merged in, for every key a menu shows or searches.
for lang in $(cat "$source_dir/po/LINGUAS"); do
  for key in Name GenericName Comment Keywords; do
    grep -q "^$key\[$lang\]=." "$desktop" || fail "the desktop entry has no $key[$lang]"
  done
done
grep -qx 'GenericName\[de\]=Tee-Timer' "$desktop" || fail "the desktop entry's German GenericName"

metainfo="$root/usr/share/metainfo/example.brewtick.Brewtick.metainfo.xml"
# The project's domain ends in .example, which AppStream does not know as a
# top-level domain: that one note is not counted, every other one fails.
appstreamcli validate --no-net --strict --override=cid-maybe-not-rdns=pedantic "$metainfo" || fail "appstreamcli validate"
grep -q '<launchable type="desktop-id">brewtick.desktop</launchable>' "$metainfo" || fail "metainfo launchable"
for lang in $(cat "$source_dir/po/LINGUAS"); do
  grep -q "<summary xml:lang=\"$lang\">" "$metainfo" || fail "the metainfo has no $lang summary"
  [ "$(grep -c "<p xml:lang=\"$lang\">" "$metainfo")" = 2 ] || fail "the metainfo's description is not whole in $lang"
done
for shot in main-qvga.png main-vga.png; do
  grep -q "/docs/$shot</image>" "$metainfo" || fail "metainfo lacks the screenshot $shot"
  [ -f "$source_dir/docs/$shot" ] || fail "the metainfo's screenshot docs/$shot is not in docs/"
done

warnings="$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$root/usr/share/man/man1/brewtick.1.gz" 2>&1 >/dev/null)"
[ -z "$warnings" ] || fail "the manual page has warnings: $warnings"
zcat "$root/usr/share/man/man1/brewtick.1.gz" | grep -q "Brewtick $version" || fail "the manual page's version"

for size in 16 32 48 128 256; do
  png="$root/usr/share/icons/hicolor/${size}x${size}/apps/brewtick.png"
  read -r width height < <(python3 -c 'import struct,sys; d=open(sys.argv[1],"rb").read(24); print(*struct.unpack(">II", d[16:24]))' "$png")
  [ "$width x $height" = "$size x $size" ] || fail "the ${size}x${size} icon is $width x $height"
done

if ((failures)); then
  echo "$failures check(s) failed" >&2
  exit 1
fi
echo "package checks passed: $(du -k "$deb" | cut -f1) KiB, $(echo "$actual" | wc -l) files"
