// The base of the GDI owners (CPen, CBrush, CFont, CBitmap, CRgn). An object made through one of
// them (Create*, Load*, Attach) is deleted by its owner; FromHandle gives a borrowed wrapper that never deletes. Live owned objects are counted
// so that tests can check that opening and closing windows leaves no GDI object behind.
#pragma once
#include "AfxDefs.h"
#include "CObject.h"

class AFX_FW_API CGdiObject : public CObject
{
    DECLARE_DYNAMIC(CGdiObject)
public:
    CGdiObject() = default;
    ~CGdiObject() override;
    CGdiObject(const CGdiObject&) = delete;
    CGdiObject& operator=(const CGdiObject&) = delete;
    // Ownership moves with the handle, so a function can return an owner; the source is left empty.
    CGdiObject(CGdiObject&& other) noexcept;
    CGdiObject& operator=(CGdiObject&& other) noexcept;

    HGDIOBJ m_hObject = nullptr;
    HGDIOBJ GetSafeHandle() const { return m_hObject; }
    operator HGDIOBJ() const { return m_hObject; }

    BOOL Attach(HGDIOBJ hObject);  // takes ownership
    HGDIOBJ Detach();              // gives it up
    BOOL DeleteObject();
    int GetObject(int nCount, LPVOID lpObject) const;

    // Borrowed wrapper of a handle owned elsewhere (stock objects, objects selected out of a DC);
    // valid until the thread's message loop next goes idle.
    static CGdiObject* PASCAL FromHandle(HGDIOBJ hObject);
    // Number of GDI objects currently owned by framework owners in this process.
    static LONG PASCAL GetLiveCount();

protected:
    BOOL TakeOwnership(HGDIOBJ hObject);  // Attach for a freshly created handle; FALSE when null
    bool m_bOwned = false;
};

// Temporary wrappers (windows, DCs, GDI objects) are released here; message loops call it when idle.
AFX_FW_API void AFXAPI AfxPurgeTemporaryGdiObjects();
