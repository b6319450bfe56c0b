// afxcoll.h: CPtrArray, the framework's growable array of untyped pointers.
//
// The array stores pointers and never owns what they point to: shrinking, removing
// or destroying it deletes nothing. An index outside the array is a programmer error
// (ASSERT); InsertAt alone may name the end or beyond, growing the array.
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
    INT_PTR GetCount() const;
    INT_PTR GetUpperBound() const;
    BOOL IsEmpty() const;
    // Keeps the first nNewSize elements; new slots are null. nGrowBy is accepted for
    // the framework's signature; growth is amortised regardless.
    void SetSize(INT_PTR nNewSize, INT_PTR nGrowBy = -1);
    void RemoveAll();

    void* GetAt(INT_PTR nIndex) const;
    void SetAt(INT_PTR nIndex, void* newElement);
    void*& ElementAt(INT_PTR nIndex);
    void* operator[](INT_PTR nIndex) const;
    void*& operator[](INT_PTR nIndex);
    // The elements in order; null when the array is empty. Valid until it next grows.
    void** GetData();

    // Appends and returns the new element's index.
    INT_PTR Add(void* newElement);
    // Inserts nCount copies of newElement before nIndex; an index at or past the end
    // grows the array with null slots up to it first.
    void InsertAt(INT_PTR nIndex, void* newElement, INT_PTR nCount = 1);
    void RemoveAt(INT_PTR nIndex, INT_PTR nCount = 1);

private:
    std::vector<void*> m_data;
};
