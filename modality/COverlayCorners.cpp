/*
 * Moves attribute tags between the available list and the four corner lists of an overlay record.
 * Load fills both sides from the record, Drop and Remove carry tags across, Swap reorders one
 * corner, and Store writes the corners back as text. The available list itself is not stored: Load
 * derives it from what the corners leave over. Drop and Remove shrink the list they walk, so they
 * expect ascending indexes and correct each by the number of items already taken out.
 */
#include "COverlayCorners.h"
#include "OverlayTagTable.h"

namespace {
// The corner texts of the record, in the order of the corners.
CString ModalityPatientInfo::* const kCornerTexts[COverlayCorners::CORNER_COUNT] = {
    &ModalityPatientInfo::topLeftText, &ModalityPatientInfo::bottomLeftText,
    &ModalityPatientInfo::topRightText, &ModalityPatientInfo::bottomRightText};

bool IsCorner(int nCorner) { return nCorner >= 0 && nCorner < COverlayCorners::CORNER_COUNT; }
}  // namespace

COverlayCorners::COverlayCorners()
{
    for (const OverlayTagEntry& entry : OverlayTagTable)
        m_arrAvailable.Add(entry.nTag);
}

void COverlayCorners::Load(const ModalityPatientInfo& info)
{
    bool used[OVERLAY_TAG_COUNT] = {};
    for (int nCorner = 0; nCorner < CORNER_COUNT; ++nCorner) {
        CTagArray& tags = m_arrCornerTags[nCorner];
        CImageSettingRules::ShownCornerTags(info.*kCornerTexts[nCorner], tags);
        // The index needs no check for -1, because ShownCornerTags leaves only tags the table
        // holds.
        for (INT_PTR i = 0; i < tags.GetSize(); ++i)
            used[FindOverlayTag(tags[i])] = true;
    }
    m_arrAvailable.RemoveAll();
    for (int i = 0; i < OVERLAY_TAG_COUNT; ++i)
        if (!used[i] && i != OVERLAY_BLANK_LINE_INDEX)
            m_arrAvailable.Add(OverlayTagTable[i].nTag);
    m_arrAvailable.Add(OverlayTagTable[OVERLAY_BLANK_LINE_INDEX].nTag);
}

void COverlayCorners::Store(ModalityPatientInfo& info) const
{
    for (int nCorner = 0; nCorner < CORNER_COUNT; ++nCorner)
        info.*kCornerTexts[nCorner] = CImageSettingRules::EncodeCorner(m_arrCornerTags[nCorner]);
}

CString COverlayCorners::NameOf(UINT nTag)
{
    const int nEntry = FindOverlayTag(nTag);
    return nEntry >= 0 ? CString(OverlayTagTable[nEntry].pszName) : CString();
}

COverlayCorners::DropResult COverlayCorners::Drop(int nCorner, const std::vector<int>& selected, int nAt)
{
    DropResult result;
    if (!IsCorner(nCorner))
        return result;
    CTagArray& corner = m_arrCornerTags[nCorner];
    int nTakenAbove = 0;  // attributes of the walk already taken off the available list
    size_t k = 0;
    for (; k < selected.size(); ++k) {
        if (corner.GetSize() >= kCornerItemMax) {
            result.bRefused = true;
            break;
        }
        // With items 0 and 2 selected, taking item 0 moves the other to index 1, which is 2 - 1. A
        // blank line stays in place and so does not count.
        const int nItem = selected[k] - nTakenAbove;
        if (nItem < 0 || nItem >= m_arrAvailable.GetSize())
            break;
        const UINT nTag = m_arrAvailable[nItem];
        corner.InsertAt(nAt >= 0 && nAt <= corner.GetSize() ? nAt : corner.GetSize(), nTag);
        ++result.nInserted;
        if (IsBlankLine(nTag)) {
            result.availableSelected.push_back(nItem);
        } else {
            m_arrAvailable.RemoveAt(nItem);
            ++nTakenAbove;
        }
    }
    // The rest stay available, but their indexes have moved up. With 39 lines in the corner and 0,
    // 1, 2 selected, item 0 goes in and the others are reported as 0 and 1.
    for (; k < selected.size(); ++k)
        result.availableSelected.push_back(selected[k] - nTakenAbove);
    return result;
}

bool COverlayCorners::Remove(int nCorner, const std::vector<int>& selected)
{
    if (!IsCorner(nCorner) || selected.empty())
        return false;
    CTagArray& corner = m_arrCornerTags[nCorner];
    int nRemovedAbove = 0;
    for (int nIndex : selected) {
        const int nItem = nIndex - nRemovedAbove;
        if (nItem < 0 || nItem >= corner.GetSize())
            break;
        const UINT nTag = corner[nItem];
        // Attributes are appended after the blank line; table order comes back only with the next
        // Load. A blank line is not added, since the list still holds its own entry.
        if (!IsBlankLine(nTag))
            m_arrAvailable.Add(nTag);
        corner.RemoveAt(nItem);
        ++nRemovedAbove;
    }
    return true;
}

bool COverlayCorners::Swap(int nCorner, int nFrom, int nTo)
{
    if (!IsCorner(nCorner))
        return false;
    CTagArray& corner = m_arrCornerTags[nCorner];
    if (nFrom < 0 || nTo < 0 || nFrom >= corner.GetSize() || nTo >= corner.GetSize())
        return false;
    const UINT nTag = corner[nFrom];
    corner[nFrom] = corner[nTo];
    corner[nTo] = nTag;
    return true;
}
