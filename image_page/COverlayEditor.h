// The editor of the patient-information overlay: five list views laid out like an image, the middle
// one holding the attributes shown in no corner, the four around it the lines of each corner, top
// line first. Attributes are dragged from the middle into a corner, reordered by dragging inside a
// corner and taken off by dragging them out of it. The same edits are on the keyboard: each list's
// context menu moves its selected items into a corner or back, and Ctrl+Up/Ctrl+Down move a
// corner's selected item up or down. The lists are the page's controls; the editor
// keeps their behaviour, the viewports they scroll in and their skinned scroll bars, the drag and
// the drag, and tells the page through its one callback after every edit it made. What the lists
// show is the overlay's model (COverlayCorners), which every edit changes first: the lists are
// drawn from it, each row rewritten only where it differs.
// Each list sits in a CListViewport as tall as its rows: a list view without native scroll bars
// refills and paints at the cost of its rows alone.
#pragma once
#include "Afx.h"
#include "CColorListCtrl.h"
#include "CListViewport.h"
#include "COverlayCorners.h"
#include "CSkinScrollWnd.h"
#include "CSortListCtrl.h"
#include "StoreRecords.h"
#include <functional>
#include <vector>

class COverlayEditor
{
public:
    // The four corners in the order of the model's m_arrCornerTags.
    enum Corner { CORNER_TOP_LEFT = COverlayCorners::CORNER_TOP_LEFT, CORNER_BOTTOM_LEFT = COverlayCorners::CORNER_BOTTOM_LEFT,
                  CORNER_TOP_RIGHT = COverlayCorners::CORNER_TOP_RIGHT,
                  CORNER_BOTTOM_RIGHT = COverlayCorners::CORNER_BOTTOM_RIGHT, CORNER_COUNT = COverlayCorners::CORNER_COUNT };
    // After every edit of the lists.
    using ChangedFn = std::function<void()>;
    // The one refusal, a corner that is full; shown to the user before the edit ends.
    using RefusedFn = std::function<void(const CString& strText)>;

    // The owner is the page the lists sit on: it captures the mouse during a drag and receives its
    // movements.
    COverlayEditor(CWnd& owner, COverlayCorners& corners, CSortListCtrl& listAvailable, CColorListCtrl& listTopLeft,
                   CColorListCtrl& listBottomLeft, CColorListCtrl& listTopRight, CColorListCtrl& listBottomRight,
                   ChangedFn fnChanged, RefusedFn fnRefused);

    // Styles, colours and columns of the bound lists, their viewports, and the drag cursor.
    void SetUp();
    // One of the bound lists made at once inside its viewport at rc on the owner (the page made
    // at its place), with the styles it would be made with there; the list's window, or null when
    // list is none of the editor's or could not be made so.
    HWND CreateList(CListCtrl& list, UINT nID, const RECT& rc, DWORD dwStyle, DWORD dwExStyle);
    // The skinned scroll bars, once the lists hold their first items.
    void AttachSkins();
    // The corners of a stored overlay into the model and the lists; every attribute no corner
    // shows goes to the available list.
    void ShowCorners(const ModalityPatientInfo& info);
    // The model's corners written into the record.
    void StoreCorners(ModalityPatientInfo& info) const { m_corners.Store(info); }

    // The notifications and mouse messages of the lists, as the page receives them.
    void OnBeginDrag(HWND hList);
    void OnClick(HWND hList);
    // FALSE when the movement is to get no default processing (the pointer is still over the list
    // the drag started from).
    BOOL OnMouseMove(UINT nFlags, CPoint point);
    // TRUE when the drag cursor was set and the message is handled.
    BOOL OnSetCursor(UINT message);
    // A button release addressed to the owner or any of its descendants completes a drag; the
    // release itself is processed normally afterwards.
    void OnButtonUp(const MSG* pMsg);
    // Row backgrounds: one colour, or even and odd rows alternating; selected rows keep the list's
    // selection colour. Any list in the look may be drawn so: it needs no editor.
    static void OnCustomDraw(NMHDR* pNMHDR, LRESULT* pResult, bool bAlternate);

    // The keyboard's and the context menu's ways to the same edits.
    // The entries of the lists' context menu, returned by TrackPopupMenu.
    enum MenuCommand { ID_MOVE_TO_TOP_LEFT = 0x7B01, ID_MOVE_TO_TOP_RIGHT, ID_MOVE_TO_BOTTOM_LEFT,
                       ID_MOVE_TO_BOTTOM_RIGHT, ID_MOVE_TO_AVAILABLE };
    // A right-click on a list: the list takes the focus (its WM_CONTEXTMENU follows).
    void OnRightClick(HWND hList);
    // WM_CONTEXTMENU from one of the five lists: its menu at the point (screen coordinates), or at
    // its focused item when the point is (-1, -1), as Shift+F10 and the menu key send it. FALSE
    // for any other window.
    BOOL OnContextMenu(HWND hWnd, CPoint ptScreen);
    // The menu of the list, shown and tracked until the user chooses or leaves it; the chosen entry
    // is run.
    void ShowContextMenu(CListCtrl* pList, CPoint ptScreen);
    // One entry of the menu run on the list's selected items, with the rules of the drag: into a
    // corner from the available list (after the corner's last item), back from a corner. An entry
    // the menu shows greyed does nothing.
    void RunMenuCommand(CListCtrl* pList, UINT nCommand);
    // Whether the entry applies to the list's selection now.
    BOOL CanRunMenuCommand(CListCtrl* pList, UINT nCommand);
    // LVN_KEYDOWN of one of the lists: Ctrl+Up and Ctrl+Down move a corner's one selected item.
    void OnKeyDown(HWND hList, WORD nVKey);
    // The corner's one selected item exchanged with its neighbour nStep rows away (-1 above, +1
    // below), as a drag onto that neighbour exchanges them; the selection and the focus follow the
    // item. FALSE, and nothing changed, when there is no such item or neighbour.
    BOOL MoveWithinCorner(CListCtrl* pList, int nStep);

    // The edits. Each reports the change when it changes anything.
    // Brings the selected items of the available list into the corner, at the item under the point
    // (the corner's client coordinates) or after its last item; "空行" stays available as well. The
    // corner is scrolled so that its first item is in view.
    void DropIntoCorner(CListCtrl* pTarget, CPoint point);
    // Exchanges the corner's one selected item with the item under the point.
    void SwapInCorner(CListCtrl* pList, CPoint point);
    // Takes the corner's selected items off it; attributes go back to the end of the available list.
    void RemoveFromCorner(CListCtrl* pList);

    CListCtrl& CornerList(int nCorner);

    // The state of the editor, reachable from the page under these names.
    // The viewports the five lists scroll in; made before the bars, which they outlive.
    CListViewport m_viewAvailable;
    CListViewport m_viewTopLeft;
    CListViewport m_viewBottomLeft;
    CListViewport m_viewTopRight;
    CListViewport m_viewBottomRight;
    CSkinScrollWnd m_skinAvailable;  // scroll bars of 3004 to 3008, from the first load on
    CSkinScrollWnd m_skinTopLeft;
    CSkinScrollWnd m_skinBottomLeft;
    CSkinScrollWnd m_skinTopRight;
    CSkinScrollWnd m_skinBottomRight;
    HCURSOR m_hDragCursor = nullptr;  // shared resource cursor: never destroyed
    CListCtrl* m_pDragSource = nullptr;
    BOOL m_bDragging = FALSE;

private:
    void FillLists();
    // One list drawn from the model after an edit: its rows rewritten where they differ, the rows
    // at these indexes selected and no other.
    void ShowEdited(CListCtrl& list, const CTagArray& tags, const std::vector<int>& selected);
    // The indexes of the list's selected items, ascending.
    static std::vector<int> SelectedItems(CListCtrl& list);
    int CornerIndexOf(const CListCtrl* pList);
    // The five lists by window; null for any other window.
    CListCtrl* OverlayList(HWND hWnd);
    CListCtrl* CornerListOf(HWND hWnd);
    void EndDrag();

    CWnd& m_owner;
    COverlayCorners& m_corners;
    CSortListCtrl& m_listAvailable;
    CColorListCtrl& m_listTopLeft;
    CColorListCtrl& m_listBottomLeft;
    CColorListCtrl& m_listTopRight;
    CColorListCtrl& m_listBottomRight;
    ChangedFn m_fnChanged;
    RefusedFn m_fnRefused;
};
