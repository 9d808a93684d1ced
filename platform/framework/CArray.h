// Growable array with MFC's interface and layout (vtable, data, size, capacity, growth step).
#pragma once
#include "CObject.h"
#include <new>
#include <utility>

template <class TYPE, class ARG_TYPE = const TYPE&>
class CArray : public CObject
{
public:
    CArray() = default;
    CArray(const CArray& src) { Copy(src); }
    CArray& operator=(const CArray& src) { if (this != &src) Copy(src); return *this; }
    ~CArray() override { RemoveAll(); }

    INT_PTR GetSize() const { return m_nSize; }
    INT_PTR GetCount() const { return m_nSize; }
    BOOL IsEmpty() const { return m_nSize == 0; }
    INT_PTR GetUpperBound() const { return m_nSize - 1; }

    // Every change of size goes through here. Slots below m_nSize hold live objects and slots from
    // there to m_nMaxSize are raw memory, so growing constructs and shrinking destroys. A negative
    // nGrowBy keeps the current step.
    void SetSize(INT_PTR nNewSize, INT_PTR nGrowBy = -1)
    {
        if (nGrowBy >= 0)
            m_nGrowBy = nGrowBy;
        if (nNewSize < 0)
            nNewSize = 0;
        if (nNewSize > m_nMaxSize)
            Grow(nNewSize);
        for (INT_PTR i = m_nSize; i < nNewSize; ++i)
            ::new (static_cast<void*>(m_pData + i)) TYPE();
        for (INT_PTR i = nNewSize; i < m_nSize; ++i)
            m_pData[i].~TYPE();
        m_nSize = nNewSize;
        // Size 0 gives the buffer back, so GetData then returns null; shrinking to any other size
        // keeps the capacity.
        if (m_nSize == 0)
            FreeAll();
    }
    void RemoveAll() { SetSize(0); }
    void FreeExtra() {}

    TYPE GetAt(INT_PTR nIndex) const { return m_pData[nIndex]; }
    void SetAt(INT_PTR nIndex, ARG_TYPE newElement) { m_pData[nIndex] = newElement; }
    // The index is not checked and must lie in 0..m_nSize-1. The reference dies when a later
    // growth moves the buffer.
    TYPE& ElementAt(INT_PTR nIndex) { return m_pData[nIndex]; }
    const TYPE& ElementAt(INT_PTR nIndex) const { return m_pData[nIndex]; }
    TYPE& operator[](INT_PTR nIndex) { return m_pData[nIndex]; }
    const TYPE& operator[](INT_PTR nIndex) const { return m_pData[nIndex]; }
    const TYPE* GetData() const { return m_pData; }
    TYPE* GetData() { return m_pData; }

    void SetAtGrow(INT_PTR nIndex, ARG_TYPE newElement)
    {
        // Writing at index 5 of a 2-element array makes the size 6, with slots 2 to 4
        // default-constructed.
        if (nIndex >= m_nSize) {
            TYPE copy(newElement);  // the argument may live inside this array
            SetSize(nIndex + 1);
            m_pData[nIndex] = std::move(copy);
        } else {
            m_pData[nIndex] = newElement;
        }
    }
    INT_PTR Add(ARG_TYPE newElement)
    {
        INT_PTR n = m_nSize;
        SetAtGrow(n, newElement);
        return n;
    }
    INT_PTR Append(const CArray& src)
    {
        INT_PTR nOld = m_nSize;
        // Copied before SetSize so that appending an array to itself adds just the old elements.
        CArray copy(src);
        SetSize(m_nSize + copy.m_nSize);
        for (INT_PTR i = 0; i < copy.m_nSize; ++i)
            m_pData[nOld + i] = copy.m_pData[i];
        return nOld;
    }
    void Copy(const CArray& src)
    {
        if (this == &src)
            return;
        SetSize(src.m_nSize);
        for (INT_PTR i = 0; i < m_nSize; ++i)
            m_pData[i] = src.m_pData[i];
    }
    void InsertAt(INT_PTR nIndex, ARG_TYPE newElement, INT_PTR nCount = 1)
    {
        if (nCount <= 0)
            return;
        // The argument may refer to an element that SetSize or the shift below moves away.
        TYPE copy(newElement);
        INT_PTR nOld = m_nSize;
        if (nIndex >= nOld) {
            SetSize(nIndex + nCount);
        } else {
            SetSize(nOld + nCount);
            // Runs from the top down so that nothing is overwritten before it has moved. Inserting
            // 2 at index 1 of 3 elements moves 2 to 4, then 1 to 3, and slots 1 and 2 take the
            // copy.
            for (INT_PTR i = nOld - 1; i >= nIndex; --i)
                m_pData[i + nCount] = std::move(m_pData[i]);
        }
        for (INT_PTR i = 0; i < nCount; ++i)
            m_pData[nIndex + i] = copy;
    }
    void RemoveAt(INT_PTR nIndex, INT_PTR nCount = 1)
    {
        if (nIndex < 0 || nCount <= 0 || nIndex >= m_nSize)
            return;
        if (nCount > m_nSize - nIndex)
            nCount = m_nSize - nIndex;
        // Removing 2 at index 1 of 5 elements moves 3 to 1 and 4 to 2; SetSize(3) then destroys
        // slots 3 and 4.
        for (INT_PTR i = nIndex; i + nCount < m_nSize; ++i)
            m_pData[i] = std::move(m_pData[i + nCount]);
        SetSize(m_nSize - nCount);
    }

private:
    void Grow(INT_PTR nNeeded)
    {
        // Without a set step the buffer grows by an eighth of the size, held between 4 and 1024: a
        // full array of 100 goes to 112, an empty one to 4. A larger request wins.
        INT_PTR nGrow = m_nGrowBy > 0 ? m_nGrowBy : (m_nSize / 8 < 4 ? 4 : (m_nSize / 8 > 1024 ? 1024 : m_nSize / 8));
        INT_PTR nNew = m_nMaxSize + nGrow;
        if (nNew < nNeeded)
            nNew = nNeeded;
        // Allocated before anything is touched, so a throw here leaves the array as it was.
        TYPE* pNew = static_cast<TYPE*>(AfxAllocMemory(nNew * sizeof(TYPE)));
        for (INT_PTR i = 0; i < m_nSize; ++i) {
            ::new (static_cast<void*>(pNew + i)) TYPE(std::move(m_pData[i]));
            m_pData[i].~TYPE();
        }
        AfxFreeMemory(m_pData);
        m_pData = pNew;
        m_nMaxSize = nNew;
    }
    void FreeAll()
    {
        AfxFreeMemory(m_pData);
        m_pData = nullptr;
        m_nMaxSize = 0;
    }

    TYPE* m_pData = nullptr;
    INT_PTR m_nSize = 0;
    INT_PTR m_nMaxSize = 0;
    INT_PTR m_nGrowBy = 0;
};

#include "CString.h"
class CStringArray : public CArray<CString, const CString&>
{
public:
    // Declaring Add here hides the base class's, so both forms are declared.
    INT_PTR Add(LPCWSTR psz) { return CArray<CString, const CString&>::Add(CString(psz)); }
    INT_PTR Add(const CString& s) { return CArray<CString, const CString&>::Add(s); }
};
