#include "COverlayEditor.h"
#include "CDarkPalette.h"
#include "resource.h"
#include <memory>
#include <vector>

namespace {
const COLORREF kRowEven = CDarkPalette::RowAlternate;
const COLORREF kRowOdd = CDarkPalette::Edit;

// Selected rows keep the list's selection colour: the row colours would hide what a drag takes.
bool RowSelected(HWND hList, const NMLVCUSTOMDRAW* pCD)
{
    const int nItem = static_cast<int>(pCD->nmcd.dwItemSpec);
    return (::SendMessageW(hList, LVM_GETITEMSTATE, nItem, LVIS_SELECTED) & LVIS_SELECTED) != 0;
}

// The context menu's entries, top to bottom; a corner entry names the corner it moves into.
struct MenuEntry
{
    UINT nCommand;
    int nCorner;  // -1: back into the available list
    const wchar_t* pszText;
};
const MenuEntry kMenuEntries[] = {
    {COverlayEditor::ID_MOVE_TO_TOP_LEFT, COverlayEditor::CORNER_TOP_LEFT, L"移到左上角"},
    {COverlayEditor::ID_MOVE_TO_TOP_RIGHT, COverlayEditor::CORNER_TOP_RIGHT, L"移到右上角"},
    {COverlayEditor::ID_MOVE_TO_BOTTOM_LEFT, COverlayEditor::CORNER_BOTTOM_LEFT, L"移到左下角"},
    {COverlayEditor::ID_MOVE_TO_BOTTOM_RIGHT, COverlayEditor::CORNER_BOTTOM_RIGHT, L"移到右下角"},
    {COverlayEditor::ID_MOVE_TO_AVAILABLE, -1, L"移回可用列表"},
};

const MenuEntry* FindMenuEntry(UINT nCommand)
{
    for (const MenuEntry& entry : kMenuEntries)
        if (entry.nCommand == nCommand)
            return &entry;
    return nullptr;
}

struct MenuDeleter
{
    void operator()(HMENU hMenu) const { ::DestroyMenu(hMenu); }
};
using UniqueMenu = std::unique_ptr<std::remove_pointer_t<HMENU>, MenuDeleter>;
}  // namespace

COverlayEditor::COverlayEditor(CWnd& owner, COverlayCorners& corners, CSortListCtrl& listAvailable, CColorListCtrl& listTopLeft,
                               CColorListCtrl& listBottomLeft, CColorListCtrl& listTopRight,
                               CColorListCtrl& listBottomRight, ChangedFn fnChanged, RefusedFn fnRefused)
    : m_owner(owner), m_corners(corners), m_listAvailable(listAvailable), m_listTopLeft(listTopLeft), m_listBottomLeft(listBottomLeft),
      m_listTopRight(listTopRight), m_listBottomRight(listBottomRight), m_fnChanged(std::move(fnChanged)),
      m_fnRefused(std::move(fnRefused))
{
}

void COverlayEditor::SetUp()
{
    CListCtrl* lists[] = {&m_listAvailable, &m_listTopLeft, &m_listBottomLeft, &m_listTopRight, &m_listBottomRight};
    for (CListCtrl* pList : lists)
        pList->SetExtendedStyle(LVS_EX_FULLROWSELECT | LVS_EX_SUBITEMIMAGES);
    // The kit's SetBkColor (text background included), called on each list's own type.
    m_listAvailable.SetBkColor(CDarkPalette::List);
    m_listTopLeft.SetBkColor(CDarkPalette::List);
    m_listBottomLeft.SetBkColor(CDarkPalette::List);
    m_listTopRight.SetBkColor(CDarkPalette::List);
    m_listBottomRight.SetBkColor(CDarkPalette::List);

    CRect rc;
    m_listAvailable.GetClientRect(&rc);
    CString strHeading;
    strHeading.Format(L"可用病人信息,%d;", rc.Width());
    m_listAvailable.SetHeadings(strHeading);
    const LPCWSTR titles[CORNER_COUNT] = {L"左上角", L"左下角", L"右上角", L"右下角"};
    for (int nCorner = 0; nCorner < CORNER_COUNT; ++nCorner) {
        CListCtrl& list = CornerList(nCorner);
        list.GetClientRect(&rc);
        list.InsertColumn(0, titles[nCorner], LVCFMT_LEFT, rc.Width());
    }
    // Each list into its viewport, which takes its place on the page and draws its column title
    // (nothing to do for a list the page made inside it).
    m_viewAvailable.Hold(m_listAvailable);
    m_viewTopLeft.Hold(m_listTopLeft);
    m_viewBottomLeft.Hold(m_listBottomLeft);
    m_viewTopRight.Hold(m_listTopRight);
    m_viewBottomRight.Hold(m_listBottomRight);
    m_hDragCursor = ::LoadCursorW(AFX_THIS_MODULE, MAKEINTRESOURCEW(IDC_DRAG_CURSOR));
}

HWND COverlayEditor::CreateList(CListCtrl& list, UINT nID, const RECT& rc, DWORD dwStyle, DWORD dwExStyle)
{
    CListViewport* pView = nullptr;
    if (&list == &m_listAvailable)
        pView = &m_viewAvailable;
    else if (&list == &m_listTopLeft)
        pView = &m_viewTopLeft;
    else if (&list == &m_listBottomLeft)
        pView = &m_viewBottomLeft;
    else if (&list == &m_listTopRight)
        pView = &m_viewTopRight;
    else if (&list == &m_listBottomRight)
        pView = &m_viewBottomRight;
    HFONT hFont = reinterpret_cast<HFONT>(m_owner.SendMessage(WM_GETFONT));
    if (!pView || !pView->CreateHolding(list, &m_owner, nID, rc, dwStyle, dwExStyle, hFont))
        return nullptr;
    return list.m_hWnd;
}

void COverlayEditor::AttachSkins()
{
    m_skinAvailable.SkinWindow(&m_listAvailable, nullptr);
    m_skinTopLeft.SkinWindow(&m_listTopLeft, nullptr);
    m_skinBottomLeft.SkinWindow(&m_listBottomLeft, nullptr);
    m_skinTopRight.SkinWindow(&m_listTopRight, nullptr);
    m_skinBottomRight.SkinWindow(&m_listBottomRight, nullptr);
}

CListCtrl& COverlayEditor::CornerList(int nCorner)
{
    switch (nCorner) {
    case CORNER_TOP_LEFT: return m_listTopLeft;
    case CORNER_BOTTOM_LEFT: return m_listBottomLeft;
    case CORNER_TOP_RIGHT: return m_listTopRight;
    default: return m_listBottomRight;
    }
}

// ----- the stored corners -----

void COverlayEditor::ShowCorners(const ModalityPatientInfo& info)
{
    m_corners.Load(info);
    FillLists();
}

namespace {
struct Row {
    CString strText;
    DWORD_PTR dwData;
};

std::vector<Row> RowsOf(const CTagArray& tags)
{
    std::vector<Row> rows;
    rows.reserve(static_cast<size_t>(tags.GetSize()));
    for (INT_PTR i = 0; i < tags.GetSize(); ++i)
        rows.push_back({COverlayCorners::NameOf(tags[i]), tags[i]});
    return rows;
}

// Brings the list to these rows touching only what differs: the count is set (rows added or taken
// off at the end) only when it changes, a row's text and data only where they differ. A change of
// the count makes the viewport fit the list to its rows once drawing is back. More than one row
// changed are written with drawing held and the rows between the first and the last of them
// invalidated at once: a rewritten row with drawing on invalidates itself, a round trip each.
void WriteRows(CListCtrl& list, const std::vector<Row>& rows)
{
    const int nWanted = static_cast<int>(rows.size());
    const int nHave = list.GetItemCount();
    const int nKept = nHave < nWanted ? nHave : nWanted;
    // The kept rows that differ, read from the list itself (no round trip).
    std::vector<int> changed;
    wchar_t szText[128];
    for (int i = 0; i < nKept; ++i) {
        LVITEMW item = {};
        item.mask = LVIF_TEXT | LVIF_PARAM;
        item.iItem = i;
        item.pszText = szText;
        item.cchTextMax = static_cast<int>(sizeof szText / sizeof szText[0]);
        szText[0] = 0;
        list.SendMessage(LVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item));
        if (lstrcmpW(szText, rows[i].strText) != 0 || static_cast<DWORD_PTR>(item.lParam) != rows[i].dwData)
            changed.push_back(i);
    }
    const bool bHold = nHave != nWanted || changed.size() > 1;
    if (bHold)
        list.SetRedraw(FALSE);
    for (int i : changed) {
        list.SetItemText(i, 0, rows[i].strText);
        list.SetItemData(i, rows[i].dwData);
    }
    for (int n = nHave; n > nWanted; --n)
        list.DeleteItem(n - 1);
    for (int n = nHave; n < nWanted; ++n) {
        const int nItem = list.InsertItem(n, rows[n].strText);
        if (nItem >= 0)
            list.SetItemData(nItem, rows[n].dwData);
    }
    if (bHold) {
        list.SetRedraw(TRUE);
        // From the first row that changed down: rows added or taken off change the end too.
        const int nFirst = !changed.empty() ? changed.front() : nKept;
        const int nLast = nHave != nWanted ? (nHave > nWanted ? nHave : nWanted) - 1 : changed.back();
        CRect rcFirst, rcLast, rcClient;
        list.GetClientRect(&rcClient);
        if (nFirst < list.GetItemCount() && list.GetItemRect(nFirst, &rcFirst, LVIR_BOUNDS)) {
            rcFirst.left = rcClient.left;
            rcFirst.right = rcClient.right;
            rcFirst.bottom = nLast < list.GetItemCount() && list.GetItemRect(nLast, &rcLast, LVIR_BOUNDS)
                                 ? rcLast.bottom : rcClient.bottom;
            if (nHave != nWanted)
                rcFirst.bottom = rcClient.bottom;
            // Only what its window shows of a list taller than its view needs painting now.
            CRect rcShown;
            HWND hView = ::GetParent(list.m_hWnd);
            ::GetClientRect(hView, &rcShown);
            ::MapWindowPoints(hView, list.m_hWnd, reinterpret_cast<POINT*>(&rcShown), 2);
            if (rcFirst.IntersectRect(&rcFirst, &rcShown))
                list.InvalidateRect(&rcFirst, FALSE);
        } else {
            list.Invalidate(FALSE);
        }
    }
}

// A shown layout starts unselected and from its first row, as a fresh list would.
void ShowRows(CListCtrl& list, const std::vector<Row>& rows)
{
    WriteRows(list, rows);
    if (list.GetSelectedCount() > 0)
        list.SetItemState(-1, 0, LVIS_SELECTED);
    if (!rows.empty() && list.GetTopIndex() != 0)
        list.EnsureVisible(0, FALSE);
}
}  // namespace

void COverlayEditor::FillLists()
{
    for (int nCorner = 0; nCorner < CORNER_COUNT; ++nCorner)
        ShowRows(CornerList(nCorner), RowsOf(m_corners.Corner(nCorner)));
    ShowRows(m_listAvailable, RowsOf(m_corners.Available()));
}

void COverlayEditor::ShowEdited(CListCtrl& list, const CTagArray& tags, const std::vector<int>& selected)
{
    WriteRows(list, RowsOf(tags));
    // Only the rows whose state differs are told: each change is a notification to the page.
    size_t k = 0;
    for (int i = 0; i < list.GetItemCount(); ++i) {
        while (k < selected.size() && selected[k] < i)
            ++k;
        const UINT nWanted = (k < selected.size() && selected[k] == i) ? LVIS_SELECTED : 0;
        if ((list.GetItemState(i, LVIS_SELECTED) & LVIS_SELECTED) != nWanted)
            list.SetItemState(i, nWanted, LVIS_SELECTED);
    }
}

std::vector<int> COverlayEditor::SelectedItems(CListCtrl& list)
{
    std::vector<int> items;
    for (int i = list.GetNextItem(-1, LVNI_SELECTED); i >= 0; i = list.GetNextItem(i, LVNI_SELECTED))
        items.push_back(i);
    return items;
}

int COverlayEditor::CornerIndexOf(const CListCtrl* pList)
{
    for (int nCorner = 0; nCorner < CORNER_COUNT; ++nCorner)
        if (&CornerList(nCorner) == pList)
            return nCorner;
    return -1;
}

// ----- the drag -----

CListCtrl* COverlayEditor::CornerListOf(HWND hWnd)
{
    if (!hWnd)
        return nullptr;
    for (int nCorner = 0; nCorner < CORNER_COUNT; ++nCorner)
        if (CornerList(nCorner).m_hWnd == hWnd)
            return &CornerList(nCorner);
    return nullptr;
}

CListCtrl* COverlayEditor::OverlayList(HWND hWnd)
{
    if (hWnd && hWnd == m_listAvailable.m_hWnd)
        return &m_listAvailable;
    return CornerListOf(hWnd);
}

void COverlayEditor::OnBeginDrag(HWND hList)
{
    CListCtrl* pList = OverlayList(hList);
    if (!pList || pList->GetSelectedCount() == 0)
        return;
    m_bDragging = TRUE;
    m_pDragSource = pList;
    m_owner.SetCapture();
}

void COverlayEditor::OnClick(HWND hList)
{
    if (CListCtrl* pList = OverlayList(hList))
        pList->SetFocus();
}

void COverlayEditor::EndDrag()
{
    m_bDragging = FALSE;
    m_pDragSource = nullptr;
}

BOOL COverlayEditor::OnMouseMove(UINT nFlags, CPoint point)
{
    if (!m_pDragSource || !(nFlags & MK_LBUTTON))
        return TRUE;
    // The capture only carries the first movement: from then on the window under the pointer gets
    // the movement and the owner sees it only over its own background.
    ::ReleaseCapture();
    CPoint ptScreen = point;
    m_owner.ClientToScreen(&ptScreen);
    if (::WindowFromPoint(ptScreen) == m_pDragSource->m_hWnd)
        return FALSE;
    // Items dragged out of a corner leave it at once; there is no move between corners.
    if (m_pDragSource != &m_listAvailable) {
        CListCtrl* pSource = m_pDragSource;
        EndDrag();
        RemoveFromCorner(pSource);
    }
    return TRUE;
}

BOOL COverlayEditor::OnSetCursor(UINT message)
{
    // A button released outside the owner never reaches it: a movement without the button ends
    // that drag. (The release's own WM_SETCURSOR comes before the release: that drag completes.)
    if (m_bDragging && message == WM_MOUSEMOVE && (::GetKeyState(VK_LBUTTON) & 0x8000) == 0)
        EndDrag();
    if (!m_bDragging)
        return FALSE;
    ::SetCursor(m_hDragCursor);
    return TRUE;
}

void COverlayEditor::OnButtonUp(const MSG* pMsg)
{
    if (!m_bDragging || !m_pDragSource || !m_owner.m_hWnd ||
        (pMsg->hwnd != m_owner.m_hWnd && !::IsChild(m_owner.m_hWnd, pMsg->hwnd)))
        return;
    m_bDragging = FALSE;
    ::ReleaseCapture();
    // Coordinates left of or above the window are negative.
    const CPoint point(static_cast<short>(LOWORD(pMsg->lParam)), static_cast<short>(HIWORD(pMsg->lParam)));
    CListCtrl* pTarget = CornerListOf(pMsg->hwnd);
    if (m_pDragSource == &m_listAvailable && pTarget)
        DropIntoCorner(pTarget, point);
    else if (m_pDragSource != &m_listAvailable && pTarget == m_pDragSource)
        SwapInCorner(pTarget, point);
    else
        m_pDragSource = nullptr;
}

// ----- the edits -----

void COverlayEditor::DropIntoCorner(CListCtrl* pTarget, CPoint point)
{
    const int nCorner = CornerIndexOf(pTarget);
    const std::vector<int> selected = SelectedItems(m_listAvailable);
    if (selected.empty() || nCorner < 0) {
        m_pDragSource = nullptr;
        return;
    }
    // Every item of one drop goes to the same index: onto an item they end up above it in
    // reverse order, below the last item in their order.
    const int nHit = pTarget->HitTest(point);
    const COverlayCorners::DropResult result = m_corners.Drop(nCorner, selected, nHit);
    // The new items are not selected; what the walk left in the available list stays selected.
    ShowEdited(*pTarget, m_corners.Corner(nCorner), {});
    ShowEdited(m_listAvailable, m_corners.Available(), result.availableSelected);
    if (result.bRefused)
        m_fnRefused(L"此列表中记录已经超过40项，请删除后再进行添加！");
    // The corner is shown from its top, as after a removal.
    pTarget->EnsureVisible(0, TRUE);
    pTarget->SetFocus();
    m_pDragSource = nullptr;
    m_fnChanged();
}

void COverlayEditor::SwapInCorner(CListCtrl* pList, CPoint point)
{
    m_pDragSource = nullptr;
    const int nCorner = CornerIndexOf(pList);
    if (nCorner < 0)
        return;
    const int nHit = pList->HitTest(point);
    if (nHit < 0 || nHit > pList->GetItemCount() || pList->GetSelectedCount() > 1)
        return;
    const int nSel = pList->GetNextItem(-1, LVNI_SELECTED);
    if (nSel < 0)
        return;  // nothing to move
    // The selection stays where it was: on the line that came from the hit row.
    if (nSel != nHit && m_corners.Swap(nCorner, nSel, nHit))
        ShowEdited(*pList, m_corners.Corner(nCorner), {nSel});
    m_fnChanged();
}

void COverlayEditor::RemoveFromCorner(CListCtrl* pList)
{
    const int nCorner = CornerIndexOf(pList);
    if (nCorner < 0 || !m_corners.Remove(nCorner, SelectedItems(*pList)))
        return;
    ShowEdited(*pList, m_corners.Corner(nCorner), {});
    // Returned attributes join the end; what was selected in the available list stays so.
    ShowEdited(m_listAvailable, m_corners.Available(), SelectedItems(m_listAvailable));
    pList->EnsureVisible(0, TRUE);
    pList->SetFocus();
    m_fnChanged();
}

void COverlayEditor::OnCustomDraw(NMHDR* pNMHDR, LRESULT* pResult, bool bAlternate)
{
    auto* pCD = reinterpret_cast<NMLVCUSTOMDRAW*>(pNMHDR);
    *pResult = CDRF_DODEFAULT;
    switch (pCD->nmcd.dwDrawStage) {
    case CDDS_PREPAINT:
    case CDDS_ITEMPREPAINT:
        *pResult = CDRF_NOTIFYITEMDRAW;  // the same value asks for the sub-items
        break;
    case CDDS_ITEMPREPAINT | CDDS_SUBITEM:
        if (!RowSelected(pNMHDR->hwndFrom, pCD))
            pCD->clrTextBk = CDarkPalette::Get().Shown((bAlternate && pCD->nmcd.dwItemSpec % 2 != 0) ? kRowOdd : kRowEven);
        break;
    default:
        break;
    }
}

// ----- the keyboard and the context menu -----

void COverlayEditor::OnRightClick(HWND hList)
{
    if (CListCtrl* pList = OverlayList(hList))
        pList->SetFocus();
}

BOOL COverlayEditor::OnContextMenu(HWND hWnd, CPoint ptScreen)
{
    CListCtrl* pList = OverlayList(hWnd);
    if (!pList)
        return FALSE;
    if (ptScreen.x == -1 && ptScreen.y == -1) {
        // From the keyboard: below the left end of the focused row, or of the first selected one,
        // or at the list's top left corner when it has neither.
        int nItem = pList->GetNextItem(-1, LVNI_FOCUSED);
        if (nItem < 0)
            nItem = pList->GetNextItem(-1, LVNI_SELECTED);
        CRect rc(0, 0, 0, 0);
        if (nItem >= 0) {
            pList->EnsureVisible(nItem, FALSE);
            if (!pList->GetItemRect(nItem, &rc, LVIR_BOUNDS))
                rc.SetRectEmpty();
        }
        ptScreen = CPoint(rc.left, rc.bottom);
        pList->ClientToScreen(&ptScreen);
    }
    ShowContextMenu(pList, ptScreen);
    return TRUE;
}

void COverlayEditor::ShowContextMenu(CListCtrl* pList, CPoint ptScreen)
{
    UniqueMenu menu(::CreatePopupMenu());
    if (!menu)
        return;  // no menu, no edit: the list stays as it is
    for (const MenuEntry& entry : kMenuEntries) {
        if (entry.nCorner < 0)
            ::AppendMenuW(menu.get(), MF_SEPARATOR, 0, nullptr);
        const UINT nState = CanRunMenuCommand(pList, entry.nCommand) ? MF_ENABLED : MF_GRAYED;
        ::AppendMenuW(menu.get(), MF_STRING | nState, entry.nCommand, entry.pszText);
    }
    // The command comes back here rather than as WM_COMMAND: it belongs to this list.
    const UINT nCommand = static_cast<UINT>(::TrackPopupMenu(menu.get(),
        TPM_LEFTALIGN | TPM_TOPALIGN | TPM_RIGHTBUTTON | TPM_RETURNCMD | TPM_NONOTIFY,
        ptScreen.x, ptScreen.y, 0, m_owner.m_hWnd, nullptr));
    if (nCommand != 0)
        RunMenuCommand(pList, nCommand);
}

BOOL COverlayEditor::CanRunMenuCommand(CListCtrl* pList, UINT nCommand)
{
    const MenuEntry* pEntry = FindMenuEntry(nCommand);
    if (!pEntry || !pList || pList->GetSelectedCount() == 0)
        return FALSE;
    // As with a drag: attributes go from the available list into a corner and from a corner back;
    // there is no move between corners.
    if (pEntry->nCorner >= 0)
        return pList == &m_listAvailable;
    return CornerListOf(pList->m_hWnd) != nullptr;
}

void COverlayEditor::RunMenuCommand(CListCtrl* pList, UINT nCommand)
{
    if (!CanRunMenuCommand(pList, nCommand))
        return;
    const MenuEntry* pEntry = FindMenuEntry(nCommand);
    if (pEntry->nCorner >= 0) {
        CListCtrl& corner = CornerList(pEntry->nCorner);
        const int nBefore = corner.GetItemCount();
        DropIntoCorner(&corner, CPoint(-1, -1));  // on no item: after the last one
        // Chosen from the keyboard, the move shows where the items went: at the corner's end.
        if (corner.GetItemCount() > nBefore)
            corner.EnsureVisible(corner.GetItemCount() - 1, FALSE);
    } else {
        RemoveFromCorner(pList);
    }
}

void COverlayEditor::OnKeyDown(HWND hList, WORD nVKey)
{
    CListCtrl* pList = CornerListOf(hList);
    if (!pList || (nVKey != VK_UP && nVKey != VK_DOWN) || (::GetKeyState(VK_CONTROL) & 0x8000) == 0)
        return;
    const int nFrom = pList->GetNextItem(-1, LVNI_SELECTED);
    if (!MoveWithinCorner(pList, nVKey == VK_UP ? -1 : 1))
        return;
    // The list handles Ctrl+arrow itself after this notification by moving the focus one row on
    // from the focused one: from the item's old row that lands on its new one.
    pList->SetItemState(nFrom, LVIS_FOCUSED, LVIS_FOCUSED);
}

BOOL COverlayEditor::MoveWithinCorner(CListCtrl* pList, int nStep)
{
    if (!pList || pList->GetSelectedCount() != 1)
        return FALSE;
    const int nFrom = pList->GetNextItem(-1, LVNI_SELECTED);
    const int nTo = nFrom + nStep;
    if (nFrom < 0 || nTo < 0 || nTo >= pList->GetItemCount())
        return FALSE;
    // The drag's exchange, aimed at the middle of the neighbour's row.
    pList->EnsureVisible(nTo, FALSE);
    CRect rc;
    if (!pList->GetItemRect(nTo, &rc, LVIR_BOUNDS))
        return FALSE;
    SwapInCorner(pList, rc.CenterPoint());
    pList->SetItemState(nFrom, 0, LVIS_SELECTED | LVIS_FOCUSED);
    pList->SetItemState(nTo, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    return TRUE;
}
