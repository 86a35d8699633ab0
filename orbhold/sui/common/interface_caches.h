// The interface's picture caches between screens. The lobby trims what only a game shows when it opens, and
// releases the card pictures and its own sets when it closes; every picture is made again when next asked
// for. Neither touches the interface image table: a game screen made before the lobby's window goes draws
// from it.
#pragma once

struct SInterfaceCacheCounts {
    int spriteStrips = 0; // sprite sources and strips of the animation caches
    int imageSets = 0;    // image-archive sets
};

// The sprite strips and the big card art of the last game; what was dropped.
SInterfaceCacheCounts TrimInterfaceCaches();
// The trim, every picture the card manager made, and the image-archive sets; what was dropped.
SInterfaceCacheCounts ReleaseInterfaceCaches();
