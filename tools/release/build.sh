#!/usr/bin/env bash
# Builds the release archives into dist/ (run from the repository root by
# `make release`):
#
#   morvane-<version>-linux-x86-64.tar.gz     every x86-64 level in one file, picked at start-up, static
#                                             (each engine archive also holds morvane-review, for node)
#   morvane-<version>-linux-aarch64.tar.gz    64-bit ARM, linked statically
#   morvane-<version>-windows-x86-64.zip      every x86-64 level in one exe, picked at start-up
#   morvane-<version>-windows-i686.zip        the 32-bit exe, for any Windows
#   morvane-<version>-web.zip                 the web page with the WebAssembly engine, a static site
#   morvane-<version>-source.tar.gz           the sources of the commit built
#   SHA256SUMS
#
# No archive is built profile-guided: with the profile of a bench run
# (MORVANE_PGO=generate, then use) every x86-64 level ran the bench 2 to 5%
# slower than without it.
#
# Needs g++, g++-aarch64-linux-gnu, g++-mingw-w64-x86-64, g++-mingw-w64-i686,
# emscripten, node and npm, zip and git.
set -euo pipefail

jobs=${JOBS:-$(nproc)}
version=$(cat VERSION)
out=build-release
dist=dist

say() { echo "release: $*"; }
fail() { echo "release: $*" >&2; exit 1; }

# configure DIR ARGS...: a Release build without tests in DIR.
configure() {
    local dir=$1
    shift
    cmake --no-warn-unused-cli -S . -B "$dir" -DCMAKE_BUILD_TYPE=Release -DMORVANE_TESTS=OFF "$@" >/dev/null
}
build() {
    local dir=$1
    shift
    cmake --build "$dir" -j "$jobs" --target "$@" >"$dir/build.log" 2>&1 || { tail -30 "$dir/build.log"; fail "build in $dir failed"; }
}

# Every x86-64 level in one static engine that picks its level.
linux_x86_64() {
    local dir=$out/linux-x86-64
    rm -rf "$dir"
    configure "$dir" -DMORVANE_MULTILEVEL=ON -DMORVANE_STATIC=ON
    build "$dir" morvane
    strip -o "$dir/morvane.stripped" "$dir/morvane"
}

linux_aarch64() {
    local dir=$out/linux-aarch64
    rm -rf "$dir"
    configure "$dir" -DCMAKE_TOOLCHAIN_FILE=cmake/aarch64-linux.cmake -DMORVANE_STATIC=ON
    build "$dir" morvane
    aarch64-linux-gnu-strip -o "$dir/morvane.stripped" "$dir/morvane"
}

windows_x86_64() {
    local dir=$out/windows-x86-64
    rm -rf "$dir"
    configure "$dir" -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-x86_64.cmake -DMORVANE_MULTILEVEL=ON
    build "$dir" morvane
    x86_64-w64-mingw32-strip -o "$dir/morvane.stripped" "$dir/morvane.exe"
}

windows_i686() {
    local dir=$out/windows-i686
    rm -rf "$dir"
    configure "$dir" -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-i686.cmake
    build "$dir" morvane
    i686-w64-mingw32-strip -o "$dir/morvane.stripped" "$dir/morvane.exe"
}

# The WebAssembly engine, and the page's static site around it.
web_engine() {
    local dir=$out/web
    rm -rf "$dir"
    NODE_PATH=/usr/share/nodejs emcmake cmake --no-warn-unused-cli -S . -B "$dir" -DCMAKE_BUILD_TYPE=Release \
        -DMORVANE_TESTS=OFF >/dev/null
    NODE_PATH=/usr/share/nodejs build "$dir" morvane
}

# Archives are made the same way every time: files in name order, owned by
# root, dated to the commit.
stamp=$(git log -1 --format=%ct 2>/dev/null || date +%s)

# The game review tool, one script for node 20 (make review); it runs the
# engine that stands beside it.
review_tool() {
    [ -d web/node_modules ] || (cd web && npm ci --no-audit --no-fund >/dev/null)
    node tools/review/build.mjs --out "$out/review/morvane-review" >/dev/null
}

# package NAME ENGINE_FILE ENGINE_NAME FORMAT: dist/NAME.FORMAT holding the
# folder NAME with the engine, the review tool (morvane-review, or
# morvane-review.js on Windows, where node runs it by its name), README.txt
# and LICENSE.
package() {
    local name=$1 engine=$2 engine_name=$3 format=$4
    local stage=$out/stage/$name
    local review_name=morvane-review
    [ "$format" = zip ] && review_name=morvane-review.js
    rm -rf "$stage"
    mkdir -p "$stage"
    cp "$engine" "$stage/$engine_name"
    chmod 755 "$stage/$engine_name"
    cp "$out/review/morvane-review" "$stage/$review_name"
    chmod 755 "$stage/$review_name"
    sed -e "s/@VERSION@/$version/g" -e "s/@ARCHIVE@/$name/g" -e "s/@ENGINE@/$engine_name/g" \
        -e "s/@REVIEW@/$review_name/g" tools/release/README.txt >"$stage/README.txt"
    cp tools/release/LICENSE "$stage/LICENSE"
    touch -d "@$stamp" "$stage" "$stage"/*
    if [ "$format" = tar.gz ]; then
        tar --sort=name --owner=0 --group=0 --numeric-owner --mtime="@$stamp" -C "$out/stage" -cf - "$name" |
            gzip -n -9 >"$dist/$name.tar.gz"
    else
        (cd "$out/stage" && rm -f "../../$dist/$name.zip" && zip -X -q -r "../../$dist/$name.zip" "$name")
    fi
    say "$dist/$name.$format"
}

rm -rf "$dist"
mkdir -p "$dist" "$out"
linux_x86_64
linux_aarch64
windows_x86_64
windows_i686
web_engine
review_tool
package "morvane-$version-linux-x86-64" "$out/linux-x86-64/morvane.stripped" morvane tar.gz
package "morvane-$version-linux-aarch64" "$out/linux-aarch64/morvane.stripped" morvane tar.gz
package "morvane-$version-windows-x86-64" "$out/windows-x86-64/morvane.stripped" morvane.exe zip
package "morvane-$version-windows-i686" "$out/windows-i686/morvane.stripped" morvane.exe zip
git archive --format=tar --prefix="morvane-$version/" HEAD | gzip -n -9 >"$dist/morvane-$version-source.tar.gz"
say "$dist/morvane-$version-source.tar.gz (the committed sources of $(git rev-parse --short HEAD))"
# The site: the page, the engine in engine/ (with its node host), serve.py,
# the licence notices, README.txt and LICENSE.
name=morvane-$version-web
stage=$out/stage/$name
rm -rf "$stage"
[ -d web/node_modules ] || (cd web && npm ci --no-audit --no-fund >/dev/null)
node web/build.mjs --engine "$out/web" --out "$stage"
cp "$out/web/morvane.js" "$stage/engine/morvane.js"
cp tools/web/serve.py "$stage/serve.py"
sed -e "s/@VERSION@/$version/g" -e "s/@ARCHIVE@/$name/g" tools/release/README-web.txt >"$stage/README.txt"
cp tools/release/LICENSE "$stage/LICENSE"
find "$stage" -exec touch -d "@$stamp" {} +
(cd "$out/stage" && rm -f "../../$dist/$name.zip" && find "$name" -print | sort | zip -X -q "../../$dist/$name.zip" -@)
say "$dist/$name.zip"
(cd "$dist" && sha256sum -- *.tar.gz *.zip >SHA256SUMS)
say "$dist/SHA256SUMS"
