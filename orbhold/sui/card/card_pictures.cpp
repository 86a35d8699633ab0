// The card manager's pictures: the art of a card, its small card image and its big card image with the cost.
// They are made here, above the card data, because they need the interface pictures and the cost painter.
#include "orbhold/scard/card_manager.h"

#include <algorithm>
#include <memory>

#include "mirovane/mvdata/message_dictionary.h"
#include "mirovane/mvgraphics/blit_front.h"
#include "mirovane/mvgraphics/dib.h"
#include "mirovane/mvui/resource_caches.h"
#include "orbhold/sui/card/card_face.h"
#include "orbhold/sui/common/art_paths.h"
#include "orbhold/sui/const/card_layout.h"

namespace {

constexpr int kCardFrameImage = 1;
constexpr int kCardFaceImage = 2;
// Where the card image shows on the big card: the picture window of a card face, right of the cost column.
constexpr CRect kCardImageWindow(32, 23, 103, 147);

std::unique_ptr<CDIB> CopyOfInterfaceImage(int number) {
    const CDIB* source = GetUIImage(number);
    if (!source || source->IsEmpty())
        return nullptr;
    auto copy = std::make_unique<CDIB>();
    if (!copy->CopyFrom(source, source->GetSize(), source->GetBitCount()))
        return nullptr;
    return copy;
}

} // namespace

CDIB* CCardManager::GetCardArt(int id) {
    CCardPictures& pictures = GetOrAddCardData(id).pictures;
    if (!pictures.art)
        FetchImage(MakeBigCardArtPath(id), MV::kReportLog, pictures.art);
    return pictures.art.get();
}

CDIB* CCardManager::GetCardImage(int id) {
    CCardPictures& pictures = GetOrAddCardData(id).pictures;
    if (pictures.cardImage)
        return pictures.cardImage.get();
    const CDIB* art = GetCardArt(id);
    if (!art || art->IsEmpty())
        return nullptr;
    std::unique_ptr<CDIB> image = CopyOfInterfaceImage(kCardFrameImage);
    if (!image || !art->Shrink(image.get(), 2))
        return nullptr;
    pictures.cardImage = std::move(image);
    if (IsFreeArtAfterUse())
        pictures.art.reset();
    return pictures.cardImage.get();
}

CDIB* CCardManager::GetBigCardImage(int id) {
    if (id == 0) {
        if (!m_defaultBigCard)
            m_defaultBigCard = CopyOfInterfaceImage(kCardFaceImage);
        return m_defaultBigCard.get();
    }
    CCardPictures& pictures = GetOrAddCardData(id).pictures;
    if (pictures.bigCardImage)
        return pictures.bigCardImage.get();
    const CDIB* small = GetCardImage(id);
    if (!small)
        return nullptr;
    std::unique_ptr<CDIB> big = CopyOfInterfaceImage(kCardFaceImage);
    if (!big)
        return nullptr;
    DrawCardCost(GetSpellCost(id), big.get(), kCardCostPos, CSize(0, 0));
    const CSize room(std::min(small->Width(), kCardImageWindow.Width()),
                     std::min(small->Height(), kCardImageWindow.Height()));
    BlitDIBOpaque(small, big.get(), kCardImageWindow.TopLeft(), CPoint(0, 0), room);
    pictures.bigCardImage = std::move(big);
    // The small picture has done its work.
    pictures.cardImage.reset();
    return pictures.bigCardImage.get();
}
