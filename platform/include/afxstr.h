// afxstr.h: CString, the framework's UTF-16 string, and the C-runtime text helpers
// the program uses with it (wsprintf, _stscanf).
//
// CString owns its characters; every copy is a deep copy. Indexes and lengths are in
// UTF-16 code units. An index outside the string is a programmer error (ASSERT).
#pragma once

#include <windef.h>

#include <cstdarg>
#include <string>

class CString
{
public:
    CString();
    CString(const CString& stringSrc);
    CString(CString&& stringSrc) noexcept;
    // A null pointer gives an empty string.
    CString(LPCTSTR lpsz);
    // At most nLength characters of lpch; stops early at a terminator.
    CString(LPCTSTR lpch, int nLength);
    CString(TCHAR ch, int nRepeat = 1);
    ~CString();

    int GetLength() const;
    BOOL IsEmpty() const;
    void Empty();

    TCHAR GetAt(int nIndex) const;
    TCHAR operator[](int nIndex) const;
    // Always terminated; valid until the string next changes.
    operator LPCTSTR() const;

    // A writable buffer of at least nMinBufLength characters plus a terminator, holding
    // the current text. Only ReleaseBuffer may follow writes into it.
    LPTSTR GetBuffer(int nMinBufLength);
    // Ends the buffer: the length becomes nNewLength, or with -1 the text up to the
    // first terminator in the buffer.
    void ReleaseBuffer(int nNewLength = -1);

    CString& operator=(const CString& stringSrc);
    CString& operator=(CString&& stringSrc) noexcept;
    CString& operator=(LPCTSTR lpsz);
    CString& operator=(TCHAR ch);
    CString& operator+=(const CString& string);
    CString& operator+=(LPCTSTR lpsz);
    CString& operator+=(TCHAR ch);

    // Ordinal comparison of code units: < 0, 0 or > 0.
    int Compare(LPCTSTR lpsz) const;

    // Counts and positions are clamped to the string, as the framework does.
    CString Left(int nCount) const;
    CString Mid(int nFirst, int nCount) const;

    // Index of the first match at or after nStart, or -1.
    int Find(TCHAR ch, int nStart = 0) const;

    // Loads string resource nID of the program's module. FALSE (and the string
    // unchanged) when there is no such string.
    BOOL LoadString(UINT nID);

    // printf-style: %d %i %u %x %X %c %s %% with flags "-0+ #", width (or *),
    // precision (or *); "l" and "h" size prefixes. %s takes a wide string
    // (LPCTSTR; pass a CString through its LPCTSTR conversion), %c a wide character.
    void Format(LPCTSTR lpszFormat, ...);
    void FormatV(LPCTSTR lpszFormat, va_list argList);

private:
    std::u16string m_str;
};

CString operator+(const CString& string1, const CString& string2);
CString operator+(const CString& string, LPCTSTR lpsz);
CString operator+(LPCTSTR lpsz, const CString& string);
CString operator+(const CString& string, TCHAR ch);
CString operator+(TCHAR ch, const CString& string);

bool operator==(const CString& s1, const CString& s2);
bool operator==(const CString& s1, LPCTSTR s2);
bool operator==(LPCTSTR s1, const CString& s2);
bool operator!=(const CString& s1, const CString& s2);
bool operator!=(const CString& s1, LPCTSTR s2);
bool operator!=(LPCTSTR s1, const CString& s2);
bool operator<(const CString& s1, const CString& s2);
bool operator<(const CString& s1, LPCTSTR s2);
bool operator<(LPCTSTR s1, const CString& s2);
bool operator>(const CString& s1, const CString& s2);
bool operator<=(const CString& s1, const CString& s2);
bool operator>=(const CString& s1, const CString& s2);

// Formats like CString::Format into lpOut, which must hold the result; at most 1023
// characters and a terminator are written, as on the handheld. Returns the number
// of characters written, terminator excluded.
int wsprintf(LPWSTR lpOut, LPCWSTR lpFmt, ...);

// Parses lpszInput by lpszFormat, where %d reads an optional sign and decimal digits
// after any white space, white space matches any run of it and other characters
// match themselves. Returns the number of values stored, or -1 (EOF) when the input
// ends before the first conversion. A failed conversion leaves its target untouched.
int _stscanf(LPCTSTR lpszInput, LPCTSTR lpszFormat, ...);

