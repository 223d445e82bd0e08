#!/usr/bin/env bash
# Builds the .deb with CPack and checks it as apt and Debian's tools would: the control fields,
# the dependencies, the file list with its owners and modes, and lintian.
# usage: check-deb.sh BUILD_DIR VERSION FILE_LIST
set -euo pipefail
build=$1 version=$2 file_list=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

cpack --config "$build/CPackConfig.cmake" -B "$work" >"$work/cpack.log" ||
    fail "cpack failed:"$'\n'"$(cat "$work/cpack.log")"
deb="$work/kelvaro_${version}_$(dpkg --print-architecture).deb"
[[ -f "$deb" ]] || fail "cpack wrote no $(basename "$deb"):"$'\n'"$(ls "$work")"

field() { dpkg-deb --field "$deb" "$1"; }
[[ "$(field Package)" == kelvaro ]] || fail "Package is $(field Package)"
[[ "$(field Version)" == "$version" ]] || fail "Version is $(field Version)"
[[ "$(field Architecture)" == "$(dpkg --print-architecture)" ]] || fail "Architecture is $(field Architecture)"
for name in Maintainer Section Priority Homepage Installed-Size; do
    [[ -n "$(field "$name")" ]] || fail "the control file has no $name"
done

# The libraries come from dpkg-shlibdeps with their versions; the fonts and the Qt translations,
# which the program only opens by name, are listed by hand.
depends=$(field Depends | tr ',' '\n' | sed 's/^ *//')
for pkg in libc6 libstdc++6 libqt6core6 libqt6gui6 libqt6widgets6 libqt6svg6 libqt6printsupport6 \
    libsqlite3-0 libmdb3 fonts-noto-cjk fonts-arphic-uming fonts-arphic-ukai fonts-liberation2 \
    qt6-translations-l10n; do
    sed 's/ .*//' <<<"$depends" | grep -qxF "$pkg" || fail "Depends lacks $pkg: $(field Depends)"
done
grep -qF 'libqt6widgets6 (>= ' <<<"$depends" || fail "the Qt dependency carries no version: $(field Depends)"

description=$(field Description)
for text in "Chinese almanac, lunar calendar and folk divination reference" \
    "Kelvaro is a desktop reference" "黄历、万年历、风水与民俗测算的桌面参考书"; do
    [[ "$description" == *"$text"* ]] || fail "the description lacks \"$text\""
done

# Files and links only (directories are whatever holds them), all under /usr and owned by root.
listing=$(dpkg-deb --contents "$deb")
have=$(awk '$1 !~ /^d/ {print $6}' <<<"$listing" | sed 's|^\./usr/||' | LC_ALL=C sort)
want=$(grep -v '^#' "$file_list" | LC_ALL=C sort)
[[ "$have" == "$want" ]] || fail "the package's files differ from $file_list:"$'\n'"$(diff <(echo "$want") <(echo "$have"))"
owners=$(awk '{print $2}' <<<"$listing" | sort -u)
[[ "$owners" == root/root ]] || fail "files not owned by root: $owners"
mode() { awk -v p="./usr/$1" '$6 == p {print $1}' <<<"$listing"; }
[[ "$(mode lib/kelvaro/kelvaro)" == -rwxr-xr-x ]] || fail "the executable's mode is $(mode lib/kelvaro/kelvaro)"
[[ "$(mode lib/kelvaro/VorFile.dll)" == -rw-r--r-- ]] || fail "VorFile.dll's mode is $(mode lib/kelvaro/VorFile.dll)"
grep -qF './usr/bin/kelvaro -> ../lib/kelvaro/kelvaro' <<<"$listing" || fail "bin/kelvaro is not the link"

# lintian is the judge of the rest. What it cannot be satisfied on is overridden, with the reason,
# in packaging/lintian-overrides; informational tags are shown and fail the test as well.
lintian --fail-on error,warning,info --display-info --tag-display-limit 0 "$deb" ||
    fail "lintian found faults in the package"
echo "built and checked $(basename "$deb")"
