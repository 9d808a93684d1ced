#include "CKitAccessible.h"
#include <commctrl.h>
#include <climits>

namespace {

CString WindowText(HWND hWnd)
{
    CString str;
    int n = ::GetWindowTextLengthW(hWnd);
    if (n > 0) {
        ::GetWindowTextW(hWnd, str.GetBufferSetLength(n + 1), n + 1);
        str.ReleaseBuffer();
    }
    return str;
}

CString ClassOf(HWND hWnd)
{
    wchar_t sz[32] = {};
    ::GetClassNameW(hWnd, sz, 32);
    return CString(sz);
}

// A number shown beside a field is its value, not its name (the ECG page's slider readouts).
bool IsNumber(const CString& str)
{
    for (int i = 0; i < str.GetLength(); ++i)
        if (!((str[i] >= L'0' && str[i] <= L'9') || str[i] == L'.' || str[i] == L'-' || str[i] == L'+'))
            return false;
    return true;
}

// The label of a field is the nearest text on its row to its left, or else the nearest one just
// above it, as the dialogs are drawn; only asked for when a client wants the name.
CString LabelOf(HWND hWnd)
{
    RECT rcField;
    HWND hParent = ::GetParent(hWnd);
    if (!hParent || !::GetWindowRect(hWnd, &rcField))
        return CString();
    CString strLeft, strAbove;
    LONG nLeftGap = LONG_MAX, nAboveGap = LONG_MAX;
    for (HWND h = ::GetWindow(hParent, GW_CHILD); h; h = ::GetWindow(h, GW_HWNDNEXT)) {
        RECT rc;
        if (h == hWnd || !::IsWindowVisible(h) || ClassOf(h).CompareNoCase(L"Static") != 0 || !::GetWindowRect(h, &rc))
            continue;
        CString str = WindowText(h);
        if (str.Trim().IsEmpty() || IsNumber(str))
            continue;
        const bool bSameRow = rc.top < rcField.bottom && rc.bottom > rcField.top;
        const bool bOverColumn = rc.left < rcField.right && rc.right > rcField.left;
        if (bSameRow && rc.right <= rcField.left + 2 && rcField.left - rc.right < nLeftGap) {
            nLeftGap = rcField.left - rc.right;
            strLeft = str;
        } else if (bOverColumn && rc.bottom <= rcField.top + 2 && rcField.top - rc.bottom <= rc.bottom - rc.top &&
                   rcField.top - rc.bottom < nAboveGap) {
            nAboveGap = rcField.top - rc.bottom;
            strAbove = str;
        }
    }
    return strLeft.IsEmpty() ? strAbove : strLeft;
}

void PutLong(VARIANT* pvar, long n)
{
    pvar->vt = VT_I4;
    pvar->lVal = n;
}

}  // namespace

bool CKitAccessible::Answer(HWND hWnd, Kind kind, WPARAM wParam, LPARAM lParam, LRESULT& lResult)
{
    if (static_cast<LONG>(lParam) != static_cast<LONG>(OBJID_CLIENT))
        return false;
    CKitAccessible* pObject = new CKitAccessible(hWnd, kind);
    lResult = LresultFromObject(IID_IAccessible, wParam, pObject);
    pObject->Release();  // the marshalled reference keeps it for the client
    if (lResult < 0)
        lResult = 0;  // a failed marshalling: no object
    return true;
}

void CKitAccessible::Notify(HWND hWnd, DWORD dwEvent, LONG nChild)
{
    ::NotifyWinEvent(dwEvent, hWnd, OBJID_CLIENT, nChild);
}

STDMETHODIMP CKitAccessible::QueryInterface(REFIID riid, void** ppv)
{
    if (!ppv)
        return E_POINTER;
    if (riid == IID_IUnknown || riid == IID_IDispatch || riid == IID_IAccessible) {
        *ppv = static_cast<IAccessible*>(this);
        AddRef();
        return S_OK;
    }
    *ppv = nullptr;
    return E_NOINTERFACE;
}

STDMETHODIMP_(ULONG) CKitAccessible::AddRef() { return static_cast<ULONG>(InterlockedIncrement(&m_nRefs)); }

STDMETHODIMP_(ULONG) CKitAccessible::Release()
{
    LONG n = InterlockedDecrement(&m_nRefs);
    if (n == 0)
        delete this;
    return static_cast<ULONG>(n);
}

STDMETHODIMP CKitAccessible::GetTypeInfoCount(UINT* pctinfo)
{
    if (!pctinfo)
        return E_POINTER;
    *pctinfo = 0;
    return S_OK;
}

STDMETHODIMP CKitAccessible::GetTypeInfo(UINT, LCID, ITypeInfo** ppTInfo)
{
    if (ppTInfo)
        *ppTInfo = nullptr;
    return E_NOTIMPL;
}

STDMETHODIMP CKitAccessible::GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) { return E_NOTIMPL; }
STDMETHODIMP CKitAccessible::Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) { return E_NOTIMPL; }

long CKitAccessible::ChildOf(const VARIANT& varChild) const
{
    if (varChild.vt != VT_I4 || varChild.lVal < 0 || varChild.lVal > ItemCount())
        return -1;
    return varChild.lVal;
}

long CKitAccessible::ItemCount() const
{
    if (m_kind == TabRow)
        return static_cast<long>(::SendMessageW(m_hWnd, TCM_GETITEMCOUNT, 0, 0));
    if (m_kind == List)
        return static_cast<long>(::SendMessageW(m_hWnd, LVM_GETITEMCOUNT, 0, 0));
    return 0;
}

template <class Out>
HRESULT CKitAccessible::Asked(const VARIANT& varChild, Out* pOut, long& nChild) const
{
    if (!pOut)
        return E_POINTER;
    Clear(pOut);
    if (!::IsWindow(m_hWnd))
        return RPC_E_DISCONNECTED;  // a client kept the object past the control
    nChild = ChildOf(varChild);
    return nChild < 0 ? E_INVALIDARG : S_OK;
}

void CKitAccessible::Clear(BSTR* pbstr) { *pbstr = nullptr; }
void CKitAccessible::Clear(VARIANT* pvar) { ::VariantInit(pvar); }

CString CKitAccessible::ItemText(long nItem) const
{
    const int nMax = 260;
    CString str;
    LPWSTR psz = str.GetBufferSetLength(nMax);
    psz[0] = 0;
    if (m_kind == TabRow) {
        TCITEMW item = {};
        item.mask = TCIF_TEXT;
        item.pszText = psz;
        item.cchTextMax = nMax;
        ::SendMessageW(m_hWnd, TCM_GETITEMW, nItem, reinterpret_cast<LPARAM>(&item));
    } else {
        LVITEMW item = {};
        item.pszText = psz;
        item.cchTextMax = nMax;
        ::SendMessageW(m_hWnd, LVM_GETITEMTEXTW, nItem, reinterpret_cast<LPARAM>(&item));
    }
    str.ReleaseBuffer();
    return str.Trim();
}

bool CKitAccessible::ItemSelected(long nItem) const
{
    if (m_kind == TabRow)
        return ::SendMessageW(m_hWnd, TCM_GETCURSEL, 0, 0) == nItem;
    return (::SendMessageW(m_hWnd, LVM_GETITEMSTATE, nItem, LVIS_SELECTED) & LVIS_SELECTED) != 0;
}

bool CKitAccessible::ItemRect(long nItem, RECT& rc) const
{
    BOOL bGot = FALSE;
    if (m_kind == TabRow) {
        bGot = static_cast<BOOL>(::SendMessageW(m_hWnd, TCM_GETITEMRECT, nItem, reinterpret_cast<LPARAM>(&rc)));
    } else {
        rc.left = LVIR_BOUNDS;
        bGot = static_cast<BOOL>(::SendMessageW(m_hWnd, LVM_GETITEMRECT, nItem, reinterpret_cast<LPARAM>(&rc)));
    }
    if (!bGot)
        return false;
    ::MapWindowPoints(m_hWnd, nullptr, reinterpret_cast<POINT*>(&rc), 2);
    return true;
}

long CKitAccessible::ItemAt(POINT ptScreen) const
{
    POINT pt = ptScreen;
    ::ScreenToClient(m_hWnd, &pt);
    if (m_kind == TabRow) {
        TCHITTESTINFO hit = {pt, 0};
        return static_cast<long>(::SendMessageW(m_hWnd, TCM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit)));
    }
    if (m_kind == List) {
        LVHITTESTINFO hit = {};
        hit.pt = pt;
        return static_cast<long>(::SendMessageW(m_hWnd, LVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit)));
    }
    return -1;
}

CString CKitAccessible::Name() const
{
    CString str;
    switch (m_kind) {
    case PushButton:
    case CheckButton:
        str = WindowText(m_hWnd);
        break;
    case List: {
        // The column title names the list (a list of one column, drawn above it).
        LPWSTR psz = str.GetBufferSetLength(260);
        psz[0] = 0;
        LVCOLUMNW col = {};
        col.mask = LVCF_TEXT;
        col.pszText = psz;
        col.cchTextMax = 260;
        ::SendMessageW(m_hWnd, LVM_GETCOLUMNW, 0, reinterpret_cast<LPARAM>(&col));
        str.ReleaseBuffer();
        break;
    }
    case TabRow:
        // The row spans the window and has no label of its own: the window's title names it.
        str = WindowText(m_hWnd);
        if (str.Trim().IsEmpty())
            str = WindowText(::GetAncestor(m_hWnd, GA_ROOT));
        return str.Trim();
    default:
        break;  // a combo's text is its value, a slider has none: their labels name them
    }
    if (str.Trim().IsEmpty())
        str = LabelOf(m_hWnd);
    return str;
}

HRESULT CKitAccessible::Give(const CString& str, BSTR* pbstr)
{
    if (!pbstr)
        return E_POINTER;
    if (str.IsEmpty()) {
        *pbstr = nullptr;
        return S_FALSE;
    }
    *pbstr = ::SysAllocStringLen(str, static_cast<UINT>(str.GetLength()));
    return *pbstr ? S_OK : E_OUTOFMEMORY;
}

STDMETHODIMP CKitAccessible::get_accParent(IDispatch** ppdispParent)
{
    if (!ppdispParent)
        return E_POINTER;
    return CreateStdAccessibleObject(m_hWnd, OBJID_WINDOW, IID_IDispatch, reinterpret_cast<void**>(ppdispParent));
}

STDMETHODIMP CKitAccessible::get_accChildCount(long* pcountChildren)
{
    if (!pcountChildren)
        return E_POINTER;
    *pcountChildren = ItemCount();
    return S_OK;
}

STDMETHODIMP CKitAccessible::get_accChild(VARIANT varChild, IDispatch** ppdispChild)
{
    if (!ppdispChild)
        return E_POINTER;
    *ppdispChild = nullptr;
    // Items are simple elements of this object, named by their child ids.
    return ChildOf(varChild) > 0 ? S_FALSE : E_INVALIDARG;
}

STDMETHODIMP CKitAccessible::get_accName(VARIANT varChild, BSTR* pszName)
{
    long nChild = 0;
    if (HRESULT hr = Asked(varChild, pszName, nChild); hr != S_OK)
        return hr;
    return Give(nChild == 0 ? Name() : ItemText(nChild - 1), pszName);
}

STDMETHODIMP CKitAccessible::get_accValue(VARIANT varChild, BSTR* pszValue)
{
    long nChild = 0;
    if (HRESULT hr = Asked(varChild, pszValue, nChild); hr != S_OK)
        return hr;
    CString str;
    if (nChild == 0 && m_kind == Combo) {
        LRESULT nSel = ::SendMessageW(m_hWnd, CB_GETCURSEL, 0, 0);
        LRESULT nLen = nSel == CB_ERR ? CB_ERR : ::SendMessageW(m_hWnd, CB_GETLBTEXTLEN, nSel, 0);
        if (nLen != CB_ERR) {
            ::SendMessageW(m_hWnd, CB_GETLBTEXT, nSel, reinterpret_cast<LPARAM>(str.GetBufferSetLength(static_cast<int>(nLen) + 1)));
            str.ReleaseBuffer();
        } else {
            str = WindowText(m_hWnd);  // an editable field with no item chosen
        }
    } else if (nChild == 0 && m_kind == Slider) {
        str.Format(L"%ld", static_cast<long>(::SendMessageW(m_hWnd, TBM_GETPOS, 0, 0)));
    } else {
        return DISP_E_MEMBERNOTFOUND;
    }
    return Give(str, pszValue);
}

STDMETHODIMP CKitAccessible::get_accDescription(VARIANT, BSTR* pszDescription) { return Give(CString(), pszDescription); }

STDMETHODIMP CKitAccessible::get_accRole(VARIANT varChild, VARIANT* pvarRole)
{
    long nChild = 0;
    if (HRESULT hr = Asked(varChild, pvarRole, nChild); hr != S_OK)
        return hr;
    static const long kRoles[] = {ROLE_SYSTEM_PUSHBUTTON, ROLE_SYSTEM_CHECKBUTTON, ROLE_SYSTEM_COMBOBOX,
                                  ROLE_SYSTEM_PAGETABLIST, ROLE_SYSTEM_SLIDER, ROLE_SYSTEM_LIST};
    if (nChild == 0)
        PutLong(pvarRole, kRoles[m_kind]);
    else
        PutLong(pvarRole, m_kind == TabRow ? ROLE_SYSTEM_PAGETAB : ROLE_SYSTEM_LISTITEM);
    return S_OK;
}

STDMETHODIMP CKitAccessible::get_accState(VARIANT varChild, VARIANT* pvarState)
{
    long nChild = 0;
    if (HRESULT hr = Asked(varChild, pvarState, nChild); hr != S_OK)
        return hr;
    const bool bFocused = ::GetFocus() == m_hWnd;
    long nState = 0;
    if (nChild == 0) {
        nState = STATE_SYSTEM_FOCUSABLE;
        if (bFocused)
            nState |= STATE_SYSTEM_FOCUSED;
        if (!::IsWindowEnabled(m_hWnd))
            nState |= STATE_SYSTEM_UNAVAILABLE;
        if (!::IsWindowVisible(m_hWnd))
            nState |= STATE_SYSTEM_INVISIBLE;
        if (m_kind == CheckButton && ::SendMessageW(m_hWnd, BM_GETCHECK, 0, 0) == BST_CHECKED)
            nState |= STATE_SYSTEM_CHECKED;
        if (m_kind == Combo)
            nState |= ::SendMessageW(m_hWnd, CB_GETDROPPEDSTATE, 0, 0) ? STATE_SYSTEM_EXPANDED : STATE_SYSTEM_COLLAPSED;
    } else {
        const long nItem = nChild - 1;
        nState = STATE_SYSTEM_SELECTABLE;
        if (m_kind == List)
            nState |= STATE_SYSTEM_FOCUSABLE;
        if (ItemSelected(nItem))
            nState |= STATE_SYSTEM_SELECTED;
        long nFocusItem = m_kind == TabRow
                              ? static_cast<long>(::SendMessageW(m_hWnd, TCM_GETCURFOCUS, 0, 0))
                              : static_cast<long>(::SendMessageW(m_hWnd, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_FOCUSED));
        if (bFocused && nFocusItem == nItem)
            nState |= STATE_SYSTEM_FOCUSED;
    }
    PutLong(pvarState, nState);
    return S_OK;
}

STDMETHODIMP CKitAccessible::get_accHelp(VARIANT, BSTR* pszHelp) { return Give(CString(), pszHelp); }

STDMETHODIMP CKitAccessible::get_accHelpTopic(BSTR* pszHelpFile, VARIANT, long* pidTopic)
{
    if (pszHelpFile)
        *pszHelpFile = nullptr;
    if (pidTopic)
        *pidTopic = 0;
    return S_FALSE;
}

STDMETHODIMP CKitAccessible::get_accKeyboardShortcut(VARIANT, BSTR* pszKeyboardShortcut) { return Give(CString(), pszKeyboardShortcut); }

STDMETHODIMP CKitAccessible::get_accFocus(VARIANT* pvarChild)
{
    if (!pvarChild)
        return E_POINTER;
    ::VariantInit(pvarChild);
    if (::GetFocus() != m_hWnd)
        return S_FALSE;
    long nItem = -1;
    if (m_kind == TabRow)
        nItem = static_cast<long>(::SendMessageW(m_hWnd, TCM_GETCURFOCUS, 0, 0));
    else if (m_kind == List)
        nItem = static_cast<long>(::SendMessageW(m_hWnd, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_FOCUSED));
    PutLong(pvarChild, nItem >= 0 ? nItem + 1 : CHILDID_SELF);
    return S_OK;
}

STDMETHODIMP CKitAccessible::get_accSelection(VARIANT* pvarChildren)
{
    if (!pvarChildren)
        return E_POINTER;
    ::VariantInit(pvarChildren);
    long nItem = -1;
    if (m_kind == TabRow)
        nItem = static_cast<long>(::SendMessageW(m_hWnd, TCM_GETCURSEL, 0, 0));
    else if (m_kind == List)
        nItem = static_cast<long>(::SendMessageW(m_hWnd, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
    if (nItem < 0)
        return S_FALSE;
    PutLong(pvarChildren, nItem + 1);  // the first selected item
    return S_OK;
}

STDMETHODIMP CKitAccessible::get_accDefaultAction(VARIANT varChild, BSTR* pszDefaultAction)
{
    long nChild = 0;
    if (HRESULT hr = Asked(varChild, pszDefaultAction, nChild); hr != S_OK)
        return hr;
    if (nChild != 0 || (m_kind != PushButton && m_kind != CheckButton))
        return S_FALSE;
    if (m_kind == PushButton)
        return Give(L"Press", pszDefaultAction);
    return Give(::SendMessageW(m_hWnd, BM_GETCHECK, 0, 0) == BST_CHECKED ? L"Uncheck" : L"Check", pszDefaultAction);
}

STDMETHODIMP CKitAccessible::accSelect(long, VARIANT) { return DISP_E_MEMBERNOTFOUND; }

STDMETHODIMP CKitAccessible::accLocation(long* pxLeft, long* pyTop, long* pcxWidth, long* pcyHeight, VARIANT varChild)
{
    if (!pxLeft || !pyTop || !pcxWidth || !pcyHeight)
        return E_POINTER;
    long nChild = ChildOf(varChild);
    if (nChild < 0)
        return E_INVALIDARG;
    RECT rc = {};
    if (nChild == 0 ? !::GetWindowRect(m_hWnd, &rc) : !ItemRect(nChild - 1, rc))
        return S_FALSE;
    *pxLeft = rc.left;
    *pyTop = rc.top;
    *pcxWidth = rc.right - rc.left;
    *pcyHeight = rc.bottom - rc.top;
    return S_OK;
}

STDMETHODIMP CKitAccessible::accNavigate(long, VARIANT, VARIANT* pvarEndUpAt)
{
    if (pvarEndUpAt)
        ::VariantInit(pvarEndUpAt);
    return DISP_E_MEMBERNOTFOUND;
}

STDMETHODIMP CKitAccessible::accHitTest(long xLeft, long yTop, VARIANT* pvarChild)
{
    if (!pvarChild)
        return E_POINTER;
    ::VariantInit(pvarChild);
    RECT rc;
    POINT pt = {xLeft, yTop};
    if (!::GetWindowRect(m_hWnd, &rc) || !::PtInRect(&rc, pt))
        return S_FALSE;
    long nItem = ItemAt(pt);
    PutLong(pvarChild, nItem >= 0 ? nItem + 1 : CHILDID_SELF);
    return S_OK;
}

STDMETHODIMP CKitAccessible::accDoDefaultAction(VARIANT varChild)
{
    long nChild = ChildOf(varChild);
    if (nChild < 0)
        return E_INVALIDARG;
    if (nChild != 0 || (m_kind != PushButton && m_kind != CheckButton))
        return DISP_E_MEMBERNOTFOUND;
    if (!::IsWindowEnabled(m_hWnd))
        return E_FAIL;
    // Posted: the client's call returns before whatever the click opens runs.
    return ::PostMessageW(m_hWnd, BM_CLICK, 0, 0) ? S_OK : E_FAIL;
}

STDMETHODIMP CKitAccessible::put_accName(VARIANT, BSTR) { return E_NOTIMPL; }
STDMETHODIMP CKitAccessible::put_accValue(VARIANT, BSTR) { return E_NOTIMPL; }
