// afxtempl.h: CTypedPtrArray, a type-safe face on a pointer array class.
//
// CTypedPtrArray<CPtrArray, T*> stores T* in the base array's void* slots and hands
// them back typed. It owns nothing, exactly like its base.
#pragma once

#include <afxcoll.h>

template <class BASE_CLASS, class TYPE>
class CTypedPtrArray : public BASE_CLASS
{
public:
    TYPE GetAt(INT_PTR nIndex) const { return static_cast<TYPE>(BASE_CLASS::GetAt(nIndex)); }
    void SetAt(INT_PTR nIndex, TYPE ptr) { BASE_CLASS::SetAt(nIndex, ptr); }
    // The slots are void*; every object pointer has its size and representation here,
    // and the compiler treats pointer types as aliasing one another.
    TYPE& ElementAt(INT_PTR nIndex) { return reinterpret_cast<TYPE&>(BASE_CLASS::ElementAt(nIndex)); }
    TYPE operator[](INT_PTR nIndex) const { return GetAt(nIndex); }
    TYPE& operator[](INT_PTR nIndex) { return ElementAt(nIndex); }

    INT_PTR Add(TYPE newElement) { return BASE_CLASS::Add(newElement); }
};
