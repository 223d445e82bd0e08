#!/usr/bin/env bash
# Installs the build into a fresh prefix and checks it as a desktop would use it: the file list,
# the link on the PATH, the program started from there until its first frame, the command line,
# the desktop entry, the icons and the AppStream metadata.
# usage: check-install.sh BUILD_DIR VERSION FILE_LIST
set -euo pipefail
build=$1 version=$2 file_list=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# A space and Chinese in the prefix: the program folder reaches the connection strings as text.
prefix="$work/安装 目录"
cmake --install "$build" --prefix "$prefix" >"$work/install.log"

want=$(grep -v '^#' "$file_list")
have=$(cd "$prefix" && find . ! -type d | sed 's|^\./||' | LC_ALL=C sort)
[[ "$have" == "$(LC_ALL=C sort <<<"$want")" ]] ||
    fail "installed files differ from $file_list:"$'\n'"$(diff <(LC_ALL=C sort <<<"$want") <(echo "$have"))"

[[ -L "$prefix/bin/kelvaro" && "$(readlink "$prefix/bin/kelvaro")" == ../lib/kelvaro/kelvaro ]] ||
    fail "bin/kelvaro is not the relative link to lib/kelvaro/kelvaro"
[[ -x "$prefix/lib/kelvaro/kelvaro" ]] || fail "lib/kelvaro/kelvaro is not executable"
for db in dream.dll VorFile.dll VorBirth.dll; do
    [[ "$(head -c 15 "$prefix/lib/kelvaro/$db")" == "SQLite format 3" ]] || fail "$db is not an SQLite database"
done

# The program runs in an empty home, so that nothing of the user's reaches it.
export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_CACHE_HOME="$work/home/.cache"
mkdir -p "$HOME"
export LC_ALL=C.UTF-8 QT_QPA_PLATFORM=offscreen

# Called through the link, the program finds its content in the folder the link points to; the
# same holds once the whole tree is moved.
check_content_paths() {
    local folder=$1 help
    help=$("$folder/bin/kelvaro" --help) || fail "--help exited with $?"
    for db in dream.dll VorFile.dll VorBirth.dll; do
        grep -qxF "  $(realpath "$folder")/lib/kelvaro/$db" <<<"$help" ||
            fail "--help does not read $db from $folder/lib/kelvaro:"$'\n'"$help"
    done
}
check_content_paths "$prefix"
mv "$prefix" "$work/moved"
prefix="$work/moved"
check_content_paths "$prefix"

[[ "$("$prefix/bin/kelvaro" --version)" == "Kelvaro 黄历 $version" ]] || fail "--version does not say $version"
set +e
err=$("$prefix/bin/kelvaro" --no-such-option 2>&1 >/dev/null)
code=$?
set -e
[[ $code -eq 2 && "$err" == *"未知的选项“--no-such-option”"* ]] ||
    fail "an unknown option gave exit code $code and: $err"

# KELVARO_QUIT_WHEN_SHOWN ends the program once its main window has drawn its first frame.
KELVARO_QUIT_WHEN_SHOWN=1 timeout 120 "$prefix/bin/kelvaro" >"$work/run.log" 2>&1 ||
    fail "the installed program did not reach its first frame (exit $?):"$'\n'"$(cat "$work/run.log")"

desktop="$prefix/share/applications/kelvaro.desktop"
desktop-file-validate "$desktop" || fail "desktop-file-validate rejects kelvaro.desktop"
# The entry starts the program on the PATH with the icon the theme holds.
entry() { sed -n "s/^$1=//p" "$desktop"; }
[[ "$(entry Exec)" == kelvaro && "$(entry Icon)" == kelvaro ]] || fail "Exec or Icon is not kelvaro"
[[ "$(entry 'Name\[zh_CN\]')" == "Kelvaro 黄历" ]] || fail "Name[zh_CN] is not Kelvaro 黄历"

for png in "$prefix"/share/icons/hicolor/*x*/apps/kelvaro.png; do
    size=${png%/apps/*}
    size=${size##*/}
    # Width and height are the big-endian words at bytes 16 and 20 of a PNG.
    read -r w h < <(od -An -tu4 --endian=big -j16 -N8 "$png")
    [[ "${w}x${h}" == "$size" ]] || fail "$png is ${w}x${h}, not $size"
done

metainfo=("$prefix"/share/metainfo/*.metainfo.xml)
appstreamcli validate --no-net "${metainfo[@]}" || fail "appstreamcli rejects the metadata"
# The whole tree as a software centre reads it: the metadata with its desktop entry and icons.
appstreamcli validate-tree --no-net "$prefix" || fail "appstreamcli rejects the installed tree"
grep -qF "<release version=\"$version\"" "${metainfo[@]}" || fail "the metadata has no release $version"
categories=$(sed -n 's|.*<category>\(.*\)</category>.*|\1;|p' "${metainfo[@]}" | tr -d '\n')
[[ "$categories" == "$(entry Categories)" ]] ||
    fail "the metadata's categories $categories differ from the entry's $(entry Categories)"
grep -qF "<launchable type=\"desktop-id\">kelvaro.desktop</launchable>" "${metainfo[@]}" ||
    fail "the metadata does not launch kelvaro.desktop"

gzip -dc "$prefix/share/doc/kelvaro/changelog.gz" >"$work/changelog"
changelog_version=$(dpkg-parsechangelog -l "$work/changelog" -S Version)
[[ "$changelog_version" == "$version" ]] || fail "the changelog's newest entry is $changelog_version, not $version"
echo "installed and started from $prefix"
