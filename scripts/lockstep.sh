#!/usr/bin/env bash
# Plays many seeded lockstep games of two kernels, each on a board of the game's board generator (every map kind
# in both layouts in turn), and stops at the first one out of step.
# Usage: scripts/lockstep.sh [games] [turns] [build folder]
set -euo pipefail
games=${1:-200}
turns=${2:-100}
build=${3:-build}
ORB_LOCKSTEP_GAMES=$games ORB_LOCKSTEP_TURNS=$turns \
    "$build/kestrane_tests" --gtest_filter=Lockstep.ManySeededGames
