#include "CDicomFileSource.h"
#include <algorithm>

CDicomFileSource::~CDicomFileSource() { Close(); }

std::shared_ptr<CDicomFileSource> CDicomFileSource::Open(const std::wstring& strPath, DWORD* pError)
{
    HANDLE h = ::CreateFileW(strPath.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr,
                             OPEN_EXISTING, FILE_FLAG_RANDOM_ACCESS, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        *pError = ::GetLastError();
        return nullptr;
    }
    std::shared_ptr<CDicomFileSource> p(new CDicomFileSource);
    p->m_hFile = h;
    LARGE_INTEGER size = {};
    if (!::GetFileSizeEx(h, &size)) {
        *pError = ::GetLastError();
        return nullptr;
    }
    p->m_nSize = size.QuadPart;
    return p;
}

DWORD CDicomFileSource::ReadAt(LONGLONG nAt, void* p, DWORD n)
{
    if (m_hFile == INVALID_HANDLE_VALUE || nAt < 0 || nAt >= m_nSize || n == 0)
        return 0;
    // No more than the file holds: Wine touches every page of the buffer a read is given, and a
    // damaged length can ask for hundreds of megabytes.
    n = static_cast<DWORD>(std::min<LONGLONG>(n, m_nSize - nAt));
    // At an offset of its own: the streams over the file share its handle, not a position.
    OVERLAPPED at = {};
    at.Offset = static_cast<DWORD>(nAt);
    at.OffsetHigh = static_cast<DWORD>(nAt >> 32);
    DWORD nRead = 0;
    if (!::ReadFile(m_hFile, p, n, &nRead, &at))
        return 0;
    return nRead;
}

void CDicomFileSource::Close()
{
    if (m_hFile != INVALID_HANDLE_VALUE)
        ::CloseHandle(m_hFile);
    m_hFile = INVALID_HANDLE_VALUE;
}

void CDicomFileSource::CountItems(size_t nBudget)
{
    m_bCounting = true;
    m_bOverBudget = false;
    m_nBudget = nBudget;
    m_nItems = 0;
    m_nCarryEnd = m_nLastItemEnd = -1;
}

void CDicomFileSource::Delivered(const unsigned char* p, size_t nBytes, LONGLONG nAt)
{
    if (!m_bCounting)
        return;
    // Every level of nesting needs an item, and every item starts with its tag in one byte order
    // or the other (FE FF 00 E0, FF FE E0 00).
    unsigned window = nAt == m_nCarryEnd ? m_nCarry : 0;
    size_t nSeen = nAt == m_nCarryEnd ? 3 : 0;
    for (size_t i = 0; i < nBytes; ++i) {
        window = window << 8 | p[i];
        if (++nSeen >= 4 && (window == 0xFEFF00E0u || window == 0xFFFEE000u)) {
            m_nLastItemEnd = nAt + static_cast<LONGLONG>(i) + 1;
            if (++m_nItems > m_nBudget)
                m_bOverBudget = true;
        }
    }
    m_nCarry = window & 0xFFFFFF;
    m_nCarryEnd = nAt + static_cast<LONGLONG>(nBytes);
}

void CDicomFileSource::Skipped(LONGLONG nAt)
{
    if (!m_bCounting)
        return;
    // A value skipped right after an item's tag and length is a fragment's, which DCMTK never
    // reads as elements.
    if (m_nLastItemEnd >= 0 && nAt == m_nLastItemEnd + 4 && m_nItems > 0) {
        --m_nItems;
        m_nLastItemEnd = -1;
    }
    m_nCarryEnd = -1;
}
