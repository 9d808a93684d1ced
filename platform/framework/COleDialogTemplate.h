// Splits a dialog template into what the dialog manager can create and the ActiveX controls it
// cannot: items whose window class is a class identifier "{xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx}".
//
// Input: a DLGTEMPLATE or DLGTEMPLATEEX as resource compilers write it, and optionally the dialog's
// DLGINIT resource (type 240, same name): records of control id (WORD), message (WORD), byte count
// (DWORD) and that many data bytes, ended by a zero WORD. Records with message 0x376 carry a
// control's persisted state (delivered to IPersistStreamInit::Load); the others are kept for the
// dialog code (they initialise ordinary controls, e.g. combo box strings).
//
// Output: a copy of the template without the OLE items (item count fixed, items DWORD aligned), and
// the OLE items in template order. Use: create the dialog from GetTemplate(); in WM_INITDIALOG,
// before the dialog's own initialisation, MapDialogRect each item's rect and create it with
// COleControlSite::Create(clsid, hDlg, rect, id, style, init data).
//
// A dialog that makes its ordinary items itself creates from GetEmptyTemplate() (the header alone,
// no items) and then, before its initialisation, each of GetItems() as the dialog manager would.
#pragma once
#include "AfxDefs.h"
#include <vector>

#define AFX_DLGINIT_OLE_STATE 0x0376  // DLGINIT message of a control's persisted state
#define AFX_RT_DLGINIT MAKEINTRESOURCEW(240)

struct COleDialogItem
{
    CLSID clsid;
    DWORD nID;
    RECT rcDialogUnits;  // left, top, right, bottom in dialog units (x + cx, y + cy)
    DWORD dwStyle;
    DWORD dwExStyle;
    DWORD dwHelpID;
    int nTemplateIndex;  // position among all items of the original template (tab order)
    // Id of the item just before it in the template (its window goes after that one in the Z and
    // tab order), or -1 when it is the first item.
    LONG nPrevItemID;
    std::vector<BYTE> initData;  // from the DLGINIT record (id, 0x376); empty when there is none
};

// An item the dialog manager could create, as it would create it. The texts point into the stripped
// template and live as long as it does.
struct CDialogItem
{
    DWORD nID;
    RECT rcDialogUnits;  // left, top, right, bottom in dialog units
    DWORD dwStyle;
    DWORD dwExStyle;
    DWORD dwHelpID;
    LPCWSTR pszClass;      // a predefined class (an ordinal in the template) by its name; null: unknown
    LPCWSTR pszTitle;      // as in the template: a string, or 0xFFFF and an ordinal
    const void* pCreateData;  // its size word and the bytes after it, or null when there are none
};

struct CDialogInitRecord
{
    WORD nID;
    WORD nMessage;
    std::vector<BYTE> data;
};

class AFX_FW_API COleDialogTemplate
{
public:
    COleDialogTemplate() = default;

    // FALSE when the template or the init data is malformed (nothing is kept then).
    BOOL Load(const void* pTemplate, DWORD cbTemplate, const void* pDlgInit = nullptr, DWORD cbDlgInit = 0);
    // Finds RT_DIALOG lpszName in hInst and the DLGINIT of the same name, if any.
    BOOL Load(HINSTANCE hInst, LPCWSTR lpszName);

    const DLGTEMPLATE* GetTemplate() const
    {
        return m_template.empty() ? nullptr : reinterpret_cast<const DLGTEMPLATE*>(m_template.data());
    }
    DWORD GetTemplateSize() const { return static_cast<DWORD>(m_template.size()); }
    bool IsExtended() const { return m_bExtended; }
    // Items left in the stripped template.
    int GetItemCount() const { return m_nItems; }

    // The header of the stripped template with no items.
    const DLGTEMPLATE* GetEmptyTemplate() const
    {
        return m_header.empty() ? nullptr : reinterpret_cast<const DLGTEMPLATE*>(m_header.data());
    }
    // The items left in the stripped template, in its order.
    const std::vector<CDialogItem>& GetItems() const { return m_items; }

    const std::vector<COleDialogItem>& GetOleItems() const { return m_oleItems; }
    bool HasOleItems() const { return !m_oleItems.empty(); }
    // DLGINIT records other than the OLE state, in resource order.
    const std::vector<CDialogInitRecord>& GetOtherInitRecords() const { return m_otherInit; }

private:
    void Clear();
    std::vector<BYTE> m_template;
    std::vector<BYTE> m_header;
    std::vector<CDialogItem> m_items;
    bool m_bExtended = false;
    int m_nItems = 0;
    std::vector<COleDialogItem> m_oleItems;
    std::vector<CDialogInitRecord> m_otherInit;
};
