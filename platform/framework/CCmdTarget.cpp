/*
 * Finds the handler entry for a message by walking the chain of maps from the object's most
 * derived class to this root, whose null base pointer ends the walk.
 */
#include "CCmdTarget.h"

CCmdTarget::~CCmdTarget() = default;
IMPLEMENT_DYNAMIC(CCmdTarget, CObject)

const AFX_MSGMAP* PASCAL CCmdTarget::GetThisMessageMap()
{
    static const AFX_MSGMAP_ENTRY entries[] = {{0, 0, 0, 0, nullptr}};
    static const AFX_MSGMAP map = {nullptr, entries};
    return &map;
}
const AFX_MSGMAP* CCmdTarget::GetMessageMap() const { return GetThisMessageMap(); }

const AFX_MSGMAP_ENTRY* CCmdTarget::FindMessageEntry(UINT nMessage, UINT nCode, UINT nID) const
{
    // Just these four messages compare code and id; for others the first entry with the same
    // message wins.
    bool bRanged = nMessage == WM_COMMAND || nMessage == WM_NOTIFY || nMessage == WM_REFLECT_BASE + WM_COMMAND ||
                   nMessage == WM_REFLECT_BASE + WM_NOTIFY;
    for (const AFX_MSGMAP* pMap = GetMessageMap(); pMap; pMap = pMap->pfnGetBaseMap ? pMap->pfnGetBaseMap() : nullptr) {
        // The closing entry with a null pfn ends each table.
        for (const AFX_MSGMAP_ENTRY* e = pMap->lpEntries; e->pfn; ++e) {
            if (e->nMessage != nMessage)
                continue;
            if (!bRanged)
                return e;
            if (e->nCode == nCode && nID >= e->nID && nID <= e->nLastID)
                return e;
        }
        if (!pMap->pfnGetBaseMap)
            break;
    }
    return nullptr;
}
