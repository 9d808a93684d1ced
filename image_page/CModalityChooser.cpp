#include "CModalityChooser.h"
#include "CModalityCatalog.h"
#include "Duzorivu.h"

void CModalityChooser::Load(const std::function<void()>& fnGeneralMissing)
{
    AddedModalityList list;
    XMLGetDICOMAddedModality(&list);  // a failed read leaves the list empty
    // Filled with its drawing held: each line added would ask for a repaint of the list (a round
    // trip to the server under Wine), shown or not.
    m_combo.SetRedraw(FALSE);
    m_combo.ResetContent();
    bool bGeneral = false;
    for (INT_PTR i = 0; i < list.GetSize(); ++i) {
        // The stored list may name the general device in any case ("general").
        if (list[i].CompareNoCase(CModalityCatalog::kGeneralKey) == 0) {
            m_combo.AddString(CModalityCatalog::kGeneralDisplayName);
            bGeneral = true;
        } else {
            m_combo.AddString(list[i]);
        }
    }
    // The general device is always offered.
    if (!bGeneral) {
        fnGeneralMissing();
        m_combo.AddString(CModalityCatalog::kGeneralDisplayName);
    }
    m_combo.SetRedraw(TRUE);
    if (m_combo.IsWindowVisible())  // drawing back on repaints nothing by itself
        m_combo.Invalidate();
    m_combo.SetCurSel(m_combo.FindStringExact(-1, CModalityCatalog::kGeneralDisplayName));
}

CStringArray CModalityChooser::Names(const CString* pExcept) const
{
    CStringArray names;
    for (int i = 0; i < m_combo.GetCount(); ++i) {
        CString strName;
        m_combo.GetLBText(i, strName);
        if (!pExcept || strName != *pExcept)
            names.Add(strName);
    }
    return names;
}

CString CModalityChooser::Current() const
{
    CString strCurrent;
    m_combo.GetWindowText(strCurrent);
    return strCurrent;
}

BOOL CModalityChooser::SelectedKey(CString& strKey) const
{
    const int nSel = m_combo.GetCurSel();
    if (nSel < 0)
        return FALSE;
    CString strName;
    m_combo.GetLBText(nSel, strName);
    strKey = CModalityCatalog::KeyFromDisplayName(strName);
    return TRUE;
}

CModalityChooser::Refilled CModalityChooser::Refill(const CStringArray& names, const CString& strCurrent)
{
    m_combo.ResetContent();
    for (INT_PTR i = 0; i < names.GetSize(); ++i)
        m_combo.AddString(names[i]);
    // The combo's own search matches a prefix ignoring case; among modality names that is the name itself.
    const int nFound = static_cast<int>(
        m_combo.SendMessage(CB_FINDSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(strCurrent.GetString())));
    if (nFound != CB_ERR) {
        m_combo.SetCurSel(nFound);
        return CURRENT_KEPT;
    }
    if (m_combo.GetCount() == 0)
        return NONE_LEFT;
    m_combo.SetCurSel(0);
    return FIRST_CHOSEN;
}
