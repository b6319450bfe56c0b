// afxcoll.h: CPtrArray, the framework's growable array of untyped pointers.
//
// The array stores pointers and never owns what they point to: shrinking, removing
// or destroying it deletes nothing. An index outside the array is a programmer error
// (ASSERT).
#pragma once

#include <windef.h>

#include <vector>

class CPtrArray
{
public:
    CPtrArray();
    CPtrArray(const CPtrArray&) = delete;
    CPtrArray& operator=(const CPtrArray&) = delete;
    virtual ~CPtrArray();

    INT_PTR GetSize() const;
    INT_PTR GetUpperBound() const;
    // Keeps the first nNewSize elements; new slots are null. nGrowBy is accepted for
    // the framework's signature; growth is amortised regardless.
    void SetSize(INT_PTR nNewSize, INT_PTR nGrowBy = -1);
    void RemoveAll();

    void* GetAt(INT_PTR nIndex) const;
    void SetAt(INT_PTR nIndex, void* newElement);
    void*& ElementAt(INT_PTR nIndex);
    void* operator[](INT_PTR nIndex) const;
    void*& operator[](INT_PTR nIndex);

    // Appends and returns the new element's index.
    INT_PTR Add(void* newElement);
    void RemoveAt(INT_PTR nIndex, INT_PTR nCount = 1);

private:
    std::vector<void*> m_data;
};
