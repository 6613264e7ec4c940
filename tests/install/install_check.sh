#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# install_check.sh CHECK: one check of the installed program (see CMakeLists.txt beside it).
# Output is taken into variables before it is searched: with pipefail, a grep -q or head that
# stops reading early would fail the check through the writer's broken pipe.
# BUILD_DIR, SOURCE_DIR, WORK, VERSION, DEBIAN_REVISION, APP_ID, CMAKE, CPACK, GENERATOR and
# LAUNCHER (the compiler launcher of the build, or nothing) come from CTest.
set -euo pipefail

destdir=$WORK/destdir
prefix=/usr
root=$destdir$prefix

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

expect_equal() { # what expected actual
    [ "$2" = "$3" ] || fail "$1: expected [$2], got [$3]"
}

# Runs a command that must succeed and print nothing on standard error.
quietly() {
    local err
    err=$(mktemp)
    if ! "$@" 2>"$err"; then
        cat "$err" >&2
        fail "failed: $*"
    fi
    if [ -s "$err" ]; then
        cat "$err" >&2
        fail "warnings from: $*"
    fi
    rm -f "$err"
}

fresh_dir() {
    rm -rf "$1"
    mkdir -p "$1"
}

into_destdir() {
    fresh_dir "$destdir"
    DESTDIR=$destdir "$CMAKE" --install "$BUILD_DIR" --prefix "$prefix" >/dev/null
    for f in bin/ruskel bin/ruskel-browser bin/ruskel-query bin/ruskel-demo-data \
        libexec/ruskel-browser/ruskel-first-start share/ruskel-browser/jcc-jcg-ku.txt \
        "share/applications/$APP_ID.desktop" "share/metainfo/$APP_ID.metainfo.xml" \
        "share/icons/hicolor/scalable/apps/$APP_ID.svg" \
        share/man/man1/ruskel.1.gz share/man/man1/ruskel-query.1.gz \
        share/man/man1/ruskel-demo-data.1.gz share/man/man1/ruskel-browser.1.gz \
        share/man/ja/man1/ruskel.1.gz share/man/ja/man1/ruskel-browser.1.gz \
        share/doc/ruskel-browser/copyright share/doc/ruskel-browser/changelog.Debian.gz; do
        [ -f "$root/$f" ] || fail "not installed: $f"
    done
    # The launcher's page is a link to the program's, in both languages.
    for dir in share/man/man1 share/man/ja/man1; do
        [ -L "$root/$dir/ruskel-browser.1.gz" ] || fail "$dir/ruskel-browser.1.gz is no link"
        expect_equal "$dir/ruskel-browser.1.gz links to" ruskel.1.gz \
            "$(readlink "$root/$dir/ruskel-browser.1.gz")"
    done
}

installed_programs_run() {
    local out
    out=$("$root/bin/ruskel-query" --version)
    expect_equal "ruskel-query --version" "ruskel-query $VERSION" "$out"
    out=$("$root/bin/ruskel-demo-data" --version)
    expect_equal "ruskel-demo-data --version" "ruskel-demo-data $VERSION" "$out"
    out=$("$root/bin/ruskel-query" --help)
    grep -q '^usage: ruskel-query' <<<"$out" || fail "ruskel-query --help"

    # The demo tool finds its place list in the installed tree, relative to itself.
    local demo=$WORK/demo
    rm -rf "$demo"
    (cd "$WORK" && "$root/bin/ruskel-demo-data" "$demo" >/dev/null)
    for f in HAMLOG.DBS HAMLOG.DBR HAMLOG.MAS; do
        [ -s "$demo/$f" ] || fail "ruskel-demo-data did not write $f"
    done
    out=$(cd "$demo" && "$root/bin/ruskel-query" load)
    out=${out%%$'\n'*}
    expect_equal "installed ruskel-query load on the demo folder" "qso_count 400" "$out"
}

# The launcher is run from a copy beside a stand-in for the program that reports where and how
# it was started.
launcher_starts_in_the_user_folder() {
    local t=$WORK/launcher
    fresh_dir "$t"
    mkdir -p "$t/bin" "$t/home"
    cp "$root/bin/ruskel-browser" "$t/bin/"
    cat >"$t/bin/ruskel" <<'STANDIN'
#!/bin/sh
printf '%s|%s|%s\n' "$(pwd)" "$#" "$*"
STANDIN
    chmod +x "$t/bin/ruskel"
    local home=$t/home
    local folder=$home/.config/ruskel-browser
    local out

    out=$(cd / && env -u XDG_CONFIG_HOME HOME="$home" "$t/bin/ruskel-browser")
    expect_equal "default folder" "$folder|1|$folder/RUSKEL.CFG" "$out"
    [ -f "$folder/RUSKEL.CFG" ] || fail "no RUSKEL.CFG written"
    grep -q $'\r$' "$folder/RUSKEL.CFG" || fail "RUSKEL.CFG lines do not end in CR LF"
    # No line of the starter file may set a key: a key line has a colon as its fourth character.
    if [[ $(cut -c4 "$folder/RUSKEL.CFG") == *:* ]]; then
        fail "a line of the starter RUSKEL.CFG sets a key"
    fi

    out=$(cd / && XDG_CONFIG_HOME=relative/dir HOME="$home" "$t/bin/ruskel-browser")
    expect_equal "relative XDG_CONFIG_HOME is ignored" "$folder|1|$folder/RUSKEL.CFG" "$out"

    out=$(cd / && XDG_CONFIG_HOME="$t/xdg" HOME="$home" "$t/bin/ruskel-browser")
    expect_equal "XDG_CONFIG_HOME" "$t/xdg/ruskel-browser|1|$t/xdg/ruskel-browser/RUSKEL.CFG" "$out"

    # The first-start helper where the package installs it: run with the folder before the
    # program when no configuration file is named; its Cancel (status 1) starts nothing.
    mkdir -p "$t/libexec/ruskel-browser"
    cat >"$t/libexec/ruskel-browser/ruskel-first-start" <<'HELPER'
#!/bin/sh
printf '%s\n' "$*" >"$HELPER_CALLS"
exit "$HELPER_STATUS"
HELPER
    chmod +x "$t/libexec/ruskel-browser/ruskel-first-start"
    local calls=$t/helper_calls
    out=$(cd / && env -u XDG_CONFIG_HOME HOME="$home" HELPER_CALLS="$calls" HELPER_STATUS=1 \
        "$t/bin/ruskel-browser")
    expect_equal "Cancel in the first-start window starts nothing" "" "$out"
    expect_equal "the first-start helper is given the folder" "$folder" "$(cat "$calls")"
    out=$(cd / && env -u XDG_CONFIG_HOME HOME="$home" HELPER_CALLS="$calls" HELPER_STATUS=0 \
        "$t/bin/ruskel-browser")
    expect_equal "after the first-start helper" "$folder|1|$folder/RUSKEL.CFG" "$out"
    rm -f "$calls"
    out=$(cd / && env -u XDG_CONFIG_HOME HOME="$home" HELPER_CALLS="$calls" HELPER_STATUS=1 \
        "$t/bin/ruskel-browser" "/my dir/my.cfg")
    expect_equal "a named configuration file needs no first start" "$folder|1|/my dir/my.cfg" "$out"
    [ ! -e "$calls" ] || fail "the first-start helper ran for a named configuration file"
    rm -rf "$t/libexec"

    printf '#01:/somewhere/HAMLOG.DBS\r\n' >"$folder/RUSKEL.CFG"
    out=$(cd / && env -u XDG_CONFIG_HOME HOME="$home" "$t/bin/ruskel-browser" "/my dir/my.cfg")
    expect_equal "a named configuration file" "$folder|1|/my dir/my.cfg" "$out"
    expect_equal "an existing RUSKEL.CFG is kept" "#01:/somewhere/HAMLOG.DBS" \
        "$(tr -d '\r' <"$folder/RUSKEL.CFG")"

    # The starter file leaves the program's defaults: the files of the folder itself load.
    local user=$t/user
    out=$(cd / && XDG_CONFIG_HOME="$user" HOME="$home" "$t/bin/ruskel-browser")
    "$root/bin/ruskel-demo-data" "$user/ruskel-browser" >/dev/null
    out=$(cd "$user/ruskel-browser" && "$root/bin/ruskel-query" --config RUSKEL.CFG load)
    out=${out%%$'\n'*}
    expect_equal "load with the starter RUSKEL.CFG" "qso_count 400" "$out"
}

desktop_entry_is_valid() {
    local entry=$root/share/applications/$APP_ID.desktop
    quietly_hints_allowed desktop-file-validate "$entry"
    for key in "Name[ja]=" "Comment[ja]=" "Exec=ruskel-browser" "Icon=$APP_ID"; do
        awk -v key="$key" 'index($0, key) == 1 { found = 1 } END { exit !found }' "$entry" ||
            fail "desktop entry lacks $key"
    done
    grep -Eq '^Categories=(.*;)?HamRadio;' "$entry" || fail "not in the HamRadio category"
    grep -Eq '^Categories=(.*;)?Utility;' "$entry" || fail "not in the Utility category"
}

# desktop-file-validate prints hints (suggestions) on standard output; errors and warnings fail.
quietly_hints_allowed() {
    local out
    out=$("$@" 2>&1) || {
        echo "$out" >&2
        fail "failed: $*"
    }
    if [ -n "$(grep -v ': hint: ' <<<"$out")" ]; then
        echo "$out" >&2
        fail "warnings from: $*"
    fi
}

metainfo_is_valid() {
    quietly appstreamcli validate --no-net "$root/share/metainfo/$APP_ID.metainfo.xml"
    # The tree check also finds the desktop entry and the icon the metadata names.
    quietly appstreamcli validate-tree --no-net "$root"
    grep -q "<release version=\"$VERSION\"" "$root/share/metainfo/$APP_ID.metainfo.xml" ||
        fail "the metadata does not name release $VERSION"
}

# The pages are read in a UTF-8 locale, as the marks and the Japanese text need.
man_pages_render_without_warnings() {
    local man_dir=$root/share/man
    render_page_without_warnings "$man_dir/man1/ruskel.1.gz" "EXIT STATUS" \
        NAME "STARTING FROM THE DESKTOP MENU" FILES CONFIGURATION "STATE FILE"
    render_page_without_warnings "$man_dir/man1/ruskel-query.1.gz" "EXIT STATUS" NAME COMMANDS OPTIONS
    render_page_without_warnings "$man_dir/man1/ruskel-demo-data.1.gz" "EXIT STATUS" NAME OPTIONS
    render_page_without_warnings "$man_dir/ja/man1/ruskel.1.gz" "終了ステータス" \
        "名前" "デスクトップのメニューからの起動" "ファイル" "環境設定ファイル" "状態ファイル"
    # man finds the pages by name in the installed tree, the launcher's through its link.
    local page out
    for page in ruskel ruskel-browser ruskel-query ruskel-demo-data; do
        out=$(LC_ALL=C.UTF-8 MANWIDTH=80 man -M "$man_dir" "$page" 2>&1) || fail "man $page: $out"
        grep -q "^RUSKEL" <<<"$out" || fail "man $page shows no page of the program: $out"
    done
    out=$(LC_ALL=C.UTF-8 MANWIDTH=80 man -M "$man_dir" ruskel-browser)
    grep -q '^ *ruskel, ruskel-browser - ' <<<"$out" || fail "man ruskel-browser is not ruskel(1)"
}

# gzip -9n: file(1) says "max compression" and, as no name or time stamp is stored, names none.
expect_compressed_for_debian() { # file
    local what
    what=$(file -L "$1")
    [[ $what == *"gzip compressed data"*"max compression"* ]] || fail "$1: not gzip -9: $what"
    [[ $what != *"was \""* && $what != *"last modified"* ]] ||
        fail "$1 keeps a file name or time stamp (no gzip -n): $what"
}

render_page_without_warnings() { # file.gz section...
    local file=$1 out section
    shift
    expect_compressed_for_debian "$file"
    quietly bash -c 'set -o pipefail; gzip -dc "$1" | groff -ww -k -man -Tutf8 -z' page "$file"
    out=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings=w -l "$file" 2>"$WORK/man.err")
    if [ -s "$WORK/man.err" ]; then
        cat "$WORK/man.err" >&2
        fail "man -l $file warned"
    fi
    for section in "$@"; do
        grep -qx "$section" <<<"$out" || fail "$file renders no section $section"
    done
    grep -q "Ruskel Browser $VERSION" <<<"$out" || fail "$file does not name version $VERSION"
}

debian_package() {
    local out_dir=$WORK/package
    fresh_dir "$out_dir"
    (cd "$BUILD_DIR" && "$CPACK" -G DEB -B "$out_dir" >/dev/null)
    local deb
    deb=$(ls "$out_dir"/ruskel-browser_"$VERSION-$DEBIAN_REVISION"_*.deb)
    local depends
    depends=$(dpkg-deb --field "$deb" Depends)
    echo "Depends: $depends"
    for dep in libqt6widgets6 libqt6gui6 libqt6core6 libicu fonts-ipafont-gothic fonts-ipafont-mincho \
        libstdc++6 libqt6svg6; do
        [[ $depends == *"$dep"* ]] || fail "the package does not depend on $dep"
    done
    expect_equal "package version" "$VERSION-$DEBIAN_REVISION" "$(dpkg-deb --field "$deb" Version)"
    expect_equal "package section" hamradio "$(dpkg-deb --field "$deb" Section)"
    local contents
    contents=$(dpkg-deb --contents "$deb" | awk '{print $6}')
    for f in ./usr/bin/ruskel ./usr/bin/ruskel-browser ./usr/bin/ruskel-query \
        ./usr/bin/ruskel-demo-data ./usr/share/ruskel-browser/jcc-jcg-ku.txt \
        "./usr/share/applications/$APP_ID.desktop" "./usr/share/metainfo/$APP_ID.metainfo.xml" \
        "./usr/share/icons/hicolor/scalable/apps/$APP_ID.svg" \
        ./usr/share/man/man1/ruskel.1.gz ./usr/share/man/man1/ruskel-query.1.gz \
        ./usr/share/man/man1/ruskel-demo-data.1.gz ./usr/share/man/man1/ruskel-browser.1.gz \
        ./usr/share/man/ja/man1/ruskel.1.gz ./usr/share/man/ja/man1/ruskel-browser.1.gz \
        ./usr/share/doc/ruskel-browser/copyright ./usr/share/doc/ruskel-browser/changelog.Debian.gz; do
        grep -qxF "$f" <<<"$contents" || fail "the package lacks $f"
    done
    if grep -Eq 'gtest|gmock|benchmark|_test' <<<"$contents"; then
        fail "the package holds test files"
    fi
    local tree=$WORK/package-tree
    fresh_dir "$tree"
    dpkg-deb -x "$deb" "$tree"
    expect_package_documents "$tree"
    expect_stripped "$tree"
    lintian_accepts "$deb"
}

# The copyright file in the machine-readable form, and the changelog whose latest entry is this
# version with the package's revision, compressed as Debian has it.
expect_package_documents() { # unpacked tree
    local doc=$1/usr/share/doc/ruskel-browser
    local first
    first=$(head -n 1 "$doc/copyright")
    expect_equal "copyright format" \
        "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/" "$first"
    grep -qx 'License: Expat' "$doc/copyright" || fail "the copyright file names no Expat licence"
    grep -q 'Copyright (c) 2026 The Ruskel Browser developers' "$SOURCE_DIR/LICENSE" ||
        fail "LICENSE names no copyright holder"
    expect_compressed_for_debian "$doc/changelog.Debian.gz"
    local version changelog=$WORK/changelog.Debian
    gzip -dc "$doc/changelog.Debian.gz" >"$changelog"
    version=$(dpkg-parsechangelog -l "$changelog" -S Version)
    expect_equal "latest changelog version" "$VERSION-$DEBIAN_REVISION" "$version"
}

# The programs of the package: no symbol table, no debug information, no compiler notes.
expect_stripped() { # unpacked tree
    local program sections
    for program in ruskel ruskel-query ruskel-demo-data; do
        sections=$(readelf -S -W "$1/usr/bin/$program")
        for section in .symtab .debug_info .comment; do
            if grep -qF " $section " <<<"$sections"; then
                fail "$program keeps its $section section"
            fi
        done
    done
}

# lintian, errors and warnings failing the check; what it reports besides (information) is shown.
# The package's overrides (packaging/debian/lintian-overrides) give their reasons.
lintian_accepts() { # deb
    command -v lintian >/dev/null || fail "lintian is not installed (scripts/install-deps.sh installs it)"
    local out status=0
    out=$(lintian --fail-on error,warning --display-info "$1" 2>&1) || status=$?
    echo "$out"
    [ "$status" -eq 0 ] || fail "lintian failed on $(basename "$1") (status $status)"
    if grep -Eq '^[EW]: ' <<<"$out"; then
        fail "lintian reports errors or warnings on $(basename "$1")"
    fi
}

# The package as the package preset builds it: the programs alone, compiled and linked with the
# hardened flags of dpkg-buildflags. Its binaries must show every hardening feature Debian 12's
# dpkg-buildflags turns on (hardening-check, except control-flow protection, which that
# dpkg-buildflags does not ask for), BIND_NOW and fortified functions in readelf; lintian must
# accept the package, and man must find the pages in the unpacked tree.
hardened_package() {
    local build=$WORK/hardened-build out_dir=$WORK/hardened-package tree=$WORK/hardened-tree
    # The build folder stays from one run to the next, as build/ does: the configure below
    # applies the preset again, and the build is incremental.
    mkdir -p "$build"
    fresh_dir "$out_dir"
    fresh_dir "$tree"
    local launcher=()
    if [ -n "${LAUNCHER:-}" ]; then launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER="$LAUNCHER"); fi
    (cd "$SOURCE_DIR" && "$CMAKE" --preset package -B "$build" "${launcher[@]}") >"$build.log" 2>&1 || {
        cat "$build.log" >&2
        fail "the package preset did not configure"
    }
    grep -q 'dpkg-buildflags LDFLAGS: .*-z,now' "$build.log" || fail "the preset took no bind-now flag"
    "$CMAKE" --build "$build" --parallel "$(nproc)" >>"$build.log" 2>&1 || {
        tail -n 40 "$build.log" >&2
        fail "the package preset did not build"
    }
    (cd "$build" && "$CPACK" -G DEB -B "$out_dir" >/dev/null)
    local deb
    deb=$(ls "$out_dir"/ruskel-browser_"$VERSION-$DEBIAN_REVISION"_*.deb)
    dpkg-deb -x "$deb" "$tree"

    local program binary dynamic
    for program in ruskel ruskel-query ruskel-demo-data; do
        binary=$tree/usr/bin/$program
        dynamic=$(readelf -d -W "$binary")
        grep -Eq '\(FLAGS\) +BIND_NOW' <<<"$dynamic" || fail "$program: no BIND_NOW"
        grep -Eq '\(FLAGS_1\) +Flags: .*NOW' <<<"$dynamic" || fail "$program: no NOW flag"
        grep -q 'GNU_RELRO' <<<"$(readelf -l -W "$binary")" || fail "$program: no RELRO segment"
        grep -Eq ' __[a-z0-9_]+_chk' <<<"$(readelf --dyn-syms -W "$binary")" ||
            fail "$program calls no fortified function"
        if command -v hardening-check >/dev/null; then
            quietly hardening-check --nocfprotection "$binary"
        fi
    done
    expect_stripped "$tree"
    expect_package_documents "$tree"
    local out
    out=$(LC_ALL=C.UTF-8 MANWIDTH=80 man -M "$tree/usr/share/man" ruskel) || fail "man ruskel"
    grep -q "Ruskel Browser $VERSION" <<<"$out" || fail "man ruskel shows another page: $out"
    lintian_accepts "$deb"
}

# A configure with BUILD_TESTING=OFF must not look for GoogleTest or Google Benchmark; with
# BUILD_TESTING=ON the same configure must fail, which shows the packages are really hidden.
configure_without_test_packages() {
    local hide=$SOURCE_DIR/tests/install/hide_test_packages.cmake
    local off=$WORK/configure-off on=$WORK/configure-on
    fresh_dir "$off"
    fresh_dir "$on"
    "$CMAKE" -S "$SOURCE_DIR" -B "$off" -G "$GENERATOR" -DBUILD_TESTING=OFF \
        -DCMAKE_PROJECT_TOP_LEVEL_INCLUDES="$hide" >"$off.log" 2>&1 || {
        cat "$off.log" >&2
        fail "the configure without the test packages failed"
    }
    if grep -Eq '^(GTest|benchmark)_DIR:' "$off/CMakeCache.txt"; then
        fail "the configure without tests recorded a test package"
    fi
    if "$CMAKE" -S "$SOURCE_DIR" -B "$on" -G "$GENERATOR" -DBUILD_TESTING=ON \
        -DCMAKE_PROJECT_TOP_LEVEL_INCLUDES="$hide" >"$on.log" 2>&1; then
        fail "the configure with tests succeeded although GoogleTest was hidden"
    fi
    grep -q "hidden test package looked for: GTest" "$on.log" || {
        cat "$on.log" >&2
        fail "the configure with tests failed for another reason"
    }
}

mkdir -p "$WORK"
"$1"
