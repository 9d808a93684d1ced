/*
 * Keeps one GDI handle per object, together with a flag that says whether the object must delete
 * it. Attach sets the flag and raises a process-wide count; Detach and DeleteObject lower it, and
 * moves leave it alone because ownership only changes place. FromHandle works apart from this: it
 * builds an unowned wrapper of the matching class and caches it in a per-thread map until the
 * purge.
 */
#include "CGdiObject.h"
#include "CBitmap.h"
#include "CBrush.h"
#include "CFont.h"
#include "CPen.h"
#include "CRgn.h"
#include <memory>
#include <unordered_map>

namespace {
volatile LONG g_liveGdiObjects = 0;

// Borrowed wrappers made by FromHandle, one per handle, for this thread.
struct TempGdiMap {
    // The wrappers sit on the heap, so pointers handed out by FromHandle survive a rehash.
    std::unordered_map<HGDIOBJ, std::unique_ptr<CGdiObject>> map;
    ~TempGdiMap() { Clear(); }
    void Clear()
    {
        for (auto& e : map)
            e.second->m_hObject = nullptr;  // borrowed: the wrapper goes, the object stays
        map.clear();
    }
};
thread_local TempGdiMap* t_tempGdi = nullptr;

// The class must match the handle's real type, because CFont::FromHandle casts the result down
// without a check. Other object types, such as palettes, get the plain base.
std::unique_ptr<CGdiObject> MakeWrapper(HGDIOBJ h)
{
    switch (GetObjectType(h)) {
    case OBJ_PEN: case OBJ_EXTPEN: return std::make_unique<CPen>();
    case OBJ_BRUSH: return std::make_unique<CBrush>();
    case OBJ_FONT: return std::make_unique<CFont>();
    case OBJ_BITMAP: return std::make_unique<CBitmap>();
    case OBJ_REGION: return std::make_unique<CRgn>();
    default: return std::make_unique<CGdiObject>();
    }
}
}

IMPLEMENT_DYNAMIC(CGdiObject, CObject)

CGdiObject::~CGdiObject() { DeleteObject(); }

CGdiObject::CGdiObject(CGdiObject&& other) noexcept : CObject(), m_hObject(other.m_hObject), m_bOwned(other.m_bOwned)
{
    other.m_hObject = nullptr;
    other.m_bOwned = false;
}

CGdiObject& CGdiObject::operator=(CGdiObject&& other) noexcept
{
    // Without this test a self-move would delete the very handle it is meant to keep.
    if (this != &other) {
        DeleteObject();
        m_hObject = other.m_hObject;
        m_bOwned = other.m_bOwned;
        other.m_hObject = nullptr;
        other.m_bOwned = false;
    }
    return *this;
}

BOOL CGdiObject::Attach(HGDIOBJ hObject)
{
    // An object that already holds a handle must be emptied with DeleteObject or Detach first. The
    // null test is what lets TakeOwnership report a failed creation as FALSE.
    if (!hObject || m_hObject)
        return FALSE;
    m_hObject = hObject;
    m_bOwned = true;
    InterlockedIncrement(&g_liveGdiObjects);
    return TRUE;
}

BOOL CGdiObject::TakeOwnership(HGDIOBJ hObject) { return Attach(hObject); }

HGDIOBJ CGdiObject::Detach()
{
    HGDIOBJ h = m_hObject;
    // A borrowed handle was never counted, so it is not subtracted.
    if (h && m_bOwned)
        InterlockedDecrement(&g_liveGdiObjects);
    m_hObject = nullptr;
    m_bOwned = false;
    return h;
}

BOOL CGdiObject::DeleteObject()
{
    if (!m_hObject)
        return FALSE;
    // Read before Detach, which clears the flag. A borrowed handle is just dropped and reported as
    // TRUE; an empty object gives FALSE.
    BOOL bOwned = m_bOwned;
    HGDIOBJ h = Detach();
    return bOwned ? ::DeleteObject(h) : TRUE;
}

int CGdiObject::GetObject(int nCount, LPVOID lpObject) const
{
    return m_hObject ? ::GetObjectW(m_hObject, nCount, lpObject) : 0;
}

CGdiObject* PASCAL CGdiObject::FromHandle(HGDIOBJ hObject)
{
    if (!hObject)
        return nullptr;
    if (!t_tempGdi)
        t_tempGdi = new TempGdiMap;
    // The same handle gives the same wrapper until the next purge.
    auto it = t_tempGdi->map.find(hObject);
    if (it != t_tempGdi->map.end())
        return it->second.get();
    std::unique_ptr<CGdiObject> p = MakeWrapper(hObject);
    p->m_hObject = hObject;  // borrowed
    return t_tempGdi->map.emplace(hObject, std::move(p)).first->second.get();
}

LONG PASCAL CGdiObject::GetLiveCount() { return g_liveGdiObjects; }

void AFXAPI AfxPurgeTemporaryGdiObjects()
{
    // After this, pointers that FromHandle gave out on this thread are dangling. Other threads
    // keep their own maps.
    if (t_tempGdi)
        t_tempGdi->Clear();
}
