/*
 * Turns a table of anchored edges into window rectangles. For builds a Frame by running the
 * layout's rules on the unscaled client size and then adding the measured anchors; Place looks up
 * one control's rectangle in such a frame, and Apply moves the whole table with one. Both pass the
 * result through AsWindowKeepsIt, so a predicted place and an actual one agree.
 */
#include "CAnchorLayout.h"
#include <vector>

namespace {
// As SetWindowPos and CreateWindowEx leave a negative size: empty, at the rectangle's left and top.
RECT AsWindowKeepsIt(const RECT& rc)
{
    return {rc.left, rc.top, rc.right < rc.left ? rc.left : rc.right, rc.bottom < rc.top ? rc.top : rc.bottom};
}
}  // namespace

int CAnchorLayout::Frame::EdgeAt(const Edge& edge) const
{
    // At 144 DPI an anchor of 100 with an offset of 4 gives 104 scaled to 156. A measured anchor
    // of 30 is in window pixels already, so only the offset is scaled: 6 + 30 = 36.
    if (edge.nAnchor >= m_nFirstMeasured)
        return m_dpi.Scale(edge.nOffset) + m_arrAnchors[edge.nAnchor];
    return m_dpi.Scale(m_arrAnchors[edge.nAnchor] + edge.nOffset);
}

RECT CAnchorLayout::Frame::Rect(const Item& item) const
{
    return {EdgeAt(item.left), EdgeAt(item.top), EdgeAt(item.right), EdgeAt(item.bottom)};
}

CAnchorLayout::Frame CAnchorLayout::For(int cx, int cy, const CDpiScale& dpi, std::initializer_list<int> measured) const
{
    Frame frame(dpi, m_nFirstMeasured);
    m_pfnRules(dpi.Unscale(cx), dpi.Unscale(cy), frame.m_arrAnchors);
    int nAnchor = m_nFirstMeasured;
    for (int nValue : measured)
        if (nAnchor < kMaxAnchors)
            frame.m_arrAnchors[nAnchor++] = nValue;
    return frame;
}

BOOL CAnchorLayout::Place(int nId, int cx, int cy, const CDpiScale& dpi, RECT* pRect,
                          std::initializer_list<int> measured) const
{
    for (size_t i = m_nItems; i-- > 0;)
        if (m_pItems[i].nId == nId) {
            *pRect = AsWindowKeepsIt(For(cx, cy, dpi, measured).Rect(m_pItems[i]));
            return TRUE;
        }
    return FALSE;
}

void CAnchorLayout::Apply(HWND hParent, const CDpiScale& dpi, Moves moves, std::initializer_list<int> measured,
                          const Find& find, const After& after) const
{
    // The windows are collected before the first move, so a missing control cannot leave the
    // layout half applied.
    std::vector<HWND> controls(m_nItems);
    for (size_t i = 0; i < m_nItems; ++i) {
        controls[i] = find ? find(m_pItems[i].nId) : ::GetDlgItem(hParent, m_pItems[i].nId);
        if (!controls[i])
            return;
    }
    RECT rcClient;
    ::GetClientRect(hParent, &rcClient);
    const Frame frame = For(rcClient.right - rcClient.left, rcClient.bottom - rcClient.top, dpi, measured);
    const UINT nFlags = SWP_NOZORDER | SWP_NOACTIVATE | (::IsWindowVisible(hParent) ? 0 : SWP_NOREDRAW | SWP_NOCOPYBITS);
    for (size_t i = 0; i < m_nItems; ++i) {
        const RECT rc = AsWindowKeepsIt(frame.Rect(m_pItems[i]));
        bool bMove = true;
        if (moves == ChangedOnly) {
            // GetWindowRect answers in screen coordinates; the rectangle is mapped to hParent's
            // client area, where rc is given, before the two are compared.
            RECT rcNow;
            ::GetWindowRect(controls[i], &rcNow);
            ::MapWindowPoints(nullptr, hParent, reinterpret_cast<POINT*>(&rcNow), 2);
            bMove = !::EqualRect(&rcNow, &rc);
        }
        if (bMove)
            ::SetWindowPos(controls[i], nullptr, rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top, nFlags);
        if (after)
            after(m_pItems[i], controls[i], frame);
    }
}
