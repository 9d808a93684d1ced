/*
 * Answers an accessibility client's questions about one control by sending that control its own
 * window messages and branching on its kind. Answer makes the object; after that most calls first
 * turn the client's VARIANT into a child id through ChildOf, many of them by way of Asked, which
 * also empties the answer. Child ids count from 1 with 0 for the control, while the window
 * messages count items from 0, so 1 is taken off on the way in and added on the way out. Names run
 * from the window text, a column title or a neighbouring label through RawName, where the mnemonic
 * marks are still in place, to Spoken, which removes them. Changes go through SelectItem or posted
 * input, so that the parent window hears of them.
 */
#include "CKitAccessible.h"
#include "CCustomCheckListBox.h"
#include "CKitAccessibleHook.h"
#include <commctrl.h>
#include <climits>

namespace {

CString WindowText(HWND hWnd)
{
    // The buffer has room for the terminator, and ReleaseBuffer then cuts the string at the
    // terminator actually written, so a text shorter than the length first reported leaves no
    // tail. An empty or failed read gives an empty string.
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
    // An empty string passes as a number, so LabelOf tests for emptiness itself. "-1.5" and "+20"
    // are numbers; "25 mm" is not, because of the space and the letters, and may serve as a label.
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
        // Trim changes str in place, so the text kept below as a label is already trimmed.
        if (str.Trim().IsEmpty() || IsNumber(str))
            continue;
        const bool bSameRow = rc.top < rcField.bottom && rc.bottom > rcField.top;
        const bool bOverColumn = rc.left < rcField.right && rc.right > rcField.left;
        // Two pixels of overlap are tolerated: for a field starting at 100, a label ending at 102
        // still counts as left of it, with a gap of -2, and beats one ending at 95 with a gap of
        // 5. Only a strictly smaller gap replaces the candidate, so of two equal ones the first in
        // sibling order stays.
        if (bSameRow && rc.right <= rcField.left + 2 && rcField.left - rc.right < nLeftGap) {
            nLeftGap = rcField.left - rc.right;
            // A static that shares the row but fails the left test can still be taken as the one
            // above: a label from 85 to 101 over a field whose top is 100 overlaps it by one pixel
            // and passes. The gap may be no larger than the label's own height, so a 16 pixel
            // label counts up to 16 pixels above the field and text further up is ignored.
            strLeft = str;
        } else if (bOverColumn && rc.bottom <= rcField.top + 2 && rcField.top - rc.bottom <= rc.bottom - rc.top &&
                   rcField.top - rc.bottom < nAboveGap) {
            nAboveGap = rcField.top - rc.bottom;
            strAbove = str;
        }
    }
    // A label on the left wins over one above, however close the latter is.
    return strLeft.IsEmpty() ? strAbove : strLeft;
}

void PutLong(VARIANT* pvar, long n)
{
    pvar->vt = VT_I4;
    pvar->lVal = n;
}

// The title of a list view's first column.
CString ColumnTitle(HWND hList)
{
    CString str;
    LPWSTR psz = str.GetBufferSetLength(260);
    // Terminated beforehand, so that a list without a column, which leaves the buffer alone,
    // yields an empty title.
    psz[0] = 0;
    LVCOLUMNW col = {};
    col.mask = LVCF_TEXT;
    col.pszText = psz;
    col.cchTextMax = 260;
    ::SendMessageW(hList, LVM_GETCOLUMNW, 0, reinterpret_cast<LPARAM>(&col));
    str.ReleaseBuffer();
    return str;
}

// The words of the colours a user picks from the basic set of the colour picker.
struct NamedColor {
    COLORREF clr;
    const wchar_t* pszName;
};
// Searched from the top for an exact match; RGB(254, 0, 0) is not found here and is given by its
// components.
const NamedColor kNamedColors[] = {
    {RGB(0, 0, 0), L"黑色"},          {RGB(255, 255, 255), L"白色"},   {RGB(255, 0, 0), L"红色"},
    {RGB(0, 255, 0), L"绿色"},        {RGB(0, 0, 255), L"蓝色"},       {RGB(255, 255, 0), L"黄色"},
    {RGB(0, 255, 255), L"青色"},      {RGB(255, 0, 255), L"品红色"},   {RGB(128, 128, 128), L"灰色"},
    {RGB(192, 192, 192), L"银色"},    {RGB(128, 0, 0), L"深红色"},     {RGB(0, 128, 0), L"深绿色"},
    {RGB(0, 0, 128), L"深蓝色"},      {RGB(128, 128, 0), L"橄榄色"},   {RGB(0, 128, 128), L"蓝绿色"},
    {RGB(128, 0, 128), L"紫色"},      {RGB(255, 128, 0), L"橙色"},     {RGB(255, 192, 203), L"粉红色"},
};

}  // namespace

CString CKitAccessible::ColorName(COLORREF clr)
{
    // The top byte of a COLORREF can carry palette flags, which would keep an otherwise equal
    // colour from matching.
    clr &= 0xFFFFFF;
    for (const NamedColor& named : kNamedColors)
        if (named.clr == clr)
            return named.pszName;
    CString str;
    str.Format(L"RGB(%d, %d, %d)", GetRValue(clr), GetGValue(clr), GetBValue(clr));
    return str;
}

// Copies the text while dropping each single "&" and keeping the character after it. "&Save &&
// E&xit" becomes "Save & Exit" with the key S: the first mnemonic wins and later ones only lose
// their mark. A lone "&" at the very end is dropped. The key is set to 0 first, so the caller can
// test it for none.
CString CKitAccessible::Spoken(const CString& strText, wchar_t* pKey)
{
    CString str;
    if (pKey)
        *pKey = 0;
    for (int i = 0; i < strText.GetLength(); ++i) {
        if (strText[i] != L'&') {
            str += strText[i];
        } else if (i + 1 < strText.GetLength()) {
            ++i;  // "&&" is an ampersand; "&x" underlines x
            // CharUpperW takes a single character in place of a pointer when the high part of the
            // argument is zero, and returns the upper-case character the same way; hence the casts
            // in both directions.
            if (strText[i] != L'&' && pKey && !*pKey)
                *pKey = static_cast<wchar_t>(reinterpret_cast<UINT_PTR>(::CharUpperW(reinterpret_cast<LPWSTR>(static_cast<UINT_PTR>(strText[i])))));
            str += strText[i];
        }
    }
    return str;
}

bool CKitAccessible::Answer(HWND hWnd, Kind kind, WPARAM wParam, LPARAM lParam, LRESULT& lResult)
{
    // OBJID_CLIENT is negative, and in a 64-bit process the id may arrive with or without its sign
    // extended, so both sides are cut to 32 bits before comparing.
    if (static_cast<LONG>(lParam) != static_cast<LONG>(OBJID_CLIENT))
        return false;
    lResult = HandOver(new CKitAccessible(hWnd, kind), wParam);
    return true;
}

void CKitAccessible::Notify(HWND hWnd, DWORD dwEvent, LONG nChild)
{
    ::NotifyWinEvent(dwEvent, hWnd, OBJID_CLIENT, nChild);
}



// Only VT_I4 is accepted. With three items the ids 0 to 3 are good and 4 gives -1; a kind without
// items accepts 0 alone. The count is read from the window each time, so an id that was good
// before an item was removed can be refused later.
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
    if (IsListBox()) {
        const LRESULT n = ::SendMessageW(m_hWnd, LB_GETCOUNT, 0, 0);
        // LB_ERR is negative and would make the range check in ChildOf refuse even the control
        // itself, so it becomes 0.
        return n > 0 ? static_cast<long>(n) : 0;
    }
    return 0;
}

// The answer is emptied before the later checks, so a client that ignores the error finds a null
// string or an empty VARIANT rather than leftover memory. Callers go on only with S_OK, and then
// nChild is in range.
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

// Takes an index from 0. List box texts are measured first and read whole; tab and list view texts
// are read into a fixed buffer of 260 characters including the terminator, so longer ones are cut.
// A list box item whose length cannot be read gives an empty string.
CString CKitAccessible::ItemText(long nItem) const
{
    const int nMax = 260;
    CString str;
    if (IsListBox()) {
        const LRESULT nLen = ::SendMessageW(m_hWnd, LB_GETTEXTLEN, nItem, 0);
        if (nLen == LB_ERR)
            return str;
        ::SendMessageW(m_hWnd, LB_GETTEXT, nItem, reinterpret_cast<LPARAM>(str.GetBufferSetLength(static_cast<int>(nLen) + 1)));
        str.ReleaseBuffer();
        return str.Trim();
    }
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
    // A tab row has one chosen tab, so the index is compared with it; list boxes and list views
    // are asked about the item itself. LB_GETSEL answers LB_ERR, a negative number, on failure,
    // which the test for more than 0 counts as not selected.
    if (m_kind == TabRow)
        return ::SendMessageW(m_hWnd, TCM_GETCURSEL, 0, 0) == nItem;
    if (IsListBox())
        return ::SendMessageW(m_hWnd, LB_GETSEL, nItem, 0) > 0;
    return (::SendMessageW(m_hWnd, LVM_GETITEMSTATE, nItem, LVIS_SELECTED) & LVIS_SELECTED) != 0;
}

// Gives the item's rectangle in screen coordinates, the form accLocation has to return. On failure
// rc may have been changed and must not be used.
bool CKitAccessible::ItemRect(long nItem, RECT& rc) const
{
    BOOL bGot = FALSE;
    if (m_kind == TabRow) {
        bGot = static_cast<BOOL>(::SendMessageW(m_hWnd, TCM_GETITEMRECT, nItem, reinterpret_cast<LPARAM>(&rc)));
    } else if (IsListBox()) {
        bGot = ::SendMessageW(m_hWnd, LB_GETITEMRECT, nItem, reinterpret_cast<LPARAM>(&rc)) != LB_ERR;
    } else {
        // LVM_GETITEMRECT reads the wanted part of the item from rc.left before it writes the
        // rectangle there, so this must be set before the call.
        rc.left = LVIR_BOUNDS;
        bGot = static_cast<BOOL>(::SendMessageW(m_hWnd, LVM_GETITEMRECT, nItem, reinterpret_cast<LPARAM>(&rc)));
    }
    if (!bGot)
        return false;
    ::MapWindowPoints(m_hWnd, nullptr, reinterpret_cast<POINT*>(&rc), 2);
    return true;
}

// Gives the index of the item under a screen point, or -1 when there is none, which accHitTest
// turns into the control itself.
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
    if (IsListBox()) {
        const LRESULT r = ::SendMessageW(m_hWnd, LB_ITEMFROMPOINT, 0, MAKELPARAM(pt.x, pt.y));
        // The high word is nonzero when the point lies outside the list box's client area; the low
        // word then still names the nearest item, which must not be reported as hit.
        return HIWORD(r) ? -1 : static_cast<long>(LOWORD(r));
    }
    return -1;
}

// Gives the index of the item with the focus mark, whether or not the window has the keyboard
// focus; callers check that separately. An empty list box is not asked for its caret and gives -1,
// as do the kinds without items.
long CKitAccessible::FocusItem() const
{
    if (m_kind == TabRow)
        return static_cast<long>(::SendMessageW(m_hWnd, TCM_GETCURFOCUS, 0, 0));
    if (m_kind == List)
        return static_cast<long>(::SendMessageW(m_hWnd, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_FOCUSED));
    if (IsListBox() && ItemCount() > 0)
        return static_cast<long>(::SendMessageW(m_hWnd, LB_GETCARETINDEX, 0, 0));
    return -1;
}

bool CKitAccessible::ItemChecked(long nItem) const
{
    // The tick is kept by the C++ object and not by the window, so it is looked up among the
    // permanent windows of the calling thread. When none of the right class is found the item
    // counts as unticked, and so does a check value other than 1.
    const auto* pList = dynamic_cast<const CCustomCheckListBox*>(CWnd::FromHandlePermanent(m_hWnd));
    return m_kind == CheckList && pList && pList->GetCheck(nItem) == 1;
}

// Expects an index already checked against the count. The focus moves first, then the selection.
// What the flags can do differs by kind: a tab row has no selection to add to or remove from,
// while a list view honours taking, adding and removing.
HRESULT CKitAccessible::SelectItem(long nItem, long flagsSelect)
{
    if (flagsSelect & SELFLAG_TAKEFOCUS)
        ::SetFocus(m_hWnd);
    const bool bTake = (flagsSelect & (SELFLAG_TAKESELECTION | SELFLAG_ADDSELECTION)) != 0;
    if (m_kind == TabRow) {
        // Asking for the focus alone is enough to switch to the tab; flags with neither a
        // selection nor the focus in them are refused.
        if (!bTake && !(flagsSelect & SELFLAG_TAKEFOCUS))
            return E_INVALIDARG;
        // As a click on the tab: chosen, then the parent told, which shows its page.
        ::SendMessageW(m_hWnd, TCM_SETCURSEL, nItem, 0);
        // TCM_SETCURSEL sends no TCN_SELCHANGE of its own, so without this message the tab would
        // change and the page would not.
        NMHDR hdr = {m_hWnd, static_cast<UINT_PTR>(::GetDlgCtrlID(m_hWnd)), static_cast<UINT>(TCN_SELCHANGE)};
        ::SendMessageW(::GetParent(m_hWnd), WM_NOTIFY, hdr.idFrom, reinterpret_cast<LPARAM>(&hdr));
        return S_OK;
    }
    if (IsListBox()) {
        if (bTake)
            ::SendMessageW(m_hWnd, LB_SETCURSEL, nItem, 0);
        ::SendMessageW(m_hWnd, LB_SETCARETINDEX, nItem, 0);
        // LB_SETCURSEL does not notify the parent either. The message goes out after the caret has
        // moved, so the parent's handler finds selection and caret on the same item. A request for
        // the focus alone moves the caret and tells the parent nothing.
        if (bTake)
            ::SendMessageW(::GetParent(m_hWnd), WM_COMMAND, MAKEWPARAM(::GetDlgCtrlID(m_hWnd), LBN_SELCHANGE),
                           reinterpret_cast<LPARAM>(m_hWnd));
        return S_OK;
    }
    if (m_kind != List)
        return DISP_E_MEMBERNOTFOUND;
    // The list view tells its parent of each state it changes, as it does for a click.
    LVITEMW item = {};
    item.stateMask = LVIS_SELECTED;
    // Index -1 addresses all items and item.state is still 0, so this clears the whole selection
    // before the one item is selected; SELFLAG_ADDSELECTION skips it and keeps the others.
    if (flagsSelect & SELFLAG_TAKESELECTION)
        ::SendMessageW(m_hWnd, LVM_SETITEMSTATE, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&item));
    item.stateMask = 0;
    // The mask says which states change and state says to what. Taking focus and selection
    // together sets both bits in both fields; SELFLAG_REMOVESELECTION alone puts LVIS_SELECTED in
    // the mask only, which deselects the item.
    if (bTake || (flagsSelect & SELFLAG_REMOVESELECTION)) {
        item.stateMask |= LVIS_SELECTED;
        item.state |= bTake ? LVIS_SELECTED : 0;
    }
    if (flagsSelect & SELFLAG_TAKEFOCUS) {
        item.stateMask |= LVIS_FOCUSED;
        item.state |= LVIS_FOCUSED;
    }
    ::SendMessageW(m_hWnd, LVM_SETITEMSTATE, nItem, reinterpret_cast<LPARAM>(&item));
    return S_OK;
}

// The marks stay in because get_accKeyboardShortcut takes the key from them. Buttons and lists
// that have no text of their own fall through to the label beside them, as do combos and sliders
// at once; the tab row and the field return early.
CString CKitAccessible::RawName() const
{
    CString str;
    switch (m_kind) {
    case PushButton:
    case CheckButton:
        str = WindowText(m_hWnd);
        break;
    case List:
        str = ColumnTitle(m_hWnd);  // a list of one column, its title drawn above it
        break;
    case Pane:
        // The viewport is named by the title it shows, its list's column title.
        for (HWND h = ::GetWindow(m_hWnd, GW_CHILD); h && str.IsEmpty(); h = ::GetWindow(h, GW_HWNDNEXT))
            if (ClassOf(h) == WC_LISTVIEWW)
                str = ColumnTitle(h);
        break;
    case TabRow:
        // The row spans the window and has no label of its own: the window's title names it.
        str = WindowText(m_hWnd);
        // Trim works on str itself, so a title of blanks counts as none and the top-level window's
        // title is used.
        if (str.Trim().IsEmpty())
            str = WindowText(::GetAncestor(m_hWnd, GA_ROOT));
        return str;
    case Field:
        return LabelOf(::GetParent(m_hWnd));  // the combo's
    default:
        break;  // a combo's text is its value, a slider or a list box has none: their labels name them
    }
    if (str.Trim().IsEmpty())
        str = LabelOf(m_hWnd);
    return str;
}

CString CKitAccessible::Name() const { return Spoken(RawName()).Trim(); }

// The BSTR made here passes to the client, which frees it.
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
    // The client area's parent is the standard object for the whole window, which in turn leads to
    // the window's siblings and parent.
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

// A value supplied by the window's hook comes before what the kind would give. Otherwise combos,
// fields and sliders have a value; items and the other kinds answer that the member is not there.
STDMETHODIMP CKitAccessible::get_accValue(VARIANT varChild, BSTR* pszValue)
{
    long nChild = 0;
    if (HRESULT hr = Asked(varChild, pszValue, nChild); hr != S_OK)
        return hr;
    CString str;
    const CKitAccessibleHook* pHook = CWindowHook::Find<CKitAccessibleHook>(m_hWnd);
    if (nChild == 0 && pHook && pHook->HasValue()) {
        str = pHook->Value();
    } else if (nChild == 0 && m_kind == Combo) {
        LRESULT nSel = ::SendMessageW(m_hWnd, CB_GETCURSEL, 0, 0);
        // Reads the chosen item's text from the combo's list. Without a selection the length is
        // set to CB_ERR and no index is sent, which leads to the window text below.
        LRESULT nLen = nSel == CB_ERR ? CB_ERR : ::SendMessageW(m_hWnd, CB_GETLBTEXTLEN, nSel, 0);
        if (nLen != CB_ERR) {
            ::SendMessageW(m_hWnd, CB_GETLBTEXT, nSel, reinterpret_cast<LPARAM>(str.GetBufferSetLength(static_cast<int>(nLen) + 1)));
            str.ReleaseBuffer();
        } else {
            str = WindowText(m_hWnd);  // an editable field with no item chosen
        }
    } else if (nChild == 0 && m_kind == Field) {
        str = WindowText(m_hWnd);
    } else if (nChild == 0 && m_kind == Slider) {
        str.Format(L"%ld", static_cast<long>(::SendMessageW(m_hWnd, TBM_GETPOS, 0, 0)));
    } else {
        return DISP_E_MEMBERNOTFOUND;
    }
    return Give(str, pszValue);
}

STDMETHODIMP CKitAccessible::get_accDescription(VARIANT varChild, BSTR* pszDescription)
{
    long nChild = 0;
    if (HRESULT hr = Asked(varChild, pszDescription, nChild); hr != S_OK)
        return hr;
    const CKitAccessibleHook* pHook = CWindowHook::Find<CKitAccessibleHook>(m_hWnd);
    return Give(nChild == 0 && pHook ? pHook->Description() : CString(), pszDescription);
}

STDMETHODIMP CKitAccessible::get_accRole(VARIANT varChild, VARIANT* pvarRole)
{
    long nChild = 0;
    if (HRESULT hr = Asked(varChild, pvarRole, nChild); hr != S_OK)
        return hr;
    // Indexed by m_kind, so the order must follow the Kind enum: Slider is 4 and finds
    // ROLE_SYSTEM_SLIDER. A new kind needs its entry at the same place here.
    static const long kRoles[] = {ROLE_SYSTEM_PUSHBUTTON, ROLE_SYSTEM_CHECKBUTTON, ROLE_SYSTEM_COMBOBOX,
                                  ROLE_SYSTEM_PAGETABLIST, ROLE_SYSTEM_SLIDER,     ROLE_SYSTEM_LIST,
                                  ROLE_SYSTEM_LIST,        ROLE_SYSTEM_LIST,       ROLE_SYSTEM_PANE,
                                  ROLE_SYSTEM_GRAPHIC,     ROLE_SYSTEM_TEXT};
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
    // GetFocus reports only windows of the calling thread's input queue, so this is right when the
    // call runs on the control's own thread.
    const bool bFocused = ::GetFocus() == m_hWnd;
    long nState = 0;
    if (nChild == 0) {
        // A pane or a swatch takes no focus itself.
        nState = m_kind == Pane || m_kind == Swatch ? 0 : STATE_SYSTEM_FOCUSABLE;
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
        if (m_kind != TabRow)
            nState |= STATE_SYSTEM_FOCUSABLE;
        if (ItemSelected(nItem))
            nState |= STATE_SYSTEM_SELECTED;
        if (ItemChecked(nItem))
            nState |= STATE_SYSTEM_CHECKED;
        // An item is focused only while its window has the focus; the caret mark that remains in
        // an inactive list is not reported.
        if (bFocused && FocusItem() == nItem)
            nState |= STATE_SYSTEM_FOCUSED;
    }
    PutLong(pvarState, nState);
    return S_OK;
}


// Reads the key from RawName, as Name has lost the marks. A button "&Save" gives Alt+S, and a
// combo labelled "&Gain" gives Alt+G through its label. Items and names without a mnemonic give
// S_FALSE.
STDMETHODIMP CKitAccessible::get_accKeyboardShortcut(VARIANT varChild, BSTR* pszKeyboardShortcut)
{
    long nChild = 0;
    if (HRESULT hr = Asked(varChild, pszKeyboardShortcut, nChild); hr != S_OK)
        return hr;
    wchar_t key = 0;
    if (nChild == 0)
        Spoken(RawName(), &key);
    CString str;
    if (key)
        str.Format(L"Alt+%c", key);
    return Give(str, pszKeyboardShortcut);
}

STDMETHODIMP CKitAccessible::get_accFocus(VARIANT* pvarChild)
{
    if (!pvarChild)
        return E_POINTER;
    ::VariantInit(pvarChild);
    if (::GetFocus() != m_hWnd)
        return S_FALSE;
    const long nItem = FocusItem();
    // Item 2 by the window's count is child 3; without a focused item the control itself is the
    // answer.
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
    else if (IsListBox())
        for (long i = 0; i < ItemCount() && nItem < 0; ++i)
            nItem = ItemSelected(i) ? i : -1;
    if (nItem < 0)
        return S_FALSE;
    PutLong(pvarChildren, nItem + 1);  // the first selected item
    return S_OK;
}

// The words tell what the action would do now, not the present state: a ticked box offers to
// clear, an unticked one to select. accDoDefaultAction must handle the same pairs of kind and
// child as are named here.
STDMETHODIMP CKitAccessible::get_accDefaultAction(VARIANT varChild, BSTR* pszDefaultAction)
{
    long nChild = 0;
    if (HRESULT hr = Asked(varChild, pszDefaultAction, nChild); hr != S_OK)
        return hr;
    if (nChild == 0 && m_kind == PushButton)
        return Give(L"按下", pszDefaultAction);
    if (nChild == 0 && m_kind == CheckButton)
        return Give(::SendMessageW(m_hWnd, BM_GETCHECK, 0, 0) == BST_CHECKED ? L"清除" : L"选中", pszDefaultAction);
    if (nChild > 0 && m_kind == CheckList)
        return Give(ItemChecked(nChild - 1) ? L"清除" : L"选中", pszDefaultAction);
    if (nChild > 0 && m_kind == TabRow)
        return Give(L"切换", pszDefaultAction);
    return S_FALSE;
}

STDMETHODIMP CKitAccessible::accSelect(long flagsSelect, VARIANT varChild)
{
    if (!::IsWindow(m_hWnd))
        return RPC_E_DISCONNECTED;
    const long nChild = ChildOf(varChild);
    if (nChild < 0)
        return E_INVALIDARG;
    if (nChild == 0) {
        // The control itself can only take the focus, and a pane or swatch not even that;
        // selecting applies to items.
        if (!(flagsSelect & SELFLAG_TAKEFOCUS) || (m_kind == Pane || m_kind == Swatch))
            return DISP_E_MEMBERNOTFOUND;
        ::SetFocus(m_hWnd);
        return S_OK;
    }
    return SelectItem(nChild - 1, flagsSelect);
}

STDMETHODIMP CKitAccessible::accLocation(long* pxLeft, long* pyTop, long* pcxWidth, long* pcyHeight, VARIANT varChild)
{
    if (!pxLeft || !pyTop || !pcxWidth || !pcyHeight)
        return E_POINTER;
    long nChild = ChildOf(varChild);
    if (nChild < 0)
        return E_INVALIDARG;
    RECT rc = {};
    // A destroyed window fails here as well, since its rectangle can no longer be read, and the
    // four answers are left untouched.
    if (nChild == 0 ? !::GetWindowRect(m_hWnd, &rc) : !ItemRect(nChild - 1, rc))
        return S_FALSE;
    *pxLeft = rc.left;
    *pyTop = rc.top;
    *pcxWidth = rc.right - rc.left;
    *pcyHeight = rc.bottom - rc.top;
    return S_OK;
}

STDMETHODIMP CKitAccessible::accNavigate(long navDir, VARIANT varStart, VARIANT* pvarEndUpAt)
{
    if (!pvarEndUpAt)
        return E_POINTER;
    ::VariantInit(pvarEndUpAt);
    if (!::IsWindow(m_hWnd))
        return RPC_E_DISCONNECTED;
    const long nStart = ChildOf(varStart);
    if (nStart < 0)
        return E_INVALIDARG;
    const long nCount = ItemCount();
    // 0 stands for nowhere to go and ends in S_FALSE. With three items, NEXT from 3 and PREVIOUS
    // from 1 both give 0, so navigation stops at the ends and does not wrap. LEFT and RIGHT move
    // between items in a tab row only.
    long nTo = 0;
    if (nStart == 0) {
        // From the control only into its items; its siblings are the window object's to find.
        if (navDir == NAVDIR_FIRSTCHILD)
            nTo = nCount > 0 ? 1 : 0;
        else if (navDir == NAVDIR_LASTCHILD)
            nTo = nCount;
    } else if (navDir == NAVDIR_NEXT || navDir == NAVDIR_DOWN || (m_kind == TabRow && navDir == NAVDIR_RIGHT)) {
        nTo = nStart < nCount ? nStart + 1 : 0;
    } else if (navDir == NAVDIR_PREVIOUS || navDir == NAVDIR_UP || (m_kind == TabRow && navDir == NAVDIR_LEFT)) {
        nTo = nStart - 1;
    }
    if (nTo <= 0)
        return S_FALSE;
    PutLong(pvarEndUpAt, nTo);
    return S_OK;
}

STDMETHODIMP CKitAccessible::accHitTest(long xLeft, long yTop, VARIANT* pvarChild)
{
    if (!pvarChild)
        return E_POINTER;
    ::VariantInit(pvarChild);
    RECT rc;
    POINT pt = {xLeft, yTop};
    // Tested against the whole window, borders included; a point inside it but on no item belongs
    // to the control.
    if (!::GetWindowRect(m_hWnd, &rc) || !::PtInRect(&rc, pt))
        return S_FALSE;
    long nItem = ItemAt(pt);
    PutLong(pvarChild, nItem >= 0 ? nItem + 1 : CHILDID_SELF);
    return S_OK;
}

STDMETHODIMP CKitAccessible::accDoDefaultAction(VARIANT varChild)
{
    if (!::IsWindow(m_hWnd))
        return RPC_E_DISCONNECTED;
    long nChild = ChildOf(varChild);
    if (nChild < 0)
        return E_INVALIDARG;
    // Disabling a window blocks the user's input but not messages sent or posted to it, so without
    // this test a client could press a greyed button.
    if (!::IsWindowEnabled(m_hWnd))
        return E_FAIL;
    if (nChild > 0 && m_kind == TabRow)
        return SelectItem(nChild - 1, SELFLAG_TAKESELECTION);
    if (nChild > 0 && m_kind == CheckList) {
        // As Space on the item: the list toggles its caret item and tells its parent.
        ::SendMessageW(m_hWnd, LB_SETCARETINDEX, nChild - 1, 0);
        // The caret was moved by a sent message, which is complete before the posted key is
        // handled, so the key meets the right item. S_OK means only that the key was queued; a
        // state read at once may still be the old one.
        return ::PostMessageW(m_hWnd, WM_KEYDOWN, VK_SPACE, 0) ? S_OK : E_FAIL;
    }
    // What is left is the control itself, and of those only the two button kinds have an action.
    if (nChild != 0 || (m_kind != PushButton && m_kind != CheckButton))
        return DISP_E_MEMBERNOTFOUND;
    // Posted: the client's call returns before whatever the click opens runs.
    return ::PostMessageW(m_hWnd, BM_CLICK, 0, 0) ? S_OK : E_FAIL;
}

