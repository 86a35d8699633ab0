// A picture shown over a background picture that closes itself after some seconds, on a click, or when its
// window is destroyed. Used modally (ended with IDCANCEL) or modelessly (its window destroyed); the
// connecting dialog and the end-of-game picture are built on it.
#pragma once

#include <memory>
#include <string>

#include "mirovane/mvdialogs/bmp_background.h"

class CJustImageDlg : public CBmpBackgroundDlg {
public:
    static constexpr int kEndDestroys = 1;
    static constexpr int kEndsModal = 2;

    // The modal form; background and image are full paths.
    CJustImageDlg(const std::string& background, const std::string& image, CPoint imagePos,
                  int closeAfterSeconds, bool closeOnClick, plat::Window* parent, CPoint origin = {},
                  CPoint offset = {});
    // The modeless form, followed by Create.
    CJustImageDlg();
    ~CJustImageDlg() override;

    bool Create(const std::string& background, const std::string& image, CPoint imagePos,
                int closeAfterSeconds, bool closeOnClick, plat::Window* parent, CPoint origin = {},
                CPoint offset = {});
    // Stops the close timer; (how & end mode) 1 destroys the window, 2 ends the modal run with IDCANCEL.
    void Close(int how);
    // Frees the image (the background goes with the object).
    void FreeBackground() override;
    void DrawForeground(plat::DC& dc) override;
    CFileDIB* GetImage() const { return m_image.get(); }
    int GetEndMode() const { return m_endMode; }

protected:
    bool OnInitDialog() override;
    void OnTimer(plat::TimerId id) override;
    void OnLButtonUp(uint32_t flags, CPoint pt) override;
    void OnDestroy() override;
    plat::TimerId CloseTimerId() const { return reinterpret_cast<plat::TimerId>(this); }

private:
    std::unique_ptr<CFileDIB> m_image;
    int m_closeAfter = 0;
    bool m_closeOnClick = false;
    int m_endMode;
    bool m_closeTimer = false;
};

// The template's size without a picture.
inline constexpr CSize kJustImageTemplateSize(300, 200);
