// afxgdi.h: device-context and drawing-object classes (CDC, CPaintDC, CClientDC,
// CGdiObject, CFont, CBrush, CPen, CBitmap).
//
// Each wraps one handle and forwards to the graphics API. A drawing object deletes its
// handle when destroyed; FromHandle gives a temporary wrapper that owns nothing and
// lives until the thread's next idle moment. Included by afxwin.h.
#pragma once

#include <afxgeom.h>
#include <afxmsgmap.h>

class CWnd;

class CGdiObject : public CObject
{
    DECLARE_DYNAMIC(CGdiObject)

public:
    CGdiObject();
    // Deletes the handle held, if any.
    virtual ~CGdiObject();

    HGDIOBJ m_hObject;

    HGDIOBJ GetSafeHandle() const { return m_hObject; }
    BOOL Attach(HGDIOBJ hObject);
    HGDIOBJ Detach();
    // Deletes the handle now; FALSE when none is held or the deletion fails.
    BOOL DeleteObject();
    int GetObject(int nCount, LPVOID lpObject) const;
};

class CFont : public CGdiObject
{
public:
    CFont() = default;
    static CFont* FromHandle(HFONT hFont);
    BOOL CreateFontIndirect(const LOGFONT* lpLogFont);
    // Fills *pLogFont from the font; the result of GetObject.
    int GetLogFont(LOGFONT* pLogFont) const;
    operator HFONT() const { return static_cast<HFONT>(m_hObject); }
};

class CBrush : public CGdiObject
{
public:
    CBrush() = default;
    // A solid brush; holds no handle when the creation fails.
    explicit CBrush(COLORREF crColor);
    BOOL CreateSolidBrush(COLORREF crColor);
    operator HBRUSH() const { return static_cast<HBRUSH>(m_hObject); }
};

class CPen : public CGdiObject
{
public:
    CPen() = default;
    CPen(int nPenStyle, int nWidth, COLORREF crColor);
    static CPen* FromHandle(HPEN hPen);
    BOOL CreatePen(int nPenStyle, int nWidth, COLORREF crColor);
    operator HPEN() const { return static_cast<HPEN>(m_hObject); }
};

class CBitmap : public CGdiObject
{
public:
    CBitmap() = default;
    // From the program's resources.
    BOOL LoadBitmap(UINT nIDResource);
    BOOL LoadBitmap(LPCTSTR lpszResourceName);
    operator HBITMAP() const { return static_cast<HBITMAP>(m_hObject); }
};

class CDC : public CObject
{
    DECLARE_DYNAMIC(CDC)

public:
    CDC();
    // Deletes a DC still attached; window DCs are released by their owners
    // (CPaintDC, CClientDC, CWnd::ReleaseDC), which detach them first.
    virtual ~CDC();

    HDC m_hDC;

    HDC GetSafeHdc() const { return m_hDC; }
    operator HDC() const { return m_hDC; }
    static CDC* FromHandle(HDC hDC);
    BOOL Attach(HDC hDC);
    HDC Detach();

    // Each returns the wrapper of the object it replaced (null on failure).
    CFont* SelectObject(CFont* pFont);
    CPen* SelectObject(CPen* pPen);
    CFont* GetCurrentFont() const;

    int SaveDC();
    BOOL RestoreDC(int nSavedDC);

    COLORREF SetTextColor(COLORREF crColor);
    COLORREF SetBkColor(COLORREF crColor);

    void FillRect(LPCRECT lpRect, CBrush* pBrush);
    void FrameRect(LPCRECT lpRect, CBrush* pBrush);
    // Fills with an opaque ExtTextOut, so the background colour becomes clr.
    void FillSolidRect(LPCRECT lpRect, COLORREF clr);
    CPoint MoveTo(int x, int y);
    BOOL LineTo(int x, int y);

    int DrawText(const CString& str, LPRECT lpRect, UINT nFormat);
};

// BeginPaint on construction, EndPaint on destruction.
class CPaintDC : public CDC
{
public:
    explicit CPaintDC(CWnd* pWnd);
    virtual ~CPaintDC();

    PAINTSTRUCT m_ps;

protected:
    HWND m_hWnd;
};

// GetDC on construction, ReleaseDC on destruction.
class CClientDC : public CDC
{
public:
    explicit CClientDC(CWnd* pWnd);
    virtual ~CClientDC();

protected:
    HWND m_hWnd;
};
