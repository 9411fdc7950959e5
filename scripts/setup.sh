#!/usr/bin/env bash
# Installs the Debian packages the build, the tests, the benchmarks and the fuzzers need, and nothing
# more: recommended packages are left out (groff's alone would bring ImageMagick, Ghostscript and their
# fonts, none of which the build uses). Safe to run again: it installs only what is missing.
set -euo pipefail
# The add-on's own dependencies: libpolyclipping-dev (Clipper), libcurl4-openssl-dev, picojson-dev.
# libboost-dev: Boost.Geometry's R-tree, the simulated host's spatial index of walls.
# Tests and benchmarks: GoogleTest, Google Benchmark; libssl-dev and openssl for the update check's local
# TLS server.
# groff: the user guides are typeset at build time (groff -Tpdf runs gropdf, a Perl program). The PDF
# fonts are the standard ones, which gropdf names without embedding, so no font package is needed;
# perl (only recommended by groff) brings Compress::Zlib, with which gropdf compresses the PDF.
# python3: the fuzz seeds' generator.
# clang and libclang-rt-14-dev: the fuzz targets (libFuzzer and the sanitizer runtimes for clang).
packages=(cmake g++ make pkg-config libpolyclipping-dev libcurl4-openssl-dev picojson-dev libboost-dev
          libgtest-dev libgmock-dev googletest libbenchmark-dev libssl-dev openssl groff perl python3
          clang libclang-rt-14-dev)
missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
    SUDO=""
    [ "$(id -u)" -ne 0 ] && SUDO="sudo"
    $SUDO apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
