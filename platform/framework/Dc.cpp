// Dc.cpp: CDC and the paint and client DCs; each method one graphics call.
#include "platform/framework/HandleMap.h"

IMPLEMENT_DYNAMIC(CDC, CObject)

CDC::CDC() : m_hDC(nullptr)
{
}

CDC::~CDC()
{
    if (m_hDC != nullptr) {
        ::DeleteDC(Detach());
    }
}

CDC* CDC::FromHandle(HDC hDC)
{
    return hDC != nullptr ? bt::fw::temporaries().wrap<CDC>(hDC) : nullptr;
}

BOOL CDC::Attach(HDC hDC)
{
    ASSERT(m_hDC == nullptr);
    if (hDC == nullptr || m_hDC != nullptr) {
        return FALSE;
    }
    m_hDC = hDC;
    return TRUE;
}

HDC CDC::Detach()
{
    const HDC hDC = m_hDC;
    m_hDC = nullptr;
    return hDC;
}

BOOL CDC::CreateCompatibleDC(CDC* pDC)
{
    return Attach(::CreateCompatibleDC(pDC != nullptr ? pDC->m_hDC : nullptr));
}

BOOL CDC::DeleteDC()
{
    return m_hDC != nullptr && ::DeleteDC(Detach());
}

CGdiObject* CDC::SelectObject(CGdiObject* pObject)
{
    ASSERT(m_hDC != nullptr);
    return CGdiObject::FromHandle(::SelectObject(m_hDC, pObject != nullptr ? pObject->m_hObject : nullptr));
}

CFont* CDC::SelectObject(CFont* pFont)
{
    ASSERT(m_hDC != nullptr);
    return CFont::FromHandle(static_cast<HFONT>(::SelectObject(m_hDC, pFont != nullptr ? pFont->m_hObject : nullptr)));
}

CBrush* CDC::SelectObject(CBrush* pBrush)
{
    ASSERT(m_hDC != nullptr);
    return CBrush::FromHandle(static_cast<HBRUSH>(::SelectObject(m_hDC, pBrush != nullptr ? pBrush->m_hObject : nullptr)));
}

CPen* CDC::SelectObject(CPen* pPen)
{
    ASSERT(m_hDC != nullptr);
    return CPen::FromHandle(static_cast<HPEN>(::SelectObject(m_hDC, pPen != nullptr ? pPen->m_hObject : nullptr)));
}

CBitmap* CDC::SelectObject(CBitmap* pBitmap)
{
    ASSERT(m_hDC != nullptr);
    return CBitmap::FromHandle(
        static_cast<HBITMAP>(::SelectObject(m_hDC, pBitmap != nullptr ? pBitmap->m_hObject : nullptr)));
}

CGdiObject* CDC::SelectStockObject(int nIndex)
{
    ASSERT(m_hDC != nullptr);
    return CGdiObject::FromHandle(::SelectObject(m_hDC, ::GetStockObject(nIndex)));
}

CFont* CDC::GetCurrentFont() const
{
    ASSERT(m_hDC != nullptr);
    return CFont::FromHandle(static_cast<HFONT>(::GetCurrentObject(m_hDC, OBJ_FONT)));
}

int CDC::SaveDC()
{
    ASSERT(m_hDC != nullptr);
    return ::SaveDC(m_hDC);
}

BOOL CDC::RestoreDC(int nSavedDC)
{
    ASSERT(m_hDC != nullptr);
    return ::RestoreDC(m_hDC, nSavedDC);
}

int CDC::GetDeviceCaps(int nIndex) const
{
    ASSERT(m_hDC != nullptr);
    return ::GetDeviceCaps(m_hDC, nIndex);
}

COLORREF CDC::SetTextColor(COLORREF crColor) { ASSERT(m_hDC != nullptr); return ::SetTextColor(m_hDC, crColor); }
COLORREF CDC::GetTextColor() const { ASSERT(m_hDC != nullptr); return ::GetTextColor(m_hDC); }
COLORREF CDC::SetBkColor(COLORREF crColor) { ASSERT(m_hDC != nullptr); return ::SetBkColor(m_hDC, crColor); }
COLORREF CDC::GetBkColor() const { ASSERT(m_hDC != nullptr); return ::GetBkColor(m_hDC); }
int CDC::SetBkMode(int nBkMode) { ASSERT(m_hDC != nullptr); return ::SetBkMode(m_hDC, nBkMode); }
int CDC::GetBkMode() const { ASSERT(m_hDC != nullptr); return ::GetBkMode(m_hDC); }

void CDC::FillRect(LPCRECT lpRect, CBrush* pBrush)
{
    ASSERT(m_hDC != nullptr);
    ::FillRect(m_hDC, lpRect, static_cast<HBRUSH>(pBrush->m_hObject));
}

void CDC::FrameRect(LPCRECT lpRect, CBrush* pBrush)
{
    ASSERT(m_hDC != nullptr);
    ::FrameRect(m_hDC, lpRect, static_cast<HBRUSH>(pBrush->m_hObject));
}

void CDC::FillSolidRect(LPCRECT lpRect, COLORREF clr)
{
    ASSERT(m_hDC != nullptr);
    ::SetBkColor(m_hDC, clr);
    ::ExtTextOut(m_hDC, 0, 0, ETO_OPAQUE, lpRect, nullptr, 0, nullptr);
}

void CDC::FillSolidRect(int x, int y, int cx, int cy, COLORREF clr)
{
    const RECT rect = {x, y, x + cx, y + cy};
    FillSolidRect(&rect, clr);
}

CPoint CDC::MoveTo(int x, int y)
{
    ASSERT(m_hDC != nullptr);
    POINT previous = {0, 0};
    ::MoveToEx(m_hDC, x, y, &previous);
    return CPoint(previous);
}

CPoint CDC::MoveTo(POINT point)
{
    return MoveTo(point.x, point.y);
}

BOOL CDC::LineTo(int x, int y)
{
    ASSERT(m_hDC != nullptr);
    return ::LineTo(m_hDC, x, y);
}

BOOL CDC::LineTo(POINT point)
{
    return LineTo(point.x, point.y);
}

BOOL CDC::Rectangle(LPCRECT lpRect)
{
    ASSERT(m_hDC != nullptr);
    return ::Rectangle(m_hDC, lpRect->left, lpRect->top, lpRect->right, lpRect->bottom);
}

int CDC::DrawText(const CString& str, LPRECT lpRect, UINT nFormat)
{
    ASSERT(m_hDC != nullptr);
    return ::DrawText(m_hDC, str, str.GetLength(), lpRect, nFormat);
}

int CDC::DrawText(LPCTSTR lpszString, int nCount, LPRECT lpRect, UINT nFormat)
{
    ASSERT(m_hDC != nullptr);
    return ::DrawText(m_hDC, lpszString, nCount, lpRect, nFormat);
}

BOOL CDC::TextOut(int x, int y, const CString& str)
{
    ASSERT(m_hDC != nullptr);
    return ::TextOut(m_hDC, x, y, str, str.GetLength());
}

CSize CDC::GetTextExtent(const CString& str) const
{
    ASSERT(m_hDC != nullptr);
    SIZE size = {0, 0};
    ::GetTextExtentPoint32(m_hDC, str, str.GetLength(), &size);
    return CSize(size);
}

BOOL CDC::GetTextMetrics(LPTEXTMETRIC lpMetrics) const
{
    ASSERT(m_hDC != nullptr);
    return ::GetTextMetrics(m_hDC, lpMetrics);
}

BOOL CDC::BitBlt(int x, int y, int nWidth, int nHeight, CDC* pSrcDC, int xSrc, int ySrc, DWORD dwRop)
{
    ASSERT(m_hDC != nullptr);
    return ::BitBlt(m_hDC, x, y, nWidth, nHeight, pSrcDC != nullptr ? pSrcDC->m_hDC : nullptr, xSrc, ySrc, dwRop);
}

BOOL CDC::DrawIcon(int x, int y, HICON hIcon)
{
    ASSERT(m_hDC != nullptr);
    return ::DrawIcon(m_hDC, x, y, hIcon);
}

CPaintDC::CPaintDC(CWnd* pWnd) : m_ps{}, m_hWnd(pWnd->m_hWnd)
{
    ASSERT(::IsWindow(m_hWnd));
    Attach(::BeginPaint(m_hWnd, &m_ps));
}

CPaintDC::~CPaintDC()
{
    ::EndPaint(m_hWnd, &m_ps);
    Detach();
}

CClientDC::CClientDC(CWnd* pWnd) : m_hWnd(pWnd != nullptr ? pWnd->m_hWnd : nullptr)
{
    Attach(::GetDC(m_hWnd));
}

CClientDC::~CClientDC()
{
    ::ReleaseDC(m_hWnd, Detach());
}
