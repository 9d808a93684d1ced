#include "CKitAccessibleHook.h"
#include "CColorCombo.h"
#include "CMultiModeButton.h"

namespace {

// Messages by which a list box's selection or caret may move.
bool MayMoveSelection(UINT message)
{
    switch (message) {
    case WM_KEYDOWN:
    case WM_CHAR:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_MOUSEMOVE:
    case LB_SETCURSEL:
    case LB_SETSEL:
    case LB_SETCARETINDEX:
    case LB_SELECTSTRING:
    case LB_RESETCONTENT:
    case LB_DELETESTRING:
        return true;
    default:
        return false;
    }
}

}  // namespace

CKitAccessibleHook::CKitAccessibleHook(CKitAccessible::Kind kind, Text value, Text description)
    : m_kind(kind), m_value(std::move(value)), m_description(std::move(description))
{
}

BOOL CKitAccessibleHook::Attach(HWND hWnd, CKitAccessible::Kind kind, Text value, Text description)
{
    if (CKitAccessibleHook* pOld = CWindowHook::Find<CKitAccessibleHook>(hWnd)) {
        pOld->m_kind = kind;
        pOld->m_value = std::move(value);
        pOld->m_description = std::move(description);
        return TRUE;
    }
    auto* pHook = new CKitAccessibleHook(kind, std::move(value), std::move(description));
    if (!pHook->Hook(hWnd)) {
        delete pHook;
        return FALSE;
    }
    return TRUE;
}

void CKitAccessibleHook::AttachChildren(HWND hParent)
{
    for (HWND h = ::GetWindow(hParent, GW_CHILD); h; h = ::GetWindow(h, GW_HWNDNEXT)) {
        if (CWindowHook::Find<CKitAccessibleHook>(h))
            continue;  // attached already, as what it is (a check list)
        CWnd* pWnd = CWnd::FromHandlePermanent(h);
        if (dynamic_cast<CMultiModeButton*>(pWnd) || dynamic_cast<CColorCombo*>(pWnd))
            continue;  // answers for itself
        wchar_t szClass[32] = {};
        ::GetClassNameW(h, szClass, 32);
        const DWORD dwStyle = static_cast<DWORD>(::GetWindowLongW(h, GWL_STYLE));
        const CString cls(szClass);
        if (cls.CompareNoCase(L"Button") == 0) {
            switch (dwStyle & BS_TYPEMASK) {
            case BS_GROUPBOX:
                break;  // it frames, it takes no input
            case BS_CHECKBOX:
            case BS_AUTOCHECKBOX:
            case BS_3STATE:
            case BS_AUTO3STATE:
            case BS_RADIOBUTTON:
            case BS_AUTORADIOBUTTON:
                Attach(h, CKitAccessible::CheckButton);
                break;
            default:
                Attach(h, CKitAccessible::PushButton);
                break;
            }
        } else if (cls.CompareNoCase(L"ListBox") == 0) {
            Attach(h, CKitAccessible::ListBox);
        } else if (cls.CompareNoCase(L"ComboBox") == 0) {
            Attach(h, CKitAccessible::Combo);
            // The field of an editable combo is a window of its own, read apart from the combo.
            if (HWND hEdit = ::FindWindowExW(h, nullptr, L"Edit", nullptr))
                Attach(hEdit, CKitAccessible::Field);
        }
    }
}

BOOL CKitAccessibleHook::BeforeMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& lResult)
{
    if (message == WM_GETOBJECT) {
        // The window's own answer stands (a kit control's object, a system proxy of its own).
        lResult = CallWindow(message, wParam, lParam);
        if (lResult == 0)
            CKitAccessible::Answer(GetHookedWindow(), m_kind, wParam, lParam, lResult);
        return TRUE;
    }
    if ((m_kind == CKitAccessible::ListBox || m_kind == CKitAccessible::CheckList) && MayMoveSelection(message) &&
        m_nDepth++ == 0) {
        m_nSelBefore = Selection();
        m_nCaretBefore = Caret();
    }
    return FALSE;
}

void CKitAccessibleHook::AfterMessage(UINT message, WPARAM, LPARAM, LRESULT)
{
    if ((m_kind != CKitAccessible::ListBox && m_kind != CKitAccessible::CheckList) || !MayMoveSelection(message) ||
        --m_nDepth != 0)
        return;
    const HWND hWnd = GetHookedWindow();
    const LRESULT nSel = Selection(), nCaret = Caret();
    if (nSel != m_nSelBefore && nSel >= 0)
        CKitAccessible::Notify(hWnd, EVENT_OBJECT_SELECTION, static_cast<LONG>(nSel) + 1);
    // A reader follows the item with the caret while the list has the focus.
    if ((nCaret != m_nCaretBefore || nSel != m_nSelBefore) && nCaret >= 0 && ::GetFocus() == hWnd)
        CKitAccessible::Notify(hWnd, EVENT_OBJECT_FOCUS, static_cast<LONG>(nCaret) + 1);
}

LRESULT CKitAccessibleHook::Selection() const
{
    return ::SendMessageW(GetHookedWindow(), LB_GETCURSEL, 0, 0);
}

LRESULT CKitAccessibleHook::Caret() const
{
    const HWND hWnd = GetHookedWindow();
    return ::SendMessageW(hWnd, LB_GETCOUNT, 0, 0) > 0 ? ::SendMessageW(hWnd, LB_GETCARETINDEX, 0, 0) : -1;
}

void CKitAccessibleHook::OnUnhooked()
{
    delete this;  // out of the window's hooks already; it goes with the window
}
