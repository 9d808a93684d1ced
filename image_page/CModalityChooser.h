// The device-type combo of the image page (3000): the added modalities by display name, in the
// order they were added, the general device always among them; and the name lists the add/remove
// and apply-to dialogs open with.
#pragma once
#include "Afx.h"
#include "CColorCombo.h"
#include <functional>

class CModalityChooser
{
public:
    explicit CModalityChooser(CColorCombo& combo) : m_combo(combo) {}

    // The stored list of added modalities, with the general device selected. fnGeneralMissing runs
    // when the stored list lacks the general device (the page then differs from the store), before
    // the device is appended.
    void Load(const std::function<void()>& fnGeneralMissing);
    // The display names in the combo, in its order; all, or all but the one given.
    CStringArray Names(const CString* pExcept = nullptr) const;
    // The text of the combo's field: the modality shown.
    CString Current() const;
    // The store key of the selected modality; FALSE when nothing is selected.
    BOOL SelectedKey(CString& strKey) const;

    // The combo refilled with the names an add/remove dialog ended with.
    enum Refilled {
        CURRENT_KEPT,   // the modality shown is still there and selected
        FIRST_CHOSEN,   // it is gone: the first one is selected
        NONE_LEFT,
    };
    Refilled Refill(const CStringArray& names, const CString& strCurrent);

private:
    CColorCombo& m_combo;
};
