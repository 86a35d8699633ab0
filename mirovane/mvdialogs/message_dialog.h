// The one message box of the program: a modal dialog on one of three pictures (small, medium, large), its
// text painted onto the picture when it fits and shown in a scrollable read-only field when it does not,
// with picture buttons for one of five button sets. Pages are turned with Back and Next. CJustConcatDlg
// builds its page from numbered text slots (the reconnection dialog is one).
#pragma once

#include <array>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "mirovane/mvcontrols/bitmap_buttons.h"
#include "mirovane/mvcontrols/chat_controls.h"
#include "mirovane/mvdialogs/bmp_background.h"

// Sizes (by letter S, M, L).
inline constexpr int kJmdSmall = 0;
inline constexpr int kJmdMedium = 1;
inline constexpr int kJmdLarge = 2;
// Button sets: OK (MB_OK), Yes and No (MB_YESNO), the tutorial's Back, Next, Play and Exit, labelled
// buttons (any value with a bit of 0xF00), none.
inline constexpr int kJmdButtonsOK = 0;
inline constexpr int kJmdButtonsYesNo = 4;
inline constexpr int kJmdButtonsPages = 16;
inline constexpr int kJmdButtonsLabelled = 0xF00;
inline constexpr int kJmdButtonsNone = -1;

// Control ids.
inline constexpr int kJmdLabelled0 = 620; // 620 to 623
inline constexpr int kJmdOK = 631;
inline constexpr int kJmdYes = 632;
inline constexpr int kJmdNo = 633;
inline constexpr int kJmdBack = 634;
inline constexpr int kJmdNext = 635;
inline constexpr int kJmdPlay = 636;
inline constexpr int kJmdExit = 637;
inline constexpr int kJmdTextField = 638;

// One row of the size table.
struct SJmdSize {
    const char* picture; // under "intrface\" in the art folder
    CRect textRect;
    uint32_t align; // DT_CENTER or DT_LEFT
    int font;       // interface font number
    int yesX, noX, rightX, rowY;
};
const SJmdSize& GetJmdSize(int size);
// The text format of the page: the row's alignment with word breaks, vertical centring, no clipping and
// external leading.
uint32_t JmdTextFormat(int size);

class CJustMessageDlg : public CBmpBackgroundDlg {
public:
    CJustMessageDlg(const std::string& text, int size, int buttons, plat::Window* parent, int defaultResult);
    CJustMessageDlg(std::vector<std::string> pages, int size, int buttons, plat::Window* parent,
                    int defaultResult);
    // The labelled set: up to four buttons answering 0 to 3.
    CJustMessageDlg(const std::string& text, std::vector<std::string> labels, int size, plat::Window* parent,
                    int defaultResult);
    ~CJustMessageDlg() override;

    // Replaces the labels; with a window, makes the labelled buttons that do not exist yet.
    void SetLabels(const std::string& a, const std::string& b, const std::string& c, const std::string& d);

    int GetSize() const { return m_size; }
    int GetButtonSet() const { return m_buttons; }
    int GetDefaultResult() const { return m_defaultResult; }
    int GetCurrentPage() const { return m_page; }
    const std::vector<std::string>& GetPages() const { return m_pages; }
    // Whether the text needed the scrolling field (it did not fit the text rectangle).
    bool IsTextFieldShown() const;
    CColorEdit& TextField() { return m_textField; }
    // The button of a control id (631 to 637, 620 to 623), or null.
    plat::OwnerDrawButton* GetButton(int id);

protected:
    // Creates and places the buttons of the set.
    virtual void LayoutButtons();
    // After each page change.
    virtual void OnPageShown() {}
    // Whether a labelled button may end the dialog.
    virtual bool CanEndWithButton(int) { return true; }

    void CreateControls() override;
    bool OnInitDialog() override;
    void DrawForeground(plat::DC& dc) override;
    bool OnCommand(plat::WPARAM wParam, plat::LPARAM lParam) override;
    void OnDestroy() override;
    void ShowPage();
    std::vector<std::string>& Pages() { return m_pages; }

private:
    void Init_();
    void EndWith_(int result);
    // Attaches the button (its pictures) the first time and places it n widths from the anchor.
    CPoint PlaceButton_(CBitmapButton& button, const char* stem, CPoint anchor, int n, bool show);
    void MakeLabelledButtons_();
    const plat::Font& Font_() const;

    int m_size;
    int m_buttons;
    int m_defaultResult;
    bool m_endedByButton = false;
    std::vector<std::string> m_pages;
    int m_page = 0;
    std::array<CBitmapButton, 7> m_pictureButtons; // OK, Yes, No, Back, Next, Play, Exit (ids 631 to 637)
    std::array<bool, 7> m_attached{};
    std::vector<std::string> m_labels;
    std::array<std::unique_ptr<CBmpTextButton>, 4> m_labelled;
    CColorEdit m_textField;
};

namespace MV {

class CJustConcatDlg : public CJustMessageDlg {
public:
    CJustConcatDlg(int slots, std::string separator, plat::Window* parent, int size, int buttons,
                   int defaultResult);
    // Appends the text to the slot, then rebuilds the page.
    void SetSlot(int slot, const std::string& text, int page = 0);
    // The page becomes the slots after it joined by the separator (empty slots still add their separator
    // once the text is not empty).
    void Rebuild(int page = 0);
    // Replaces the slot's text, then rebuilds the page.
    void ReplaceSlot(int slot, const std::string& text, int page = 0);
    void ClearSlots(int slots);
    const std::string& GetSlot(int slot) const;

private:
    std::string m_separator;
};

} // namespace MV

// Shows the pages modally (default result IDNO) at the origin when given (centred otherwise); answers the
// button's result. traceName: the modal trace's name ("CJMD::PLM()" when empty).
int ShowJustMessage(const std::vector<std::string>& pages, int size, int buttons,
                    const std::string& traceName, plat::Window* parent, const CPoint* origin = nullptr);
// The application's message box for MB_OK and MB_YESNO (exactly those values): shown at the size
// PickJustMessageSize gives, the answer stored; true. Any other type: false and nothing shown (the caller
// falls back to the system box).
bool ShowJustMessageBox(const std::string& text, uint32_t type, int* result,
                        const std::string& traceName = {});
// S when the text fits the small text rectangle in the small font, else M.
int PickJustMessageSize(const std::string& text);
// The application box's handler for the program's presenter (QtPresenter::SetAppBoxHandler): MB_OK and
// MB_YESNO in the message dialog, nothing (the plain box then) for other styles.
std::optional<int> JustMessageBoxHandler(const std::string& text, uint32_t style);

// Where the message-box test command reports: its usage line and its message lines.
class IJmdCommandReporter {
public:
    virtual ~IJmdCommandReporter() = default;
    virtual void Usage(const std::string& usage) = 0;
    virtual void Message(const std::string& line) = 0;
};
// The body of the test command "#jmd [SML] [OYT] <file>": shows the paragraphs of a file in the program's
// folder as pages; answers the dialog's result, or -1 after reporting a bad argument or file.
int ShowJustMessageFromFile(IJmdCommandReporter& reporter, std::istream& arguments);
inline constexpr const char* kJmdUsage = "[SML] [OYT] <file>";
