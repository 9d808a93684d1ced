// The system's automation types, where the header widl makes of DovarozAutomation.idl looks for
// what AutomationBase.idl names.
#pragma once
#include <oaidl.h>
#include <ocidl.h>
