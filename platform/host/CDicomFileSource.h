// A DICOM file kept open while the viewer shows it, for DCMTK to read a long value (a frame's
// fragments) from when the value is used rather than when the file is opened. Others may read,
// rename or delete the file meanwhile but not write it, so what is read later is what the file held
// when it was opened (a deleted file's bytes stay while it is open). Reading it also counts the item
// tags DCMTK reads, which bound how deep its reading can nest.
#pragma once
#include "Afx.h"
#include <memory>
#include <string>

class CDicomFileSource
{
public:
    ~CDicomFileSource();
    // nullptr, with *pError the system's error, when the file cannot be opened.
    static std::shared_ptr<CDicomFileSource> Open(const std::wstring& strPath, DWORD* pError);

    LONGLONG Size() const { return m_nSize; }
    // Up to n bytes from offset nAt into p: fewer at the file's end, none once closed or on an
    // error.
    DWORD ReadAt(LONGLONG nAt, void* p, DWORD n);
    // Lets the file go: a value still left in it can no longer be read (DCMTK then reports a
    // stream error for it).
    void Close();

    // Counts item tags in what is read from now on, but an item whose value is skipped right
    // after its header (a fragment left in the file: it nests nothing); once more than nBudget
    // are counted, reading fails and OverBudget says so.
    void CountItems(size_t nBudget);
    void StopCounting() { m_bCounting = false; }
    bool OverBudget() const { return m_bOverBudget; }
    // What a stream over the file gave DCMTK (nBytes at nAt) and skipped (from nAt), positions in
    // the stream's bytes: for the count.
    void Delivered(const unsigned char* p, size_t nBytes, LONGLONG nAt);
    void Skipped(LONGLONG nAt);

private:
    CDicomFileSource() = default;
    HANDLE m_hFile = INVALID_HANDLE_VALUE;
    LONGLONG m_nSize = 0;
    bool m_bCounting = false, m_bOverBudget = false;
    size_t m_nBudget = 0, m_nItems = 0;
    unsigned m_nCarry = 0;          // the last three bytes read, for a tag split between reads
    LONGLONG m_nCarryEnd = -1;      // where those bytes end in the file
    LONGLONG m_nLastItemEnd = -1;   // where the last item tag counted ends
};
