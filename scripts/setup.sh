#!/usr/bin/env bash
# Installs the Debian packages the build, the tests, the benchmarks and the fuzzers need.
# Safe to run again: it installs only what is missing.
set -euo pipefail
# The add-on's own dependencies: libpolyclipping-dev (Clipper), libcurl4-openssl-dev, picojson-dev.
# The simulated host: libboost-dev (Boost.Geometry's R-tree, header-only).
# Tests and benchmarks: GoogleTest, Google Benchmark; libssl-dev for the update check's local TLS server.
# groff: the user guides are typeset at build time. python3: the fuzz seeds' generator.
# clang and libclang-rt-14-dev: the fuzz targets (libFuzzer and the sanitizer runtimes for clang).
packages=(cmake g++ make pkg-config libpolyclipping-dev libcurl4-openssl-dev picojson-dev libboost-dev
          libgtest-dev libgmock-dev googletest libbenchmark-dev libssl-dev groff openssl python3
          clang libclang-rt-14-dev)
missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
    SUDO=""
    [ "$(id -u)" -ne 0 ] && SUDO="sudo"
    $SUDO apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq "${missing[@]}"
fi
