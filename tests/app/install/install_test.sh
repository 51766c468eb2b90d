#!/bin/sh
# make install into a staging folder (DESTDIR) with the prefix /usr, as a
# package builder does, and the installation checked as the desktop sees it:
# every part in its place, the desktop entry valid, the file types known to
# the prefix's MIME database (by name and by content), the man pages, and
# the installed tools running from the staging folder on their own engine.
#
#   install_test.sh BUILD_DIR
set -eu

build=$1
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
fail() {
    echo "FAIL: $*" >&2
    exit 1
}

DESTDIR="$stage" cmake --install "$build" --prefix /usr >"$stage/install.log" || fail "cmake --install failed"
usr="$stage/usr"

for f in bin/Kelda2013 bin/kelda bin/kelda-plot share/applications/kelda.desktop share/mime/packages/kelda.xml \
    share/icons/hicolor/scalable/apps/kelda.svg share/icons/hicolor/48x48/apps/kelda.png \
    share/icons/hicolor/256x256/apps/kelda.png share/kelda/manual/contents.tsv \
    share/kelda/manual/user/index.html share/kelda/manual/technical/index.html \
    share/kelda/examples/cantilever.kl4d share/man/man1/kelda.1.gz share/man/man1/kelda-plot.1.gz \
    share/man/man1/Kelda2013.1.gz share/doc/kelda/copyright share/doc/kelda/changelog.gz; do
    [ -s "$usr/$f" ] || fail "$f is not installed"
done
engine=$(find "$usr/lib" -name libKelda2013_DLL.so)
[ -n "$engine" ] || fail "the engine library is not installed"
case "$engine" in */kelda/libKelda2013_DLL.so) ;; *) fail "the engine is not in a private folder: $engine" ;; esac
# No installed data file points back into the build tree.
if grep -rl "$(cd "$build" && pwd)" "$usr/share" >/dev/null 2>&1; then
    fail "an installed file names the build folder"
fi

desktop-file-validate "$usr/share/applications/kelda.desktop" || fail "the desktop entry is not valid"

# The prefix's MIME database: a wall data file by its name, an old one, and
# one whose name says nothing; the report and plot data by name.
update-mime-database "$usr/share/mime" || fail "update-mime-database failed"
cp "$usr/share/kelda/examples/cantilever.kl4d" "$stage/wall.kl4d"
cp "$usr/share/kelda/examples/tied-back.kl4d" "$stage/old.kld"
cp "$usr/share/kelda/examples/three-stages.kl4d" "$stage/wall-without-extension"
printf 'A letter\r\n12 apples and\r\n3 pears\r\n' >"$stage/letter.txt"
: >"$stage/wall.kl4o"
: >"$stage/wall.kl4p"
mkdir -p "$stage/home-data"
mime() { XDG_DATA_DIRS="$usr/share:/usr/share" XDG_DATA_HOME="$stage/home-data" xdg-mime query filetype "$1"; }
for pair in wall.kl4d:application/x-kelda-wall-data old.kld:application/x-kelda-wall-data \
    wall-without-extension:application/x-kelda-wall-data wall.kl4o:text/x-kelda-report \
    wall.kl4p:application/x-kelda-plot-data letter.txt:text/plain; do
    file=${pair%%:*}
    want=${pair#*:}
    got=$(mime "$stage/$file")
    [ "$got" = "$want" ] || fail "$file is recognised as $got, not $want"
done

for page in kelda kelda-plot Kelda2013; do
    zcat "$usr/share/man/man1/$page.1.gz" | grep -q '^\.TH' || fail "$page(1) is not a man page"
    zcat "$usr/share/man/man1/$page.1.gz" | grep -q "^\.SH \"\?SEE ALSO" || fail "$page(1) has no SEE ALSO"
done

# The installed programs run from the staging folder.
"$usr/bin/Kelda2013" --version | grep -q "^Kelda2013 2013.4.8$" || fail "Kelda2013 --version"
"$usr/bin/kelda" --version >/dev/null || fail "kelda --version"
"$usr/bin/kelda" run -q "$stage/wall.kl4d" -o "$stage/out" || fail "the installed kelda did not analyse an example"
grep -q "END OF ANALYSIS" "$stage/out/wall.kl4o" || fail "the installed kelda wrote no report"
"$usr/bin/kelda-plot" "$stage/out/wall.kl4p" --graph deflection --out "$stage/out/deflection.png" ||
    fail "the installed kelda-plot did not draw"
echo "installed into a staging folder: $(find "$usr" -type f | wc -l) files, desktop entry, MIME types and programs checked"
