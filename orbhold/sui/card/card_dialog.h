// The card zoom: one card shown large, its picture composed from the card frame of its set, its art, its
// cost and its credit, grown out of a point of the screen, with its name, kind line and one of its texts in
// three text controls over the picture; it can switch between the card's text fields and its second face.
// The spell help of the game derives from it and answers its questions differently. Beside it the text
// fitting utilities: a text drawn in the largest interface font that lets it fit.
#pragma once

#include <string>
#include <vector>

#include "mirovane/mvdialogs/zoom_dialog.h"
#include "platform/ui/controls.h"

class CSpellCost;
struct CCardData;
struct SBlitRect;

inline constexpr int kCardNameText = 711;
inline constexpr int kCardKindText = 712;
inline constexpr int kCardTextText = 713;
// The face buttons "T", "F", "M", "H": the card's text, its text fields 1 and 2, its second face.
inline constexpr int kCardFaceButton = 266;
inline constexpr int kCardFaceButtons = 4;
// Where face button i stands on the card (our own place: a row at the top right of the frame).
CRect CardFaceButtonRect(int index);

// The art picture of a card (null when it has none).
using CardArtSource = CDIB* (*)(int cardId);
// The card art through the image cache (a missing file is only logged).
CDIB* GetCardArtPicture(int cardId);

class CCardDlg : public CZoomDialog {
public:
    // secondId 0: the equivalent card is the second face.
    CCardDlg(int cardId, plat::Window* parent, int secondId = 0);
    ~CCardDlg() override;

    void SetCard(int cardId, int secondId = 0);
    // Choice 0 to 3 of the derived dialog: text fields 0, 1, 2 of the card, or the second face. The face
    // button of the choice becomes the checked one.
    void SelectTextField(int index);
    // The three choice controls are shown when the card has, in turn, a text field 1, a text field 2, a
    // helper card; answers how many are shown.
    int ShowTextChoices(int id1, int id2, int id3);
    // The face buttons: "F", "M" and "H" as the card has them, and "T" with them so that the player can go
    // back to the card's text; all hidden without show.
    void ShowFaceButtons(bool show);
    plat::OwnerDrawButton& FaceButton(int index) { return m_faceButtons[index]; }
    // Shows a face and one of its text fields (nothing when both are already shown).
    virtual void ShowCard(int face, int textField);

    virtual int GetShownFace() const;
    int GetShownTextField() const { return m_shownField; }
    const CCardData* GetFace(int face) const {
        return face == 0 ? m_faces[0] : face == 1 ? m_faces[1] : nullptr;
    }
    plat::StaticText& NameText() { return m_name; }
    plat::StaticText& KindText() { return m_kind; }
    plat::StaticText& CardText() { return m_text; }
    int RedrawCount() const { return m_redraws; }

    void Draw(plat::DC& dc) override;

protected:
    virtual const CSpellCost& GetCardCost() const;
    virtual std::string GetNameText() const;
    virtual std::string GetKindText();
    virtual std::string GetCardText() const;
    virtual CardArtSource GetArtSource() const { return &GetCardArtPicture; }
    virtual SBlitRect GetArtPlacement() const;
    virtual bool ShowsName() const { return true; }
    virtual bool ShowsCredit() const { return true; }
    virtual bool ShowsCost() const { return true; }
    virtual bool ShowsKindLine() const { return true; }
    virtual bool ShowsCardText() const { return true; }
    virtual bool LoadCardPicture(int cardId);
    virtual bool DrawCardArt(int cardId);
    virtual void PlaceNameText(int variant);
    virtual void PlaceKindText(int variant);
    virtual void PlaceCardText(int variant);

    void CreateControls() override;
    bool OnInitDialog() override;
    // A face button chooses its text field (the buttons act as one radio group).
    bool OnCommand(plat::WPARAM wParam, plat::LPARAM lParam) override;

private:
    const CCardData* Shown_() const;
    void BuildPicture_();

    const CCardData* m_faces[2] = {nullptr, nullptr};
    int m_shownFace = -1;
    int m_shownField = -1;
    plat::StaticText m_name;
    plat::StaticText m_kind;
    plat::StaticText m_text;
    plat::OwnerDrawButton m_faceButtons[kCardFaceButtons];
    int m_redraws = 0;
};

// --- text fitting -------------------------------------------------------------------------------------

// Interface fonts 20, 19, 18, 8, 12, 7 (largest first), then null.
const std::vector<const plat::Font*>& GetFitFontList();
// The text in white in the first font of the list that needs at most maxLines lines; the last font when none
// does (an assertion). With the "_LogFitText" switch the chosen font is logged (never for "0 ").
void DrawFittedText(plat::DC& dc, const std::string& text, const CRect& rect, int maxLines, uint32_t format);
// Left text left-aligned and right text right-aligned in one fitting font for left + separator + right.
void DrawFittedPair(plat::DC& dc, const std::string& left, const std::string& right, const CRect& rect,
                    COLORREF colour, int maxLines, const std::string& separator);
// The window moves to its layout rectangle and takes the font that fits the text there; false when the
// rectangle is missing.
bool FitWindowFont(plat::Window* window, const std::string& text, int layoutId, int variant, int maxLines);
