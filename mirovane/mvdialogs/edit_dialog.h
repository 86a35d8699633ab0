// A one-field text entry placed over a rectangle of its parent (the chat's long-line editor): the field fills
// the dialog, takes an optional font, length limit and refused characters, and hands back what was typed.
#pragma once

#include <string>

#include "mirovane/mvcontrols/chat_controls.h"
#include "platform/ui/window.h"

inline constexpr int kEditDialogField = 651;

class CEditDialog : public plat::Dialog {
public:
    // rect: relative to the parent's window; a null rectangle covers the parent's whole window.
    CEditDialog(const CRect& rect, std::string text, plat::Window* parent);
    CEditDialog(std::string text, plat::Window* parent);
    ~CEditDialog() override;

    // Set before the dialog runs.
    void SetEditFont(const plat::Font* font) { m_font = font; }
    void SetLimit(int limit) { m_limit = limit; }
    void SetMask(std::string refused) { m_mask = std::move(refused); }
    // The initial text; after OK, the text entered.
    const std::string& GetText() const { return m_text; }
    CMaskedEdit& Field() { return m_edit; }
    // Ends the entry from outside: IDOK and IDCANCEL as their buttons, any other value as the result.
    void EndWith(int result);

protected:
    void CreateControls() override;
    bool OnInitDialog() override;
    void OnOK() override;

private:
    CRect m_rect;
    std::string m_text;
    const plat::Font* m_font = nullptr;
    int m_limit = 0;
    std::string m_mask;
    CMaskedEdit m_edit;
};
