/*
 * Answers accessibility questions about one window when they are asked, from live window calls and
 * the describe callback, and keeps no result between calls. Answer makes the object for a
 * client-area request. After that, a getter with an out pointer first refuses null, then clears
 * the result, so a caller never reads stale data after a failure. Getters whose answer depends on
 * the child ask Self before filling anything in. The control is one element without children, so
 * CHILDID_SELF is the child id that Self accepts.
 */
#include "CEcgAccessible.h"

bool CEcgAccessible::Answer(HWND hWnd, Describe describe, WPARAM wParam, LPARAM lParam, LRESULT& lResult)
{
    // The object id is a negative 32-bit number, and lParam is wider on 64-bit Windows. Cutting
    // both sides to LONG makes them match whether the upper half was sign-extended or left zero.
    if (static_cast<LONG>(lParam) != static_cast<LONG>(OBJID_CLIENT))
        return false;
    lResult = HandOver(new CEcgAccessible(hWnd, describe), wParam);
    return true;
}



HRESULT CEcgAccessible::Self(const VARIANT& varChild) const
{
    // The window is tested before the child, so a destroyed window gives RPC_E_DISCONNECTED
    // whatever varChild holds. E_INVALIDARG therefore means the window still exists but the child
    // is not the control itself.
    if (!::IsWindow(m_hWnd))
        return RPC_E_DISCONNECTED;
    return varChild.vt == VT_I4 && varChild.lVal == CHILDID_SELF ? S_OK : E_INVALIDARG;
}

STDMETHODIMP CEcgAccessible::get_accParent(IDispatch** ppdispParent)
{
    if (!ppdispParent)
        return E_POINTER;
    // The parent is the standard object of this same window's frame (OBJID_WINDOW), not the parent
    // window. That keeps the usual chain of client, window, then outer window.
    return CreateStdAccessibleObject(m_hWnd, OBJID_WINDOW, IID_IDispatch, reinterpret_cast<void**>(ppdispParent));
}

STDMETHODIMP CEcgAccessible::get_accChildCount(long* pcountChildren)
{
    if (!pcountChildren)
        return E_POINTER;
    *pcountChildren = 0;
    return S_OK;
}

STDMETHODIMP CEcgAccessible::get_accChild(VARIANT, IDispatch** ppdispChild)
{
    if (!ppdispChild)
        return E_POINTER;
    *ppdispChild = nullptr;
    return E_INVALIDARG;
}

STDMETHODIMP CEcgAccessible::get_accName(VARIANT varChild, BSTR* pszName)
{
    if (!pszName)
        return E_POINTER;
    *pszName = nullptr;
    if (HRESULT hr = Self(varChild); hr != S_OK)
        return hr;
    return Give(L"心电图", pszName);
}

STDMETHODIMP CEcgAccessible::get_accValue(VARIANT, BSTR* pszValue)
{
    if (!pszValue)
        return E_POINTER;
    *pszValue = nullptr;
    return DISP_E_MEMBERNOTFOUND;
}

STDMETHODIMP CEcgAccessible::get_accDescription(VARIANT varChild, BSTR* pszDescription)
{
    if (!pszDescription)
        return E_POINTER;
    *pszDescription = nullptr;
    if (HRESULT hr = Self(varChild); hr != S_OK)
        return hr;
    std::wstring description;
    // A window that still exists but has no control to describe is reported just like a destroyed
    // one.
    if (!m_describe(m_hWnd, description))
        return RPC_E_DISCONNECTED;
    return Give(description.c_str(), pszDescription);
}

STDMETHODIMP CEcgAccessible::get_accRole(VARIANT varChild, VARIANT* pvarRole)
{
    if (!pvarRole)
        return E_POINTER;
    ::VariantInit(pvarRole);
    if (HRESULT hr = Self(varChild); hr != S_OK)
        return hr;
    pvarRole->vt = VT_I4;
    pvarRole->lVal = ROLE_SYSTEM_CHART;
    return S_OK;
}

STDMETHODIMP CEcgAccessible::get_accState(VARIANT varChild, VARIANT* pvarState)
{
    if (!pvarState)
        return E_POINTER;
    ::VariantInit(pvarState);
    if (HRESULT hr = Self(varChild); hr != S_OK)
        return hr;
    long nState = STATE_SYSTEM_READONLY;
    if (::GetWindowLongW(m_hWnd, GWL_STYLE) & WS_TABSTOP)
        nState |= STATE_SYSTEM_FOCUSABLE;
    if (::GetFocus() == m_hWnd)
        nState |= STATE_SYSTEM_FOCUSED;
    if (!::IsWindowVisible(m_hWnd))
        nState |= STATE_SYSTEM_INVISIBLE;
    pvarState->vt = VT_I4;
    pvarState->lVal = nState;
    return S_OK;
}


STDMETHODIMP CEcgAccessible::get_accKeyboardShortcut(VARIANT, BSTR* psz) { return psz ? Give(nullptr, psz) : E_POINTER; }

STDMETHODIMP CEcgAccessible::get_accFocus(VARIANT* pvarChild)
{
    if (!pvarChild)
        return E_POINTER;
    ::VariantInit(pvarChild);
    // S_FALSE with the VARIANT left at VT_EMPTY says that the focus is not here, which is no
    // error.
    if (::GetFocus() != m_hWnd)
        return S_FALSE;
    pvarChild->vt = VT_I4;
    pvarChild->lVal = CHILDID_SELF;
    return S_OK;
}

STDMETHODIMP CEcgAccessible::get_accSelection(VARIANT* pvarChildren)
{
    if (!pvarChildren)
        return E_POINTER;
    ::VariantInit(pvarChildren);
    return S_FALSE;
}

STDMETHODIMP CEcgAccessible::get_accDefaultAction(VARIANT, BSTR* psz) { return psz ? Give(nullptr, psz) : E_POINTER; }
STDMETHODIMP CEcgAccessible::accSelect(long, VARIANT) { return DISP_E_MEMBERNOTFOUND; }

STDMETHODIMP CEcgAccessible::accLocation(long* pxLeft, long* pyTop, long* pcxWidth, long* pcyHeight, VARIANT varChild)
{
    if (!pxLeft || !pyTop || !pcxWidth || !pcyHeight)
        return E_POINTER;
    if (HRESULT hr = Self(varChild); hr != S_OK)
        return hr;
    RECT rc;
    // These are screen coordinates of the whole window, borders included. accHitTest uses the same
    // rectangle, so a point inside the reported location also hits.
    if (!::GetWindowRect(m_hWnd, &rc))
        return S_FALSE;
    *pxLeft = rc.left;
    *pyTop = rc.top;
    *pcxWidth = rc.right - rc.left;
    *pcyHeight = rc.bottom - rc.top;
    return S_OK;
}

STDMETHODIMP CEcgAccessible::accNavigate(long, VARIANT, VARIANT* pvarEndUpAt)
{
    if (!pvarEndUpAt)
        return E_POINTER;
    ::VariantInit(pvarEndUpAt);
    return S_FALSE;  // no items; the window object finds the siblings
}

STDMETHODIMP CEcgAccessible::accHitTest(long xLeft, long yTop, VARIANT* pvarChild)
{
    if (!pvarChild)
        return E_POINTER;
    ::VariantInit(pvarChild);
    RECT rc;
    const POINT pt = {xLeft, yTop};
    // PtInRect leaves out the right and bottom edges: a window from x = 100 to 300 is hit at 299
    // but not at 300, which agrees with a width of 200.
    if (!::GetWindowRect(m_hWnd, &rc) || !::PtInRect(&rc, pt))
        return S_FALSE;
    pvarChild->vt = VT_I4;
    pvarChild->lVal = CHILDID_SELF;
    return S_OK;
}

STDMETHODIMP CEcgAccessible::accDoDefaultAction(VARIANT) { return DISP_E_MEMBERNOTFOUND; }
