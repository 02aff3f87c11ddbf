#!/usr/bin/env bash
# Sets up, builds and runs every test headless (Qt's offscreen platform).
set -euo pipefail
cd "$(dirname "$0")/.."
# ccache keys on paths relative to the clone, and not on the folder it builds in (which the
# debugging information names), so a fresh clone anywhere reuses earlier compiles.
export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=1
bash scripts/setup.sh
export QT_QPA_PLATFORM=offscreen
(cd build && ctest --output-on-failure -j"$(nproc)" --timeout 300)

# The engine again on public Qt only (SCRIVLET_QT_PRIVATE off; see the README): only the engine's and
# the RTF reader's and writer's tests are built and run there. Targets left unbuilt show in ctest as
# *_NOT_BUILT, which are not tests.
cmake -S . -B build-public -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSCRIVLET_QT_PRIVATE=OFF >/dev/null
cmake --build build-public -j"$(nproc)" --target richedit_tests rtf_tests
# Public Qt builds a list of n items in n * n (every item joining marks all the others for layout),
# so the size-ratio tests over long lists cannot hold there; they hold in the build above.
quadratic_lists='EngineCost\.TimePerUnitStaysTheSameWhenTheInputGrows|EngineCost\.DeletingAndRestoringListItemsTakesTheSameTimePerItem|EngineOpen\.TimePerMegabyteStaysFlatFrom4To32MB'
(cd build-public && ctest --output-on-failure -j"$(nproc)" --timeout 300 -E "_NOT_BUILT\$|^($quadratic_lists)\$")
