// The patient-information overlay as the user edits it: the tags of the four image corners, top
// line first, and the attributes shown in no corner (the available list), with the edits the
// overlay editor offers — a drop into a corner, taking items off a corner, the exchange of two
// lines of a corner — and their rules: a corner holds at most 40 lines, and the blank line "空行"
// is offered again however often it is used. Items are named by their index in their list.
#pragma once
#include "CImageSettingRules.h"
#include "DovarozApi.h"
#include "StoreRecords.h"
#include <vector>

class DOVAROZ_API COverlayCorners
{
public:
    // The corners in the order of m_arrCornerTags.
    enum Corner { CORNER_TOP_LEFT = 0, CORNER_BOTTOM_LEFT = 1, CORNER_TOP_RIGHT = 2, CORNER_BOTTOM_RIGHT = 3,
                  CORNER_COUNT = 4 };
    static const int kCornerItemMax = 40;

    COverlayCorners();

    // The stored corners as a corner shows them (CImageSettingRules::ShownCornerTags: an unknown
    // tag is dropped, and the next save forgets it); the available list is every attribute no corner
    // shows, in table order, and the blank line last.
    void Load(const ModalityPatientInfo& info);
    // The four corners into the record's corner texts.
    void Store(ModalityPatientInfo& info) const;

    const CTagArray& Corner(int nCorner) const { return m_arrCornerTags[nCorner]; }
    const CTagArray& Available() const { return m_arrAvailable; }
    // The name a tag is shown by (the attribute table's); empty for an unknown tag.
    static CString NameOf(UINT nTag);
    static bool IsBlankLine(UINT nTag) { return nTag == 0; }

    struct DropResult
    {
        int nInserted = 0;                  // items that went into the corner
        bool bRefused = false;              // the corner was full before all of them went
        std::vector<int> availableSelected; // the items of the walk still in the available list, by
                                            // their new indexes: those not taken, and a blank line
    };
    // The available list's items at these indexes (ascending) into the corner, each at nAt (on the
    // item there: they end above it in reverse order) or after its last item when nAt < 0. Each goes
    // in turn until the corner holds 40; an attribute leaves the available list, the blank line stays.
    DropResult Drop(int nCorner, const std::vector<int>& selected, int nAt);
    // The corner's items at these indexes taken off; attributes join the end of the available
    // list, blank lines go. FALSE when there is nothing to take.
    bool Remove(int nCorner, const std::vector<int>& selected);
    // Lines nFrom and nTo of the corner exchanged. FALSE when either is not a line of the corner.
    bool Swap(int nCorner, int nFrom, int nTo);

    // The corners' tags in list order, always as the user sees them.
    CTagArray m_arrCornerTags[CORNER_COUNT];

private:
    CTagArray m_arrAvailable;
};
