/*
 * Cuts instruction pages at sentence ends until the pieces fit the message dialog, then runs that
 * dialog modally and keeps it on the monitor. FitTutorialPages works on text alone and is given
 * the measuring as a function; TutorialPageFits is the real measure, using the dialog's own font
 * and text rectangle. The cutting happens in the dialog's constructor, the placing in
 * OnInitDialog, once the window has a rectangle.
 */
#include "kestrane/ksui/game/controls/tutorial_pages.h"

#include <algorithm>

#include "platform/loop/presenter.h"
#include "platform/ui/dc.h"
#include "platform/ui/window.h"
#include "pombrel/pbui/font_manager.h"
#include "pombrel/ptlog/modal_trace.h"

namespace {

// The page's sentences, each with the blanks that follow it.
std::vector<std::string> Sentences(const std::string& page) {
    std::vector<std::string> out;
    size_t start = 0;
    for (size_t i = 0; i < page.size(); ++i) {
        // A mark ends a sentence only when a blank follows, so "3.5" stays whole and "Wait... Go"
        // is cut after the third dot. A mark at the very end of the page is left to the last push.
        const bool end =
            (page[i] == '.' || page[i] == '!' || page[i] == '?') && i + 1 < page.size() && page[i + 1] == ' ';
        if (!end)
            continue;
        size_t next = i + 1;
        while (next < page.size() && page[next] == ' ')
            ++next;
        out.push_back(page.substr(start, next - start));
        start = next;
        // The loop's own increment then lands on next, the first letter of the new sentence.
        i = next - 1;
    }
    // Takes a last sentence with nothing after it; a page that ends in blanks is already used up
    // and adds no empty one.
    if (start < page.size())
        out.push_back(page.substr(start));
    return out;
}

std::string Joined(const std::vector<std::string>& sentences, size_t first, size_t end) {
    std::string text;
    for (size_t i = first; i < end; ++i)
        text += sentences[i];
    // Blanks at a page's end would only take up room; those between sentences stay.
    while (!text.empty() && text.back() == ' ')
        text.pop_back();
    return text;
}

// The sentences in that many pieces of about one length: a piece ends before the sentence whose middle
// passes its share of the whole, and every piece keeps one sentence at least.
std::vector<std::string> Pieces(const std::vector<std::string>& sentences, size_t parts) {
    long total = 0;
    for (const std::string& s : sentences)
        total += static_cast<long>(s.size());
    const long count = static_cast<long>(parts);
    std::vector<std::string> out;
    size_t first = 0;
    long done = 0;
    // Stops one piece short of parts, as the last piece is added after the loop. The caller keeps
    // parts between 2 and the number of sentences.
    for (size_t i = 0; i + 1 < sentences.size() && out.size() + 1 < parts; ++i) {
        done += static_cast<long>(sentences[i].size());
        const long next = static_cast<long>(sentences[i + 1].size());
        const size_t after = sentences.size() - i - 1;
        const size_t toCome = parts - out.size() - 1;
        // Both sides are multiplied by 2 * count to stay in whole numbers. Four sentences of 10 in
        // 2 parts: after the first, (20 + 10) * 2 = 60 is below 80; after the second, (40 + 10) *
        // 2 = 100 passes, which gives 20 and 20.
        const bool passed = (2 * done + next) * count >= 2 * static_cast<long>(out.size() + 1) * total;
        // When as many sentences remain as pieces to come, a cut is forced, or a later piece would
        // be left empty.
        if (after == toCome || passed) {
            out.push_back(Joined(sentences, first, i + 1));
            first = i + 1;
        }
    }
    out.push_back(Joined(sentences, first, sentences.size()));
    return out;
}

} // namespace

std::vector<std::string> FitTutorialPages(const std::vector<std::string>& pages,
                                          const std::function<bool(const std::string&)>& fits) {
    std::vector<std::string> out;
    for (const std::string& page : pages) {
        const std::vector<std::string> sentences = Sentences(page);
        // The page itself stands if it fits or has no second sentence to cut at.
        std::vector<std::string> pieces{page};
        for (size_t parts = 2; !fits(page) && parts <= sentences.size(); ++parts) {
            std::vector<std::string> tried = Pieces(sentences, parts);
            // Counting up from 2 makes the first success the one with the fewest pieces. With one
            // sentence per piece no finer cut exists, so that try is taken even if a piece does
            // not fit.
            if (std::all_of(tried.begin(), tried.end(), fits) || parts == sentences.size()) {
                pieces = std::move(tried);
                break;
            }
        }
        out.insert(out.end(), pieces.begin(), pieces.end());
    }
    return out;
}

bool TutorialPageFits(const std::string& page) {
    // As the message dialog measures the page it paints.
    const SJmdSize& row = GetJmdSize(kJmdMedium);
    plat::ImageDC measure(CSize(1, 1));
    measure.SelectFont(PBUI::GetFontOrDefault(static_cast<size_t>(row.font)));
    CRect needed = row.textRect;
    // DT_CALCRECT draws nothing and writes the measured size into needed, which is why needed is a
    // copy.
    measure.DrawText(page, needed, JmdTextFormat(kJmdMedium) | plat::DT_CALCRECT);
    return needed.Width() <= row.textRect.Width() && needed.Height() <= row.textRect.Height();
}

CTutorialPagesDlg::CTutorialPagesDlg(const std::vector<std::string>& pages, CPoint offset,
                                     plat::Window* parent)
    : CJustMessageDlg(FitTutorialPages(pages, &TutorialPageFits), kJmdMedium, kJmdButtonsPages, parent,
                      plat::IDNO) {
    SetOrigin(offset);
}

bool CTutorialPagesDlg::OnInitDialog() {
    const bool result = CJustMessageDlg::OnInitDialog();
    const CRect monitor = plat::MonitorRectOf(this);
    const CRect placed = GetWindowRect();
    // Without both rectangles there is nothing to compare, so the dialog stays where the base
    // class put it.
    if (monitor.IsRectEmpty() || placed.IsRectEmpty())
        return result;
    // Back inside by the least move; a dialog larger than the monitor keeps its top-left corner on it.
    const int dx = std::max(monitor.left - placed.left, std::min(0, monitor.right - placed.right));
    // On a monitor from 0 to 1080, a dialog from 900 to 1200 moves by -120. One from 100 to 1300
    // is too tall: max(-100, -220) moves it by -100, and its top sits at 0.
    const int dy = std::max(monitor.top - placed.top, std::min(0, monitor.bottom - placed.bottom));
    if (dx != 0 || dy != 0) {
        CRect moved = placed;
        moved.OffsetRect(dx, dy);
        MoveWindow(moved, true);
    }
    return result;
}

int ShowTutorialPages(const std::vector<std::string>& pages, CPoint offset, plat::Window* parent) {
    CTutorialPagesDlg dialog(pages, offset, parent);
    return static_cast<int>(PT::LoggedDoModal(dialog, kTutorialPagesTrace));
}
