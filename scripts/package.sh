#!/usr/bin/env bash
# Builds the Debian package brewtick_<version>_<arch>.deb from a release build
# and checks it with lintian.
#
#   scripts/package.sh [--build-dir DIR] [--out DIR] [--install]
#
# --build-dir packages an existing, configured build instead (the package test
# uses the debug build's); --out is where the .deb goes (default: here);
# --install then installs it with apt-get (as root directly, as a user with sudo;
# without sudo it says what to run as root).
set -euo pipefail
root_dir="$(cd "$(dirname "$0")/.." && pwd)"
build_dir=""
out_dir="$PWD"
install=""
while (($#)); do
  case "$1" in
    --build-dir) build_dir="$(realpath "$2")"; shift 2 ;;
    --out) out_dir="$(realpath "$2")"; shift 2 ;;
    --install) install=1; shift ;;
    *) echo "usage: scripts/package.sh [--build-dir DIR] [--out DIR] [--install]" >&2; exit 2 ;;
  esac
done
cd "$root_dir"
if [ -z "$build_dir" ]; then
  scripts/setup-debian.sh
  # A release build of its own, with all of the distribution's hardening flags.
  export DEB_BUILD_MAINT_OPTIONS="hardening=+all"
  build_dir="$root_dir/build/package"
  cmake --preset release -B "$build_dir" \
    -DCMAKE_CXX_FLAGS="$(dpkg-buildflags --get CXXFLAGS) $(dpkg-buildflags --get CPPFLAGS)" \
    -DCMAKE_C_FLAGS="$(dpkg-buildflags --get CFLAGS) $(dpkg-buildflags --get CPPFLAGS)" \
    -DCMAKE_EXE_LINKER_FLAGS="$(dpkg-buildflags --get LDFLAGS)" >/dev/null
fi
cmake --build "$build_dir" --target brewtick

version="$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build_dir/CMakeCache.txt")"
arch="$(dpkg --print-architecture)"
[ -n "$version" ] || { echo "package.sh: no project version in $build_dir" >&2; exit 1; }
deb="$out_dir/brewtick_${version}_${arch}.deb"

# Laid out as a source tree's debian/ folder, which dpkg-shlibdeps expects.
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
stage="$work/debian/brewtick"
DESTDIR="$stage" cmake --install "$build_dir" --prefix /usr --strip >/dev/null

doc="$stage/usr/share/doc/brewtick"
mkdir -p "$doc"
sed "s/@VERSION@/$version/" install/debian/copyright > "$doc/copyright"
# Dated by the last commit, so the same tree gives the same package.
export SOURCE_DATE_EPOCH="${SOURCE_DATE_EPOCH:-$(git log -1 --format=%ct 2>/dev/null || date +%s)}"
changelog_date="$(date -u -R -d "@$SOURCE_DATE_EPOCH")"
sed -e "s/@VERSION@/$version/" -e "s/@DATE@/$changelog_date/" install/debian/changelog | gzip -9n > "$doc/changelog.gz"
gzip -9n "$stage/usr/share/man/man1/brewtick.1"

# dpkg-shlibdeps derives the libraries' packages.
mkdir -p "$stage/DEBIAN"
printf 'Source: brewtick\n\nPackage: brewtick\nArchitecture: any\n' > "$work/debian/control"
shlib_depends="$(cd "$work" && dpkg-shlibdeps -O -edebian/brewtick/usr/bin/brewtick | sed -n 's/^shlibs:Depends=//p')"
[ -n "$shlib_depends" ] || { echo "package.sh: dpkg-shlibdeps found no libraries" >&2; exit 1; }

find "$stage" -type d -exec chmod 0755 {} +
find "$stage" -type f -exec chmod 0644 {} +
chmod 0755 "$stage/usr/bin/brewtick"

installed_size="$(du -sk --apparent-size "$stage/usr" | cut -f1)"
# The fonts are not a library: the screen's text is drawn in DejaVu Sans; the
# recommended ones are the fallback faces for Chinese, Japanese, Korean and emoji.
# HarfBuzz and FriBidi are opened when first needed, so dpkg-shlibdeps cannot see them.
sed -e "s/@VERSION@/$version/" -e "s/@ARCH@/$arch/" -e "s/@INSTALLED_SIZE@/$installed_size/" \
    -e "s/@DEPENDS@/$shlib_depends, libharfbuzz0b, libfribidi0, fonts-dejavu-core/" install/debian/control > "$stage/DEBIAN/control"
(cd "$stage" && find usr -type f -print0 | sort -z | xargs -0 md5sum) > "$stage/DEBIAN/md5sums"
chmod 0644 "$stage/DEBIAN/control" "$stage/DEBIAN/md5sums"

mkdir -p "$out_dir"
dpkg-deb --root-owner-group -Zxz --build "$stage" "$deb" >/dev/null
echo "package.sh: built $deb ($(du -k "$deb" | cut -f1) KiB)"
if command -v lintian >/dev/null; then
  lintian --fail-on error,warning "$deb"
  echo "package.sh: lintian found no errors or warnings"
fi
if [ -n "$install" ]; then
  source "$root_dir/scripts/root.sh"
  need_root "apt-get install -y $deb"
  as_root env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600 install -y "$deb"
fi
