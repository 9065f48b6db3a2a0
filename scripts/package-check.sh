#!/usr/bin/env bash
# Makes the Debian package from an optimised build folder and checks it as
# a user's machine would meet it: what it holds and depends on, the desktop
# entry, catalogue entry, design-file type and icon as the desktop's own
# tools read them, and the program run from the unpacked package without a
# display. Run by test.sh after the tests; alone:
#   bash scripts/package-check.sh [build folder, default build]
set -euo pipefail
# A build folder named on the command line is where the caller is; the
# default one is in the repository.
if [ $# -gt 0 ]; then build=$(realpath -m "$1"); fi
cd "$(dirname "$0")/.."
repository=$PWD
build=${build:-$repository/build}

fail() {
  echo "package check FAILED: $*" >&2
  exit 1
}

# The value a plain `set(FERRANO_<name> value)` gives in ProductInfo.cmake.
product_value() {
  sed -n -E "s/^set\(FERRANO_$1 \"?([^\")]*)\"?\)$/\1/p" cmake/ProductInfo.cmake
}
version=$(product_value VERSION)
app_id=$(product_value APPLICATION_ID)
if [ -z "$version" ] || [ -z "$app_id" ]; then
  fail "cmake/ProductInfo.cmake gives no FERRANO_VERSION or FERRANO_APPLICATION_ID"
fi

# ---- Make the package -------------------------------------------------------
[ -f "$build/CMakeCache.txt" ] || cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release
deb="$build/ferrano_${version}_$(dpkg --print-architecture).deb"
rm -f "$deb" # a package left from an earlier run must not pass for this one
# cpack first builds whatever is out of date.
if ! (cd "$build" && cpack -G DEB) >"$build/cpack.log" 2>&1; then
  cat "$build/cpack.log" >&2
  fail "cpack could not make the package (log above, kept in $build/cpack.log)"
fi
[ -f "$deb" ] || fail "cpack did not write $deb"
echo "package: $deb"

# ---- What it holds ----------------------------------------------------------
# One line a member: permissions, owner, size, date, time, path [-> target].
listing=$(dpkg-deb -c "$deb")
member_line() { awk -v path="./$1" '$6 == path' <<<"$listing"; }
expect_member() { [ -n "$(member_line "$1")" ] || fail "the package lacks /$1"; }

program_dir=usr/lib/ferrano
expect_member "$program_dir/ferrano"
for language_file in languages/*.lng; do
  expect_member "$program_dir/$(basename "$language_file")"
done
share=usr/share
for member in "applications/$app_id.desktop" "icons/hicolor/scalable/apps/$app_id.svg" \
  "mime/packages/$app_id.xml" "metainfo/$app_id.metainfo.xml"; do
  expect_member "$share/$member"
done
# bin/ holds a relative link, so the program resolves it to the folder
# where its language files lie, wherever the tree is unpacked.
[ "$(member_line usr/bin/ferrano | awk '{print $1 $7 $8}')" = "lrwxrwxrwx->../lib/ferrano/ferrano" ] ||
  fail "/usr/bin/ferrano is not a link to ../lib/ferrano/ferrano: $(member_line usr/bin/ferrano)"

# Tests, benchmarks and fuzz targets stay out: the program is the one
# executable file.
stray_executables=$(awk -v program="./$program_dir/ferrano" '$1 ~ /^-/ && $1 ~ /x/ && $6 != program {print $6}' <<<"$listing")
[ -z "$stray_executables" ] || fail "executables other than the program in the package: $stray_executables"
stray_build_files=$(awk '{print $6}' <<<"$listing" | grep -iE 'test|bench|fuzz|gtest|gmock|CMakeFiles' || true)
[ -z "$stray_build_files" ] || fail "build or test files in the package: $stray_build_files"

# ---- What it says about itself ----------------------------------------------
[ "$(dpkg-deb -f "$deb" Package)" = ferrano ] || fail "package name is '$(dpkg-deb -f "$deb" Package)', not ferrano"
[ "$(dpkg-deb -f "$deb" Version)" = "$version" ] ||
  fail "package version is '$(dpkg-deb -f "$deb" Version)', ProductInfo.cmake says $version"
depends=$(dpkg-deb -f "$deb" Depends)
# libqt6gui6 also carries the platform plugins, the offscreen one that
# commands without a display use among them.
for library in libqt6core6 libqt6gui6 libqt6widgets6 libqt6printsupport6 libqt6svg6; do
  grep -qE "(^|[ ,])$library([ ,(]|$)" <<<"$depends" || fail "the package does not depend on $library: Depends: $depends"
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
unpacked="$work/root"
dpkg-deb -x "$deb" "$unpacked"

# ---- The desktop's files, as its tools read them ----------------------------
desktop_file="$unpacked/$share/applications/$app_id.desktop"
metainfo_file="$unpacked/$share/metainfo/$app_id.metainfo.xml"
mime_file="$unpacked/$share/mime/packages/$app_id.xml"
icon_file="$unpacked/$share/icons/hicolor/scalable/apps/$app_id.svg"

desktop-file-validate "$desktop_file" || fail "desktop-file-validate refuses $desktop_file (above)"
appstreamcli validate --no-net "$metainfo_file" || fail "appstreamcli refuses $metainfo_file (above)"
xmllint --noout "$mime_file" "$icon_file" || fail "the file type or the icon is not well-formed XML (above)"
[ "$(xmllint --xpath 'local-name(/*)' "$icon_file")" = svg ] || fail "the icon's root element is not <svg>"

desktop_key() { sed -n "s/^$1=//p" "$desktop_file"; }
exec_line=$(desktop_key Exec)
# A double click on a design file starts the program with the file's path.
[ "$exec_line" = "ferrano %f" ] || fail "the desktop entry's Exec is '$exec_line', not 'ferrano %f'"
[ "$(desktop_key Icon)" = "$app_id" ] || fail "the desktop entry's Icon is '$(desktop_key Icon)', not $app_id"
design_type=$(desktop_key MimeType)
design_type=${design_type%;}
[ -n "$design_type" ] || fail "the desktop entry names no MimeType"

catalogue_value() { xmllint --xpath "string($1)" "$metainfo_file"; }
[ "$(catalogue_value /component/launchable)" = "$app_id.desktop" ] ||
  fail "the catalogue entry launches '$(catalogue_value /component/launchable)', not $app_id.desktop"
[ "$(catalogue_value /component/provides/mediatype)" = "$design_type" ] ||
  fail "the catalogue entry's file type is '$(catalogue_value /component/provides/mediatype)', the desktop entry's $design_type"
released=$(xmllint --xpath 'string(/component/releases/release[1]/@version)' "$metainfo_file")
[ "$released" = "$version" ] || fail "the catalogue entry's newest release is '$released', ProductInfo.cmake says $version"

# The file type as the desktop's database compiles it: design files by
# their extension, shown as JSON where nothing knows the type itself.
mime_database="$work/mime"
mkdir -p "$mime_database/packages"
cp "$mime_file" "$mime_database/packages/"
update-mime-database "$mime_database" >/dev/null 2>&1 || fail "update-mime-database refuses $mime_file"
grep -qxF "$design_type application/json" "$mime_database/subclasses" ||
  fail "$design_type is not compiled as a kind of application/json"
awk -F: -v type="$design_type" '$2 == type && $3 == "*.ferrano" {found = 1} END {exit !found}' "$mime_database/globs2" ||
  fail "*.ferrano is not compiled as $design_type (the desktop entry's MimeType)"

# ---- The program from the package, without a display ------------------------
# No display and a home of its own, as over a remote shell; the link in
# bin/ is what a user starts.
program="$unpacked/usr/bin/ferrano"
run_packaged() {
  env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" \
    "$program" "$@"
}

status=0
version_output=$(run_packaged --version 2>&1) || status=$?
[ "$status" -eq 0 ] || fail "'ferrano --version' from the package exited with $status: $version_output"
grep -qE "(^|[^0-9.])${version//./\\.}([^0-9.]|$)" <<<"$version_output" ||
  fail "'ferrano --version' does not give version $version: $version_output"

example="$repository/examples/classroom.ferrano"
[ -f "$example" ] || fail "the example design $example is missing"
report="$work/out.rtf"
report_output=$(run_packaged --report "$example" -o "$report" 2>&1) || status=$?
[ "$status" -eq 0 ] || fail "'ferrano --report $example -o $report' from the package exited with $status: $report_output"
[ -s "$report" ] || fail "'ferrano --report' exited 0 but wrote no report"
[ "$(head -c 6 "$report")" = '{\rtf1' ] || fail "the report does not start with {\\rtf1: $(head -c 60 "$report")"

echo "package check passed: $(basename "$deb")"
