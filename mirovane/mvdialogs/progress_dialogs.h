// The progress window: a dialog with a row of timed progress groups (picture, label and bar), one of them
// current at a time, driven by the commands 32769 to 32777; the timed form steps the current group once a
// second and measures the time from the first group begun to the end.
#pragma once

#include <ctime>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "mirovane/mvcontrols/progress_groups.h"
#include "mirovane/mvguru/attr.h"
#include "platform/ui/window.h"

// Commands (wParam unused).
constexpr plat::MsgId WM_PROGRESS_SHOW = 32769;    // lParam: a show command
constexpr plat::MsgId WM_PROGRESS_RAISE = 32770;   // to the top, not activated
constexpr plat::MsgId WM_PROGRESS_CENTRE = 32771;  // lParam: a CRect made with new (freed here), or null
constexpr plat::MsgId WM_PROGRESS_RESET = 32772;   // ends the current group, resets every group
constexpr plat::MsgId WM_PROGRESS_BEGIN = 32773;   // lParam: the group's flag
constexpr plat::MsgId WM_PROGRESS_STEP = 32774;    //
constexpr plat::MsgId WM_PROGRESS_NEXT = 32775;    // lParam: the next group's flag
constexpr plat::MsgId WM_PROGRESS_END = 32776;     //
constexpr plat::MsgId WM_PROGRESS_ELAPSED = 32777; // lParam: an int64_t of seconds written here

// The group of a flag: the number of its lowest set bit, counted from 0; -1 for 0.
int GroupIndexOfFlag(uint32_t flag);

class CMultiProgressDlg : public plat::Dialog {
public:
    CMultiProgressDlg(CSize templateSize, plat::Window* parent);
    CMultiProgressDlg(CSize templateSize, const SFormatData& format, const PictureRange& bitmaps,
                      const ColorRange& colours, unsigned sharedCount, std::pair<int, int> groupRange,
                      plat::Window* parent);
    ~CMultiProgressDlg() override;

    // One group per value of [first, last), each told the dialog's format, pictures, colours and count.
    void SetGroups(std::pair<int, int> range);
    void SetFormat(const SFormatData& format);
    void SetColours(const ColorRange& colours);

    virtual bool Begin(uint32_t flag);
    bool Step();
    bool Next(uint32_t flag);
    virtual bool End();

    int GetCurrentIndex() const { return m_current; }
    CTimedProgressGrp* GetGroup(int index) const;
    // The text beside the group's bar (the row's name).
    void SetGroupLabel(int index, const std::string& text);
    size_t GroupCount() const { return m_groups.size(); }
    // Wall-clock seconds for the groups and the timed dialog (tests set one).
    void SetClock(std::function<std::time_t()> clock);
    std::time_t Now() const { return m_clock(); }

    plat::LRESULT HandleMessage(plat::MsgId msg, plat::WPARAM wParam, plat::LPARAM lParam) override;

protected:
    // The control ids of the group with a value (label picture, text, bar).
    virtual SDdxData ControlIdsOf(int value) const;
    // Where the group at a position puts its controls.
    virtual void GroupRects(int position, CRect& label, CRect& text, CRect& bar) const;
    // Binds every group's controls.
    void CreateControls() override;

private:
    bool Select_(uint32_t flag);

    std::unique_ptr<TLocalAttr<PictureRange>> m_bitmaps;
    std::unique_ptr<TLocalAttr<ColorRange>> m_colours;
    std::unique_ptr<TLocalAttr<SFormatData>> m_format;
    unsigned m_sharedCount = 10;
    std::vector<std::unique_ptr<CTimedProgressGrp>> m_groups;
    std::vector<int> m_values; // the value that named each group's controls
    int m_current = -1;
    std::function<std::time_t()> m_clock;
};

class CTimedProgressDlg : public CMultiProgressDlg {
public:
    using CMultiProgressDlg::CMultiProgressDlg;
    ~CTimedProgressDlg() override;

    // The base's; then the start is the current group's start and a one-second timer steps it.
    bool Begin(uint32_t flag) override;
    // The base's; then the elapsed time is taken and the timer stopped.
    bool End() override;
    int64_t GetElapsed() const { return m_elapsed; }

    plat::LRESULT HandleMessage(plat::MsgId msg, plat::WPARAM wParam, plat::LPARAM lParam) override;

protected:
    void OnTimer(plat::TimerId id) override;

private:
    plat::TimerId StepTimer_() const { return reinterpret_cast<plat::TimerId>(this); }
    std::time_t m_start = 0;
    int64_t m_elapsed = 0;
};
