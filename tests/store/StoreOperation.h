// Every save and every read of each record kind of the store, by name, as the fault tests run
// them in this process and in the helper: each run gives its result and, for a read, the record
// it left (filled from records preset to values no constructor gives).
#pragma once
#include <string>
#include <vector>

class CStoreOperation
{
public:
    struct Outcome
    {
        int rc = 0;
        std::wstring strBefore;  // a read's record before the call
        std::wstring strAfter;   // and after it
    };
    enum class Start
    {
        Cold,     // this process never read the store
        Warm,     // it read the store's file once, when its times were long settled
        Damaged,  // the store's file is damaged
    };

    std::wstring strName;
    bool bSave = false;
    Start start = Start::Cold;
    Outcome (*run)() = nullptr;

    static const std::vector<CStoreOperation>& All();
    static const CStoreOperation* Find(const std::wstring& strName);
    // What a warm start reads before the operation.
    static void Warm();
};
