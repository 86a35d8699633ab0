/*
 * Drops cached interface pictures in two depths: the trim flushes sprites and card art, and the
 * release runs the trim first, then drops card pictures and image sets.
 */
#include "orbhold/sui/common/interface_caches.h"

#include "mirovane/mvui/resource_caches.h"
#include "orbhold/scard/card_manager.h"
#include "pombrel/ptlog/logstream.h"

namespace {

int SpriteStripCount_() {
    // A strip held in both caches counts twice.
    return static_cast<int>(MV::SpriteSourceCache().Size() + MV::AnimationCache().Size());
}

} // namespace

SInterfaceCacheCounts TrimInterfaceCaches() {
    SInterfaceCacheCounts dropped;
    // Counted before the flush empties the caches.
    dropped.spriteStrips = SpriteStripCount_();
    FlushAnimations();
    GetCardManager().ReleaseCardArt();
    Log(kLogDetail) << "Interface caches trimmed: " << dropped.spriteStrips << " sprite strips" << std::endl;
    return dropped;
}

SInterfaceCacheCounts ReleaseInterfaceCaches() {
    SInterfaceCacheCounts dropped = TrimInterfaceCaches();
    GetCardManager().ReleaseCardPictures();
    // Likewise taken before FlushImageArks.
    dropped.imageSets = static_cast<int>(MV::ImageArkCache().Size());
    FlushImageArks();
    Log(kLogDetail) << "Interface caches released: " << dropped.imageSets << " image sets" << std::endl;
    return dropped;
}
