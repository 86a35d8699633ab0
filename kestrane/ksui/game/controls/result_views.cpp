/*
 * Runs the two modal windows around a game's end. The result view looks up its files, records them
 * and blocks until the picture closes. The reconnection view owns no state of the wait: a timer
 * compares what is on screen with the model and changes only what differs, until the model closes
 * or a button hands it the player's choice.
 */
#include "kestrane/ksui/game/controls/result_views.h"

#include "mirovane/mvdialogs/image_dialog.h"
#include "orbhold/sui/common/art_paths.h"
#include "platform/loop/presenter.h"
#include "pombrel/ptlog/modal_trace.h"

namespace {

constexpr plat::TimerId kRefreshTimer = 1;
constexpr CRect kCountdownRect(120, 160, 420, 190);

} // namespace

bool CResultPictureView::ShowResultPicture(const std::string& logName, const std::string& image, int bannerX,
                                           int bannerY, const std::string& banner) {
    // A missing picture returns before anything is recorded, so the last picture, banner and count
    // stay as they were.
    const std::string picture = FindEndGameArt(image, "bm_");
    if (picture.empty())
        return false;
    // Only the picture's path decides success; a banner that isn't found doesn't stop the picture.
    const std::string bannerPath = banner.empty() ? std::string() : FindEndGameArt(banner, "bmp");
    // Recorded before the modal call, which returns only after the dialog has closed.
    m_picture = picture;
    m_banner = bannerPath;
    ++m_shown;
    CJustImageDlg dialog(picture, bannerPath, CPoint(bannerX, bannerY), kResultPictureSeconds, true,
                         m_parent);
    PT::LoggedDoModal(dialog, logName);
    return true;
}

// The view keeps a reference, so the model must outlive it. m_labels starts equal to the buttons
// given to the base, so Refresh sees a change only when the model's buttons change.
CReconnDialogView::CReconnDialogView(CDispReconnDlg& model, plat::Window* parent)
    : CJustMessageDlg(model.Text(), {model.Buttons().begin(), model.Buttons().end()}, kJmdMedium, parent, 2),
      m_model(model), m_labels(model.Buttons()) {}

CReconnDialogView::~CReconnDialogView() {
    DestroyWindow();
}

bool CReconnDialogView::OnInitDialog() {
    CJustMessageDlg::OnInitDialog();
    m_model.OnInitDialog();
    m_countdown.Create(this, kCountdownRect, 0, plat::WS_CHILD | plat::WS_VISIBLE, m_model.CountdownText());
    // Four looks a second: a new countdown text waits at most about 250 ms to be shown.
    SetTimer(kRefreshTimer, 250);
    return true;
}

void CReconnDialogView::OnTimer(plat::TimerId id) {
    if (id != kRefreshTimer) {
        CJustMessageDlg::OnTimer(id);
        return;
    }
    Refresh();
}

void CReconnDialogView::Refresh() {
    if (!m_model.IsOpen()) {
        // The opponent is back.
        KillTimer(kRefreshTimer);
        EndDialog(plat::IDOK);
        return;
    }
    // Written only on a change, not on each of the four ticks a second.
    if (m_countdown.IsCreated() && m_countdown.GetWindowText() != m_model.CountdownText())
        m_countdown.SetWindowText(m_model.CountdownText());
    // A change of buttons is taken as the end of the wait, so the countdown is hidden along with
    // it.
    if (m_labels != m_model.Buttons()) {
        m_labels = m_model.Buttons();
        SetLabels(m_labels[0], m_labels[1], m_labels[2], m_labels[3]);
        if (m_countdown.IsCreated())
            m_countdown.ShowWindow(plat::SW_HIDE); // the wait is over
    }
    if (!Pages().empty() && Pages()[0] != m_model.Text()) {
        Pages()[0] = m_model.Text();
        ShowPage();
    }
}

std::string CReconnDialogView::CountdownShown() const {
    return m_countdown.IsCreated() && m_countdown.IsWindowVisible() ? m_countdown.GetWindowText()
                                                                    : std::string();
}

std::vector<std::string> CReconnDialogView::ButtonsShown() {
    std::vector<std::string> shown;
    // Button i carries label i, so the text comes from m_labels and hidden buttons are left out.
    for (int i = 0; i < 4; ++i)
        if (plat::OwnerDrawButton* button = GetButton(kJmdLabelled0 + i); button && button->IsWindowVisible())
            shown.push_back(m_labels[static_cast<size_t>(i)]);
    return shown;
}

bool CReconnDialogView::CanEndWithButton(int index) {
    KillTimer(kRefreshTimer);
    return m_model.OnButton(index);
}
