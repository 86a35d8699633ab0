// One line of a progress dialog: a label picture, a text and a text progress bar bound to control ids, with
// a range that widens when the position runs past it; and a group that measures elapsed seconds with a
// picture and colours per state (reset, running, finished).
#pragma once

#include <ctime>
#include <functional>
#include <memory>
#include <utility>

#include "mirovane/mvguru/attr.h"
#include "mirovane/mvguru/guru_controls.h"
#include "platform/ui/controls.h"

class CDIB;

struct SDdxData {
    int label = 0;
    int text = 0;
    int progress = 0;
};

// Widens (lower, upper) by doubling its span until the position is inside; answers the position.
int ExtendRange(int position, std::pair<int, int>* range);

// A static control of the bitmap kind: it shows its picture at its top-left corner at the picture's own
// size; without a picture it is a plain static text.
class CPictureStatic : public plat::StaticText {
public:
    // Not owned; shown at the next repaint.
    void SetBitmap(const CDIB* picture);
    const CDIB* GetBitmap() const { return m_picture; }

protected:
    void OnPaint(plat::DC& dc) override;

private:
    const CDIB* m_picture = nullptr;
};

using PictureRange = std::pair<CDIB* const*, CDIB* const*>;
using ColorRange = std::pair<const SColorsData*, const SColorsData*>;

class CLabelProgressGrp {
public:
    CLabelProgressGrp();
    explicit CLabelProgressGrp(const SDdxData& ids);
    CLabelProgressGrp(const SDdxData& ids, const IAttr<SFormatData>& format,
                      const IAttr<SColorsData>& colours);
    virtual ~CLabelProgressGrp();
    // Makes the three controls in the parent at the rectangles, under the group's ids.
    virtual bool DoDataExchange(plat::Window* parent, const CRect& label, const CRect& text,
                                const CRect& progress);
    void SetText(const std::string& text);
    std::pair<int, int> GetRange() const;
    void SetRange(int lower, int upper);
    void SetRangeTo(int n) { SetRange(0, n); }
    int GetPos() const;
    // Answers the previous position; the same position sends nothing.
    int SetPos(int pos);
    void ApplyColors(const SColorsData& colours);
    virtual int Reset();
    virtual int Start();
    virtual int Step();
    virtual int Finish();
    CTextProgressCtrl& Progress() { return *m_progress; }
    CPictureStatic& Label() { return m_label; }
    const CDIB* LabelPicture() const { return m_label.GetBitmap(); }
    int SetPosCalls() const { return m_setPosCalls; }

protected:
    void SetLabelPicture(CDIB* picture);
    std::function<int(int, std::pair<int, int>*)> m_rangeExtender;

private:
    CPictureStatic m_label;
    plat::StaticText m_text;
    std::unique_ptr<CTextProgressCtrl> m_progress;
    std::unique_ptr<IAttr<SDdxData>> m_ids;
    int m_setPosCalls = 0;
};

class CTimedProgressGrp : public CLabelProgressGrp {
public:
    CTimedProgressGrp();
    CTimedProgressGrp(const SDdxData& ids, const IAttr<SFormatData>& format,
                      const IAttr<PictureRange>& pictures, const IAttr<ColorRange>& colours,
                      const IAttr<unsigned>& duration);
    ~CTimedProgressGrp() override;
    void InitTiming();
    void SetStatePictures(const IAttr<PictureRange>& pictures);
    void SetStateColors(const IAttr<ColorRange>& colours);
    void SetDuration(const IAttr<unsigned>& duration);
    CDIB* const* GetStatePicture(int state) const;
    const SColorsData* GetStateColors(int state) const;
    bool SetState(int state);
    int GetState() const { return m_state; }
    int Reset() override;
    int Start() override;
    int Step() override;
    int Finish() override;
    // Wall-clock seconds (tests set a clock).
    void SetClock(std::function<std::time_t()> clock) { m_clock = std::move(clock); }
    std::time_t GetStartTime() const { return m_start; }

private:
    std::unique_ptr<IAttr<PictureRange>> m_pictures;
    std::unique_ptr<IAttr<ColorRange>> m_colours;
    std::unique_ptr<IAttr<unsigned>> m_duration;
    int m_state = -1;
    std::time_t m_start = 0;
    std::time_t m_elapsed = 0;
    std::function<std::time_t()> m_clock;
};
