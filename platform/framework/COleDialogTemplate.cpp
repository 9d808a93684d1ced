/*
 * Parses a binary dialog template and its init records in one forward pass, sorting the items into
 * ordinary ones and those whose class is a CLSID string. The resource overload of Load locates
 * both blocks and hands them to the memory overload, which reads the init records first, then the
 * header, then each item. Ordinary items are copied byte for byte into a new template whose count
 * is patched afterwards, while CLSID items become separate records with their init data attached.
 * Text and data pointers are set last, once the new template's buffer can no longer move.
 */
#include "COleDialogTemplate.h"

#include <objbase.h>
#include <cstring>
#include <string>

namespace {

// Bounds-checked little-endian reader over a resource.
class Reader
{
public:
    // A null pointer counts as zero bytes, so the first read fails instead of dereferencing it.
    Reader(const void* p, size_t cb) : m_p(static_cast<const BYTE*>(p)), m_cb(p ? cb : 0) {}
    bool Ok() const { return m_bOk; }
    size_t Pos() const { return m_pos; }
    size_t Left() const { return m_bOk ? m_cb - m_pos : 0; }
    WORD Word()
    {
        if (!Need(2))
            return 0;
        WORD v = WORD(m_p[m_pos] | m_p[m_pos + 1] << 8);
        m_pos += 2;
        return v;
    }
    DWORD Dword()
    {
        // The low half needs its own statement: each Word call moves the position, and the
        // operands of | have no fixed evaluation order.
        DWORD lo = Word();
        return lo | DWORD(Word()) << 16;
    }
    void Skip(size_t cb)
    {
        if (Need(cb))
            m_pos += cb;
    }
    void Align(size_t a)
    {
        // Rounds up relative to the start of the buffer, not the memory address: position 22 with
        // a = 4 gives 24, and 24 stays 24.
        size_t next = (m_pos + a - 1) / a * a;
        if (next > m_cb)
            next = m_cb;  // the last item may end without padding
        m_pos = next;
    }
    // A name field: 0x0000 none, 0xFFFF and an ordinal, or a zero-terminated UTF-16 string.
    void NameOrOrdinal(std::wstring* pText, bool* pOrdinal)
    {
        if (pText)
            pText->clear();
        if (pOrdinal)
            *pOrdinal = false;
        WORD first = Word();
        if (first == 0xFFFF) {
            // The ordinal is consumed but not returned; Load picks it up from the two bytes just
            // before the new position.
            Word();
            if (pOrdinal)
                *pOrdinal = true;
            return;
        }
        for (WORD ch = first; m_bOk && ch != 0; ch = Word())
            if (pText)
                pText->push_back(wchar_t(ch));
    }
    void String() { NameOrOrdinal(nullptr, nullptr); }

private:
    bool Need(size_t cb)
    {
        // Failure is sticky: after one short read every later Word gives 0 and Skip does nothing,
        // so callers can read a run of fields and test Ok once. The subtraction cannot wrap
        // because m_pos never exceeds m_cb.
        if (!m_bOk || m_cb - m_pos < cb) {
            m_bOk = false;
            return false;
        }
        return true;
    }
    const BYTE* m_p;
    size_t m_cb;
    size_t m_pos = 0;
    bool m_bOk = true;
};

void Pad4(std::vector<BYTE>& out)
{
    while (out.size() % 4)
        out.push_back(0);
}

}  // namespace

// The dialog manager's names of the classes a template gives by ordinal.
LPCWSTR PredefinedClass(WORD nOrdinal)
{
    switch (nOrdinal) {
    case 0x80: return L"Button";
    case 0x81: return L"Edit";
    case 0x82: return L"Static";
    case 0x83: return L"ListBox";
    case 0x84: return L"ScrollBar";
    case 0x85: return L"ComboBox";
    default: return nullptr;
    }
}

// Where each kept item's fields lie in the stripped template, to point at once it is final.
struct ItemOffsets
{
    size_t nClass, nTitle, nData;
    // Zero when the template names the class by string; nClass is then used instead.
    WORD nClassOrdinal;
    bool bData;
};

void COleDialogTemplate::Clear()
{
    m_template.clear();
    m_header.clear();
    m_items.clear();
    m_bExtended = false;
    m_nItems = 0;
    m_oleItems.clear();
    m_otherInit.clear();
}

BOOL COleDialogTemplate::Load(const void* pTemplate, DWORD cbTemplate, const void* pDlgInit, DWORD cbDlgInit)
{
    Clear();
    if (!pTemplate)
        return FALSE;
    try {
        // Init records first: the OLE items take theirs by id.
        std::vector<CDialogInitRecord> records;
        if (pDlgInit && cbDlgInit) {
            Reader in(pDlgInit, cbDlgInit);
            // A missing zero terminator is accepted, as is a single stray byte at the end.
            while (in.Left() >= 2) {
                WORD id = in.Word();
                if (id == 0)
                    break;
                CDialogInitRecord rec;
                rec.nID = id;
                rec.nMessage = in.Word();
                DWORD cb = in.Dword();
                // The length is checked before the copy below, which takes its bytes straight from
                // the buffer without the reader's bounds check.
                if (!in.Ok() || cb > in.Left())
                    return FALSE;
                const BYTE* p = static_cast<const BYTE*>(pDlgInit) + in.Pos();
                rec.data.assign(p, p + cb);
                in.Skip(cb);
                records.push_back(std::move(rec));
            }
            if (!in.Ok())
                return FALSE;
        }

        const BYTE* base = static_cast<const BYTE*>(pTemplate);
        Reader in(pTemplate, cbTemplate);
        WORD w0 = in.Word(), w1 = in.Word();
        // An extended template starts with the words 1 and 0xFFFF; in a standard one the same four
        // bytes are the style.
        m_bExtended = w0 == 1 && w1 == 0xFFFF;
        DWORD dwStyle;
        size_t countOffset;
        if (m_bExtended) {
            in.Dword();  // help id
            in.Dword();  // extended style
            dwStyle = in.Dword();
            // Remembered so the item count can be rewritten later: offset 16 here, 8 in a standard
            // template.
            countOffset = in.Pos();
        } else {
            dwStyle = DWORD(w0) | DWORD(w1) << 16;
            in.Dword();  // extended style
            countOffset = in.Pos();
        }
        const WORD cItems = in.Word();
        in.Skip(8);  // x, y, cx, cy
        in.String();  // menu
        in.String();  // class
        in.String();  // title
        if (dwStyle & DS_SETFONT) {
            in.Word();  // point size
            if (m_bExtended) {
                in.Word();  // weight
                in.Skip(2); // italic, charset
            }
            in.String();  // face
        }
        if (!in.Ok())
            return FALSE;
        in.Align(4);
        const size_t headerEnd = in.Pos();
        std::vector<BYTE> out(base, base + headerEnd);
        std::vector<ItemOffsets> offsets;
        std::vector<CDialogItem> items;
        int nKept = 0;
        LONG nPrevID = -1;
        for (int i = 0; i < cItems; ++i) {
            in.Align(4);
            const size_t start = in.Pos();
            COleDialogItem item = {};
            short x, y, cx, cy;
            if (m_bExtended) {
                item.dwHelpID = in.Dword();
                item.dwExStyle = in.Dword();
                item.dwStyle = in.Dword();
            } else {
                item.dwStyle = in.Dword();
                item.dwExStyle = in.Dword();
            }
            // The casts keep the sign, since item coordinates may be negative.
            x = short(in.Word());
            y = short(in.Word());
            cx = short(in.Word());
            cy = short(in.Word());
            item.nID = m_bExtended ? in.Dword() : in.Word();
            // Field positions are kept relative to the item's start, because the item lands at
            // another offset once CLSID items before it are dropped.
            const size_t nClassAt = in.Pos() - start;
            std::wstring cls;
            bool bOrdinal = false;
            in.NameOrOrdinal(&cls, &bOrdinal);
            const WORD nClassOrdinal = bOrdinal ? WORD(base[in.Pos() - 2] | base[in.Pos() - 1] << 8) : 0;
            const size_t nTitleAt = in.Pos() - start;
            in.String();  // title
            const size_t nDataAt = in.Pos() - start;
            WORD cbExtra = in.Word();
            in.Skip(cbExtra);
            if (!in.Ok())
                return FALSE;
            const size_t end = in.Pos();
            // A braced CLSID is exactly 38 characters. Testing the form first matters because
            // CLSIDFromString also accepts ProgIDs; text that fails to parse leaves the item an
            // ordinary one.
            if (!bOrdinal && cls.size() == 38 && cls.front() == L'{' &&
                SUCCEEDED(CLSIDFromString(cls.c_str(), &item.clsid))) {
                item.rcDialogUnits = {x, y, x + cx, y + cy};
                item.nTemplateIndex = i;
                item.nPrevItemID = nPrevID;
                // Record ids are 16 bits wide, so only the low word of an extended id is compared.
                // Several matching records are joined in resource order.
                for (const CDialogInitRecord& rec : records)
                    if (rec.nID == LOWORD(item.nID) && rec.nMessage == AFX_DLGINIT_OLE_STATE)
                        item.initData.insert(item.initData.end(), rec.data.begin(), rec.data.end());
                m_oleItems.push_back(std::move(item));
            } else {
                // Items must start on a DWORD boundary; padding before each one, rather than
                // after, leaves no trailing bytes behind the last.
                Pad4(out);
                const size_t nAt = out.size();
                out.insert(out.end(), base + start, base + end);
                // Offsets rather than pointers, as later inserts may reallocate the buffer.
                offsets.push_back({nAt + nClassAt, nAt + nTitleAt, nAt + nDataAt, nClassOrdinal, cbExtra != 0});
                CDialogItem kept = {};
                kept.nID = m_bExtended ? item.nID : LOWORD(item.nID);
                kept.rcDialogUnits = {x, y, x + cx, y + cy};
                kept.dwStyle = item.dwStyle;
                kept.dwExStyle = item.dwExStyle;
                kept.dwHelpID = item.dwHelpID;
                items.push_back(kept);
                ++nKept;
            }
            // Runs for both kinds of item, so a control that follows another control refers to
            // that one. Reading nID after the move above is fine: moving the struct merely copies
            // its plain members.
            nPrevID = LONG(m_bExtended ? item.nID : LOWORD(item.nID));
        }
        // Stored low byte first: 300 kept items give 0x2C, 0x01.
        out[countOffset] = BYTE(nKept);
        out[countOffset + 1] = BYTE(nKept >> 8);
        for (CDialogInitRecord& rec : records)
            if (rec.nMessage != AFX_DLGINIT_OLE_STATE)
                m_otherInit.push_back(std::move(rec));
        // The header-only copy shares everything up to the first item but has a count of zero.
        m_header.assign(out.begin(), out.begin() + headerEnd);
        m_header[countOffset] = 0;
        m_header[countOffset + 1] = 0;
        m_template = std::move(out);
        const BYTE* kept = m_template.data();
        for (size_t i = 0; i < items.size(); ++i) {
            const ItemOffsets& o = offsets[i];
            // An ordinal outside 0x80 to 0x85 yields a null class name.
            items[i].pszClass = o.nClassOrdinal ? PredefinedClass(o.nClassOrdinal)
                                                : reinterpret_cast<LPCWSTR>(kept + o.nClass);
            items[i].pszTitle = reinterpret_cast<LPCWSTR>(kept + o.nTitle);
            items[i].pCreateData = o.bData ? kept + o.nData : nullptr;
        }
        m_items = std::move(items);
        m_nItems = nKept;
        return TRUE;
    } catch (...) {
        Clear();
        return FALSE;
    }
}

BOOL COleDialogTemplate::Load(HINSTANCE hInst, LPCWSTR lpszName)
{
    Clear();
    HRSRC hDlg = FindResourceW(hInst, lpszName, RT_DIALOG);
    HGLOBAL hDlgData = hDlg ? LoadResource(hInst, hDlg) : nullptr;
    const void* pDlg = hDlgData ? LockResource(hDlgData) : nullptr;
    if (!pDlg)
        return FALSE;
    const void* pInit = nullptr;
    DWORD cbInit = 0;
    // A dialog without init data is normal; the parser then gets null and zero.
    if (HRSRC hInit = FindResourceW(hInst, lpszName, AFX_RT_DLGINIT)) {
        HGLOBAL hInitData = LoadResource(hInst, hInit);
        pInit = hInitData ? LockResource(hInitData) : nullptr;
        cbInit = pInit ? SizeofResource(hInst, hInit) : 0;
    }
    // The parser copies what it keeps, so no result points into the module's resource memory.
    return Load(pDlg, SizeofResource(hInst, hDlg), pInit, cbInit);
}
