// Makes a window that is not a kit control answer a screen reader as one: a hook on the window
// answers WM_GETOBJECT for its client area with a CKitAccessible of the given kind, unless the
// window's own procedure answers first, and raises the selection, focus and state events of a list
// box's changes (by keys, clicks or the program). An owner may give the value and the description a
// reader reads (a swatch's colour in words). The hook lives as long as the window: made by Attach,
// gone with the window.
#pragma once
#include "CKitAccessible.h"
#include "DodOveApi.h"
#include <functional>

class DODOVE_API CKitAccessibleHook : public CWindowHook
{
public:
    using Text = std::function<CString()>;

    // Hooks hWnd (a window of this thread); a second Attach to the same window replaces what the
    // first gave. FALSE when hWnd is no window that can be hooked.
    static BOOL Attach(HWND hWnd, CKitAccessible::Kind kind, Text value = Text(), Text description = Text());
    // Every push button, check box, radio button, list box and combo box (with its field) among hParent's children
    // (those of the system's dialogs too) is attached as the kind its class and style say; a control
    // that answers the reader itself keeps its own answer.
    static void AttachChildren(HWND hParent);

    bool HasValue() const { return static_cast<bool>(m_value); }
    CString Value() const { return m_value ? m_value() : CString(); }
    CString Description() const { return m_description ? m_description() : CString(); }

private:
    CKitAccessibleHook(CKitAccessible::Kind kind, Text value, Text description);
    BOOL BeforeMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& lResult) override;
    void AfterMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT lResult) override;
    void OnUnhooked() override;
    // The list box's selection and caret, to compare after a message that may move them.
    LRESULT Selection() const;
    LRESULT Caret() const;

    CKitAccessible::Kind m_kind;
    Text m_value;
    Text m_description;
    int m_nDepth = 0;
    LRESULT m_nSelBefore = -1;
    LRESULT m_nCaretBefore = -1;
};
