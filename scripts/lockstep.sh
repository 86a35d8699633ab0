#!/usr/bin/env bash
# Plays many seeded lockstep games of two kernels, each on a board of the game's board generator (every map kind
# in both layouts in turn), and stops at the first one out of step.
# Usage: scripts/lockstep.sh [games] [turns] [build folder] [--per-game]
# --per-game prints a line per game (casts, turns, final digests) and the casts per card, so that two builds'
# outputs can be compared with diff (the timing is on the summary line only).
set -euo pipefail
games=${1:-200}
turns=${2:-100}
build=${3:-build}
perGame=0
[[ "${4:-}" == "--per-game" ]] && perGame=1
ORB_LOCKSTEP_GAMES=$games ORB_LOCKSTEP_TURNS=$turns ORB_LOCKSTEP_PER_GAME=$perGame \
    "$build/kestrane_tests" --gtest_filter=Lockstep.ManySeededGames
