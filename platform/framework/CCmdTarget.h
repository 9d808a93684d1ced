// Objects that receive messages through a declarative message map.
//
// A map is a table of entries {message, notification code, first id, last id, thunk}. The thunk is
// a captureless lambda written by the ON_* macro inside the class's own map function, so it calls
// the handler with its exact MFC signature (checked by the compiler) and has the class's access.
// Maps chain to the base class's map; the most derived entry wins.
#pragma once
#include "CObject.h"

class CWnd;

// Reflected messages (a parent hands a child's notification back to the child) are looked up
// under the message plus this base.
#define WM_REFLECT_BASE 0xBC00
// ON_WM_CTLCOLOR entries stand for all seven WM_CTLCOLOR* messages.
#ifndef WM_CTLCOLOR
#define WM_CTLCOLOR 0x0019
#endif

typedef BOOL (*AFX_MSG_THUNK)(CWnd* pWnd, UINT nMsg, WPARAM wParam, LPARAM lParam, LRESULT* pResult);

struct AFX_MSGMAP_ENTRY
{
    UINT nMessage;
    UINT nCode;
    UINT nID;
    UINT nLastID;
    AFX_MSG_THUNK pfn;
};

struct AFX_MSGMAP
{
    const AFX_MSGMAP* (PASCAL* pfnGetBaseMap)();
    const AFX_MSGMAP_ENTRY* lpEntries;
};

class AFX_FW_API CCmdTarget : public CObject
{
    DECLARE_DYNAMIC(CCmdTarget)
public:
    CCmdTarget() = default;
    ~CCmdTarget() override;

    // The first entry along the chain of maps for the message, code and id; null when none.
    const AFX_MSGMAP_ENTRY* FindMessageEntry(UINT nMessage, UINT nCode, UINT nID) const;

protected:
    static const AFX_MSGMAP* PASCAL GetThisMessageMap();
    virtual const AFX_MSGMAP* GetMessageMap() const;
};

#define DECLARE_MESSAGE_MAP() \
protected: \
    static const AFX_MSGMAP* PASCAL GetThisMessageMap(); \
    const AFX_MSGMAP* GetMessageMap() const override;

#define BEGIN_MESSAGE_MAP(theClass, baseClass) \
    const AFX_MSGMAP* theClass::GetMessageMap() const { return GetThisMessageMap(); } \
    const AFX_MSGMAP* PASCAL theClass::GetThisMessageMap() \
    { \
        using ThisClass [[maybe_unused]] = theClass; \
        using TheBaseClass = baseClass; \
        static const AFX_MSGMAP_ENTRY _messageEntries[] = {

#define END_MESSAGE_MAP() \
            {0, 0, 0, 0, nullptr} \
        }; \
        static const AFX_MSGMAP messageMap = {&TheBaseClass::GetThisMessageMap, &_messageEntries[0]}; \
        return &messageMap; \
    }

// The body of a thunk: `self` is the object as its own class.
#define AFX_THUNK(...) \
    +[](CWnd* _pWnd, UINT nMsg, WPARAM wParam, LPARAM lParam, LRESULT* pResult) -> BOOL { \
        ThisClass* self = static_cast<ThisClass*>(_pWnd); \
        (void)self; (void)nMsg; (void)wParam; (void)lParam; (void)pResult; \
        __VA_ARGS__ \
    }
