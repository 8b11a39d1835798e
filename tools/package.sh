#!/usr/bin/env bash
# Builds the Debian package dist/norvane-monitor_<version>_amd64.deb from a tree built
# already (build/ unless named), the Debian way: debian/ with debhelper, the dependencies
# found by dh_shlibdeps. Nothing is compiled again: debian/rules installs that tree. Then
# checks the package: lintian, the files it holds, the programs it holds, the desktop entry,
# the AppStream metainfo and the man pages.
#   tools/package.sh [BUILD_FOLDER]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)

for tool in dpkg-buildpackage dh lintian desktop-file-validate appstreamcli man; do
  command -v "$tool" >/dev/null || { echo "package.sh: $tool is missing (tools/install-deps.sh installs it)" >&2; exit 1; }
done
cmake --build "$build" --target norvane-monitor norvane-tool norvane-sim >/dev/null
# The version is the one CMake gave the programs.
version=$("$build/bin/norvane-tool" --version | sed -n 's/^norvane-tool //p')
[ -n "$version" ] || { echo "package.sh: no version from $build/bin/norvane-tool" >&2; exit 1; }

# The package is made in a folder of its own beside the built tree: debian/ with the unit and
# a changelog entry for this version, so the worktree stays as it is.
stage=$build/package/norvane-monitor-$version
rm -rf "$build/package"
mkdir -p "$stage"
cp -r "$root/debian" "$stage/debian"
cp "$root/tools/systemd/norvane-monitor.service" "$stage/debian/norvane-monitor.service"
cp "$root/tools/systemd/norvane-monitor@.service" "$stage/debian/norvane-monitor@.service"
commit=$(git -C "$root" rev-parse --short HEAD 2>/dev/null || echo unknown)
when=$(git -C "$root" log -1 --format=%cD 2>/dev/null || date -R)
cat >"$stage/debian/changelog" <<CHANGES
norvane-monitor ($version) unstable; urgency=medium

  * Version $version, from commit $commit.

 -- Norvane Dev <dev@norvane.example>  $when
CHANGES
(cd "$stage" && NV_BUILD="$build" dpkg-buildpackage --build=binary --no-sign --no-check-builddeps \
  >"$build/package/build.log" 2>&1) || { tail -40 "$build/package/build.log" >&2; exit 1; }
deb=norvane-monitor_${version}_amd64.deb
mkdir -p "$root/dist"
mv "$build/package/$deb" "$root/dist/$deb"
deb=$root/dist/$deb
echo "package: $deb"

faults=0
fault() { echo "FAILED: $*" >&2; faults=$((faults + 1)); }

echo "== lintian"
lintian --display-info --fail-on error,warning "$deb" || fault "lintian"

extract=$(mktemp -d)
trap 'rm -rf "$extract"' EXIT
dpkg-deb -x "$deb" "$extract"
expected=(
  usr/bin/norvane-monitor usr/bin/norvane-tool usr/bin/norvane-sim
  usr/share/norvane-monitor/XML/tblLng.xml usr/share/norvane-monitor/Scripts/alarm.bat
  usr/share/norvane-monitor/Scripts/ResuscitateSerialPort.bat usr/share/norvane-monitor/help/en/index.html
  usr/share/norvane-monitor/help/it/index.html
  usr/share/applications/example.norvane.Monitor.desktop usr/share/metainfo/example.norvane.Monitor.metainfo.xml
  usr/share/mime/packages/norvane-monitor.xml usr/share/icons/hicolor/scalable/apps/example.norvane.Monitor.svg
  usr/share/icons/hicolor/16x16/apps/example.norvane.Monitor.png usr/share/icons/hicolor/256x256/apps/example.norvane.Monitor.png
  usr/share/man/man1/norvane-monitor.1.gz usr/share/man/man1/norvane-tool.1.gz usr/share/man/man1/norvane-sim.1.gz
  usr/share/bash-completion/completions/norvane-tool lib/systemd/system/norvane-monitor.service
  lib/systemd/system/norvane-monitor@.service usr/share/doc/norvane-monitor/examples/line1.env
  usr/share/doc/norvane-monitor/examples/prometheus/prometheus.yml usr/share/doc/norvane-monitor/examples/prometheus/norvane-rules.yml
  usr/share/doc/norvane-monitor/copyright
)
for file in "${expected[@]}"; do [ -e "$extract/$file" ] || fault "the package lacks /$file"; done

echo "== the programs"
"$extract/usr/bin/norvane-monitor" --version || fault "norvane-monitor --version"
"$extract/usr/bin/norvane-sim" --version || fault "norvane-sim --version"
"$extract/usr/bin/norvane-tool" catalogue >"$extract/catalogue.txt" 2>/dev/null &&
  grep -q "^[0-9]* models" "$extract/catalogue.txt" ||
  fault "norvane-tool catalogue does not find the catalogue in the package"

echo "== desktop entry, metainfo, man pages"
desktop-file-validate "$extract"/usr/share/applications/*.desktop || fault "desktop-file-validate"
appstreamcli validate --no-net "$extract"/usr/share/metainfo/*.xml || fault "appstreamcli validate"
for page in "$extract"/usr/share/man/man1/*.1.gz; do
  warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$page" 2>&1 >/dev/null)
  [ -z "$warnings" ] || fault "man -l $(basename "$page"): $warnings"
done
if command -v systemd-analyze >/dev/null; then
  echo "== systemd-analyze security (offline)"
  systemd-analyze security --offline=true --root="$extract" "$extract/lib/systemd/system/norvane-monitor.service" |
    tail -1 || true
fi

echo "== contents"
dpkg-deb -c "$deb" | awk '{ print $NF }'
echo "installed size: $(dpkg-deb -f "$deb" Installed-Size) KiB; package: $(du -k "$deb" | cut -f1) KiB"
[ "$faults" -eq 0 ] || { echo "package.sh: $faults check(s) failed" >&2; exit 1; }
echo "package.sh: $deb built and checked"
