// String.cpp: CString's storage, comparisons, extraction and formatting.
//
// The characters live in a std::u16string, so copies, growth and release are the
// standard library's; the framework's clamping rules for counts are applied here.
#include <afx.h>

#include "platform/framework/TextFormatter.h"

#include <algorithm>

namespace {

// Keeps the text in m_str and presents it through int lengths and indices. Raw pointers given to
// the plain constructor, assignment, appending and Compare go through here, so null counts as an
// empty string. GetBuffer and ReleaseBuffer form a pair: between them the length is that of the
// buffer, not of the text written into it. The relational operators all rest on Compare, and the +
// operators on copying and then +=.
std::u16string_view viewOf(LPCTSTR lpsz)
{
    return lpsz == nullptr ? std::u16string_view() : std::u16string_view(lpsz);
}

int sign(int value)
{
    // Each comparison counts as 1 or 0, so 7 gives 1 - 0 = 1 and -3 gives 0 - 1 = -1.
    return (value > 0) - (value < 0);
}

} // namespace

CString::CString() = default;
CString::CString(const CString& stringSrc) = default;
CString::CString(CString&& stringSrc) noexcept = default;
CString::CString(LPCTSTR lpsz) : m_str(viewOf(lpsz)) {}

CString::CString(LPCTSTR lpch, int nLength)
{
    if (lpch != nullptr) {
        int length = 0;
        // Stops at nLength or at a terminator, whichever comes first: "abc" with 5 yields 3. The
        // length is tested first, so lpch[nLength] is not read, and a negative nLength gives an
        // empty string.
        while (length < nLength && lpch[length] != 0) {
            ++length;
        }
        m_str.assign(lpch, static_cast<size_t>(length));
    }
}

// A negative count would become a huge size_t, so it is raised to 0 first.
CString::CString(TCHAR ch, int nRepeat) : m_str(static_cast<size_t>(std::max(nRepeat, 0)), ch) {}
CString::~CString() = default;

int CString::GetLength() const
{
    return static_cast<int>(m_str.size());
}

BOOL CString::IsEmpty() const
{
    return m_str.empty();
}

void CString::Empty()
{
    m_str.clear();
}

TCHAR CString::GetAt(int nIndex) const
{
    ASSERT(nIndex >= 0 && nIndex < GetLength());
    return m_str[static_cast<size_t>(nIndex)];
}

TCHAR CString::operator[](int nIndex) const
{
    return GetAt(nIndex);
}

CString::operator LPCTSTR() const
{
    // The pointer is valid only until the string is next changed or destroyed.
    return m_str.c_str();
}

LPTSTR CString::GetBuffer(int nMinBufLength)
{
    ASSERT(nMinBufLength >= 0);
    // Grows but never shrinks, keeping the present text and filling the new part with zeros. After
    // growth GetLength reports nMinBufLength until ReleaseBuffer cuts it back.
    if (nMinBufLength > GetLength()) {
        m_str.resize(static_cast<size_t>(nMinBufLength));
    }
    return m_str.data();
}

void CString::ReleaseBuffer(int nNewLength)
{
    // A negative length means measure up to the first terminator: "abc" written into a
    // 64-character buffer gives 3.
    if (nNewLength < 0) {
        nNewLength = static_cast<int>(std::u16string_view(m_str.c_str()).size());
    }
    // A longer length would make resize append null characters to the text.
    ASSERT(nNewLength <= GetLength());
    m_str.resize(static_cast<size_t>(nNewLength));
}

CString& CString::operator=(const CString& stringSrc) = default;
CString& CString::operator=(CString&& stringSrc) noexcept = default;

CString& CString::operator=(LPCTSTR lpsz)
{
    // lpsz may point into this string; assign copies before it releases.
    m_str.assign(viewOf(lpsz));
    return *this;
}

CString& CString::operator=(TCHAR ch)
{
    m_str.assign(1, ch);
    return *this;
}

CString& CString::operator+=(const CString& string)
{
    m_str += string.m_str;
    return *this;
}

CString& CString::operator+=(LPCTSTR lpsz)
{
    m_str += viewOf(lpsz);
    return *this;
}

CString& CString::operator+=(TCHAR ch)
{
    m_str += ch;
    return *this;
}

int CString::Compare(LPCTSTR lpsz) const
{
    // Compares code unit values, with no locale or case folding, so "Z" (0x5A) sorts before "a"
    // (0x61).
    return sign(std::u16string_view(m_str).compare(viewOf(lpsz)));
}

CString CString::Left(int nCount) const
{
    return Mid(0, nCount);
}

CString CString::Mid(int nFirst, int nCount) const
{
    // The start is clamped first, since the count is limited by what remains after it. On "hello",
    // Mid(3, 10) becomes start 3, count 2 and gives "lo"; Mid(9, 1) becomes start 5, count 0 and
    // gives an empty string.
    const int first = std::clamp(nFirst, 0, GetLength());
    const int count = std::clamp(nCount, 0, GetLength() - first);
    CString result;
    result.m_str = m_str.substr(static_cast<size_t>(first), static_cast<size_t>(count));
    return result;
}

int CString::Find(TCHAR ch, int nStart) const
{
    // A start equal to the length is already out of range, so an empty string always gives -1.
    if (nStart < 0 || nStart >= GetLength()) {
        return -1;
    }
    const size_t at = m_str.find(ch, static_cast<size_t>(nStart));
    return at == std::u16string::npos ? -1 : static_cast<int>(at);
}

void CString::Format(LPCTSTR lpszFormat, ...)
{
    va_list args;
    va_start(args, lpszFormat);
    // formatText walks its own copy of the list, so args is still this method's to end.
    FormatV(lpszFormat, args);
    va_end(args);
}

void CString::FormatV(LPCTSTR lpszFormat, va_list argList)
{
    // Formatted into a new string first: an argument may be this string's own text.
    m_str = bt::fw::formatText(lpszFormat, argList);
}

CString operator+(const CString& string1, const CString& string2)
{
    CString result(string1);
    result += string2;
    return result;
}

CString operator+(const CString& string, LPCTSTR lpsz)
{
    CString result(string);
    result += lpsz;
    return result;
}

CString operator+(LPCTSTR lpsz, const CString& string)
{
    CString result(lpsz);
    result += string;
    return result;
}

CString operator+(const CString& string, TCHAR ch)
{
    CString result(string);
    result += ch;
    return result;
}

CString operator+(TCHAR ch, const CString& string)
{
    CString result(ch);
    result += string;
    return result;
}

bool operator==(const CString& s1, const CString& s2) { return s1.Compare(s2) == 0; }
bool operator==(const CString& s1, LPCTSTR s2) { return s1.Compare(s2) == 0; }
bool operator==(LPCTSTR s1, const CString& s2) { return s2.Compare(s1) == 0; }
bool operator!=(const CString& s1, const CString& s2) { return s1.Compare(s2) != 0; }
bool operator!=(const CString& s1, LPCTSTR s2) { return s1.Compare(s2) != 0; }
bool operator!=(LPCTSTR s1, const CString& s2) { return s2.Compare(s1) != 0; }
bool operator<(const CString& s1, const CString& s2) { return s1.Compare(s2) < 0; }
bool operator<(const CString& s1, LPCTSTR s2) { return s1.Compare(s2) < 0; }
// The operands are swapped because Compare belongs to CString, so the test flips too: s1 is less
// exactly when s2 compares greater.
bool operator<(LPCTSTR s1, const CString& s2) { return s2.Compare(s1) > 0; }
bool operator>(const CString& s1, const CString& s2) { return s1.Compare(s2) > 0; }
bool operator<=(const CString& s1, const CString& s2) { return s1.Compare(s2) <= 0; }
bool operator>=(const CString& s1, const CString& s2) { return s1.Compare(s2) >= 0; }
