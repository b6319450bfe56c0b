// PtrArray.cpp: CPtrArray over a std::vector of untyped pointers.
#include <afx.h>

namespace {

// Keeps raw pointers in m_data and converts the signed indices of the interface to the vector's
// unsigned ones. The array does not own what it points to: removing or clearing drops pointers and
// deletes no object.
size_t slot(INT_PTR nIndex)
{
    return static_cast<size_t>(nIndex);
}

} // namespace

CPtrArray::CPtrArray() = default;
CPtrArray::~CPtrArray() = default;

INT_PTR CPtrArray::GetSize() const
{
    return static_cast<INT_PTR>(m_data.size());
}

INT_PTR CPtrArray::GetUpperBound() const
{
    // Gives -1 for an empty array.
    return GetSize() - 1;
}

void CPtrArray::SetSize(INT_PTR nNewSize, INT_PTR nGrowBy)
{
    (void)nGrowBy;
    ASSERT(nNewSize >= 0);
    // Added slots start as null; shrinking drops the tail.
    m_data.resize(slot(nNewSize), nullptr);
}

void CPtrArray::RemoveAll()
{
    m_data.clear();
}

void* CPtrArray::GetAt(INT_PTR nIndex) const
{
    ASSERT(nIndex >= 0 && nIndex < GetSize());
    return m_data[slot(nIndex)];
}

void CPtrArray::SetAt(INT_PTR nIndex, void* newElement)
{
    ElementAt(nIndex) = newElement;
}

void*& CPtrArray::ElementAt(INT_PTR nIndex)
{
    ASSERT(nIndex >= 0 && nIndex < GetSize());
    // The reference holds only until the vector reallocates, for example in Add.
    return m_data[slot(nIndex)];
}

void* CPtrArray::operator[](INT_PTR nIndex) const
{
    return GetAt(nIndex);
}

void*& CPtrArray::operator[](INT_PTR nIndex)
{
    return ElementAt(nIndex);
}

INT_PTR CPtrArray::Add(void* newElement)
{
    m_data.push_back(newElement);
    return GetUpperBound();
}

void CPtrArray::RemoveAt(INT_PTR nIndex, INT_PTR nCount)
{
    // An nIndex equal to the size is accepted when nCount is 0.
    ASSERT(nIndex >= 0 && nCount >= 0 && nIndex + nCount <= GetSize());
    m_data.erase(m_data.begin() + nIndex, m_data.begin() + nIndex + nCount);
}
