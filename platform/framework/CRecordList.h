// A list of plain fixed-layout records shared with other modules by address: one unused slot, then
// first, last and end-of-storage pointers (16 bytes on 32-bit Windows). Storage always comes from the
// framework's heap, so whichever module replaces the entries may free what another allocated.
#pragma once
#include "AfxDefs.h"
#include <cstring>
#include <type_traits>

template <class T>
class CRecordList
{
    static_assert(std::is_trivially_copyable<T>::value, "records only");

public:
    CRecordList() = default;
    CRecordList(const CRecordList& src) { Assign(src.m_pFirst, src.size()); }
    CRecordList& operator=(const CRecordList& src)
    {
        if (this != &src)
            Assign(src.m_pFirst, src.size());
        return *this;
    }
    ~CRecordList() { Free(); }

    size_t size() const { return m_pFirst ? static_cast<size_t>(m_pLast - m_pFirst) : 0; }
    bool empty() const { return size() == 0; }
    T& operator[](size_t i) { return m_pFirst[i]; }
    const T& operator[](size_t i) const { return m_pFirst[i]; }
    T* begin() { return m_pFirst; }
    T* end() { return m_pLast; }
    const T* begin() const { return m_pFirst; }
    const T* end() const { return m_pLast; }

    void clear() { Free(); }
    void push_back(const T& value)
    {
        T copy = value;  // value may live in this list
        if (m_pLast == m_pEnd)
            Reserve(size() < 4 ? 4 : size() * 2);
        *m_pLast++ = copy;
    }
    void assign(const T* pItems, size_t nCount) { Assign(pItems, nCount); }

private:
    void Reserve(size_t nCapacity)
    {
        size_t n = size();
        T* p = static_cast<T*>(AfxAllocMemory(nCapacity * sizeof(T)));
        if (n)
            std::memcpy(p, m_pFirst, n * sizeof(T));
        AfxFreeMemory(m_pFirst);
        m_pFirst = p;
        m_pLast = p + n;
        m_pEnd = p + nCapacity;
    }
    void Assign(const T* pItems, size_t nCount)
    {
        if (nCount == 0) {
            Free();
            return;
        }
        T* p = static_cast<T*>(AfxAllocMemory(nCount * sizeof(T)));
        std::memcpy(p, pItems, nCount * sizeof(T));
        Free();
        m_pFirst = p;
        m_pLast = m_pEnd = p + nCount;
    }
    void Free()
    {
        AfxFreeMemory(m_pFirst);
        m_pFirst = m_pLast = m_pEnd = nullptr;
    }

    void* m_pReserved = nullptr;  // carries no data; keeps the 16-byte layout
    T* m_pFirst = nullptr;
    T* m_pLast = nullptr;
    T* m_pEnd = nullptr;
};
