#!/bin/sh
# make package: the Debian package built by CPack from the build tree, then
# checked without touching the system: its control data and contents
# (dpkg-deb), lintian with no errors, apt's view of its dependencies (a
# simulated install), and a real install and removal by dpkg into a root
# folder of its own, which must leave nothing of the package behind.
#
#   package_test.sh BUILD_DIR
set -eu

build=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
    echo "FAIL: $*" >&2
    exit 1
}

(cd "$build" && cpack -G DEB -B "$work/out" >"$work/cpack.log" 2>&1) || {
    cat "$work/cpack.log" >&2
    fail "cpack failed"
}
deb=$(ls "$work"/out/kelda_*_amd64.deb)
[ -f "$deb" ] || fail "no package was made"

dpkg-deb --info "$deb" >"$work/info" || fail "dpkg-deb --info"
for field in "Package: kelda" "Version: 2013.4.8" "Section: science" "Maintainer: " "Depends: .*libqt6widgets6" \
    "Depends: .*libc6" "Depends: .*qt6-qpa-plugins"; do
    grep -q "^ $field" "$work/info" || fail "the control data lack \"$field\""
done
dpkg-deb -c "$deb" | awk '{print $6}' >"$work/contents"
for f in ./usr/bin/Kelda2013 ./usr/bin/kelda ./usr/bin/kelda-plot ./usr/share/applications/kelda.desktop \
    ./usr/share/mime/packages/kelda.xml ./usr/share/doc/kelda/copyright ./usr/share/doc/kelda/changelog.gz \
    ./usr/share/man/man1/kelda.1.gz ./usr/share/kelda/manual/user/index.html; do
    grep -qx "$f" "$work/contents" || fail "the package does not hold $f"
done
grep -q '/kelda/libKelda2013_DLL.so$' "$work/contents" || fail "the package does not hold the engine"
# Stripped programs: a package carries no debugging information.
dpkg-deb -x "$deb" "$work/root-x"
file "$work/root-x/usr/bin/Kelda2013" | grep -q "stripped" || fail "Kelda2013 is not stripped"
file "$work/root-x/usr/bin/Kelda2013" | grep -q "not stripped" && fail "Kelda2013 is not stripped"

# lintian: no errors (its warnings are listed for the reader of the log).
lintian "$deb" >"$work/lintian" 2>&1 || true
sed 's/^/lintian: /' "$work/lintian"
grep -q '^E:' "$work/lintian" && fail "lintian reports errors"

# apt resolves the dependencies against this system's packages.
apt-get install --simulate --no-install-recommends "$deb" >"$work/apt" 2>&1 || {
    cat "$work/apt" >&2
    fail "apt cannot install the package"
}

# dpkg installs the package into a root of its own and removes it again.
root="$work/root"
mkdir -p "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates"
: >"$root/var/lib/dpkg/status"
: >"$root/var/lib/dpkg/available"
dpkg --root="$root" --force-depends --force-script-chrootless -i "$deb" >"$work/dpkg-i" 2>&1 || {
    cat "$work/dpkg-i" >&2
    fail "dpkg could not install the package"
}
[ -x "$root/usr/bin/Kelda2013" ] || fail "dpkg installed no Kelda2013"
dpkg --root="$root" -s kelda | grep -q "^Status: install ok installed" || fail "dpkg does not list the package as installed"
dpkg --root="$root" --force-script-chrootless -r kelda >"$work/dpkg-r" 2>&1 || {
    cat "$work/dpkg-r" >&2
    fail "dpkg could not remove the package"
}
left=$(find "$root" -mindepth 1 -not -path "$root/var/lib/dpkg*" -not -type d)
[ -z "$left" ] || fail "removing the package left $left"
echo "package $(basename "$deb"): lintian without errors, installed and removed by dpkg"
