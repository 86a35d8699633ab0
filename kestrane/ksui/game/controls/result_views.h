// The end of the game on screen: the result picture (victory or defeat, with the ranked banner) and the
// reconnection wait, both modal over the game window. The agents decide; these only show.
#pragma once

#include <memory>
#include <string>

#include "kestrane/smessageservice/reconn_dialog.h"
#include "kestrane/smessageservice/victory_agent.h"
#include "mirovane/mvdialogs/message_dialog.h"
#include "platform/ui/controls.h"

// The result picture closes itself after this many seconds, or on a click.
inline constexpr int kResultPictureSeconds = 10;

class CResultPictureView : public IResultView {
public:
    explicit CResultPictureView(plat::Window* parent = nullptr) : m_parent(parent) {}
    // The picture "intrface\endgame\<image>.bm_" with the banner "<banner>.bmp" at the point (none for an
    // empty banner), shown modally; false after "CantFindEndImage" when the picture is missing.
    bool ShowResultPicture(const std::string& logName, const std::string& image, int bannerX, int bannerY,
                           const std::string& banner) override;
    // The game window, once it exists, owns the picture.
    void SetParent(plat::Window* parent) { m_parent = parent; }
    // What the last picture showed (empty paths before the first).
    const std::string& LastPicture() const { return m_picture; }
    const std::string& LastBanner() const { return m_banner; }
    int Shown() const { return m_shown; }

private:
    plat::Window* m_parent;
    std::string m_picture;
    std::string m_banner;
    int m_shown = 0;
};

// The reconnection wait: the dialog's text, its countdown and its buttons come from the game's reconnection
// observer; a button hands the choice back to it.
class CReconnDialogView : public CJustMessageDlg {
public:
    CReconnDialogView(CDispReconnDlg& model, plat::Window* parent);
    ~CReconnDialogView() override;
    CReconnDialogView(const CReconnDialogView&) = delete;
    CReconnDialogView& operator=(const CReconnDialogView&) = delete;

    // Brings text, countdown and buttons up to the observer's state; ends the dialog once it has closed.
    void Refresh();
    std::string CountdownShown() const;
    // The texts of the buttons shown, in order.
    std::vector<std::string> ButtonsShown();

protected:
    bool OnInitDialog() override;
    void OnTimer(plat::TimerId id) override;
    bool CanEndWithButton(int index) override;

private:
    CDispReconnDlg& m_model;
    plat::StaticText m_countdown;
    std::array<std::string, 4> m_labels;
};
