// Dc.cpp: CDC and the paint and client DCs; each method one graphics call.
#include "platform/framework/HandleMap.h"

// Wraps a device context handle and passes drawing calls on to it. Ownership differs by class: a
// plain CDC deletes its handle, while the paint and client DCs borrow theirs from a window and
// give it back in their own destructors. Those run before the base destructor and leave m_hDC
// null, so the base has nothing to delete.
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
    // Repeats the assertion as a test, so that a held handle is not overwritten even where ASSERT
    // is compiled out.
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

CFont* CDC::SelectObject(CFont* pFont)
{
    ASSERT(m_hDC != nullptr);
    // The result wraps the font selected before; select it back before deleting pFont. A null
    // pFont passes a null handle, which selects nothing.
    return CFont::FromHandle(static_cast<HFONT>(::SelectObject(m_hDC, pFont != nullptr ? pFont->m_hObject : nullptr)));
}

CPen* CDC::SelectObject(CPen* pPen)
{
    ASSERT(m_hDC != nullptr);
    return CPen::FromHandle(static_cast<HPEN>(::SelectObject(m_hDC, pPen != nullptr ? pPen->m_hObject : nullptr)));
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

// Takes a value returned by SaveDC, or a negative one counted back from the latest: -1 restores
// the most recent state.
BOOL CDC::RestoreDC(int nSavedDC)
{
    ASSERT(m_hDC != nullptr);
    return ::RestoreDC(m_hDC, nSavedDC);
}

COLORREF CDC::SetTextColor(COLORREF crColor) { ASSERT(m_hDC != nullptr); return ::SetTextColor(m_hDC, crColor); }
COLORREF CDC::SetBkColor(COLORREF crColor) { ASSERT(m_hDC != nullptr); return ::SetBkColor(m_hDC, crColor); }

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

// An opaque ExtTextOut without text fills the rectangle with the background colour, so no brush is
// needed. The DC keeps clr as its background colour afterwards.
void CDC::FillSolidRect(LPCRECT lpRect, COLORREF clr)
{
    ASSERT(m_hDC != nullptr);
    ::SetBkColor(m_hDC, clr);
    ::ExtTextOut(m_hDC, 0, 0, ETO_OPAQUE, lpRect, nullptr, 0, nullptr);
}

CPoint CDC::MoveTo(int x, int y)
{
    ASSERT(m_hDC != nullptr);
    POINT previous = {0, 0};
    ::MoveToEx(m_hDC, x, y, &previous);
    return CPoint(previous);
}

BOOL CDC::LineTo(int x, int y)
{
    ASSERT(m_hDC != nullptr);
    // The line stops short of (x, y) itself, but the current position moves there, so successive
    // calls join up.
    return ::LineTo(m_hDC, x, y);
}

int CDC::DrawText(const CString& str, LPRECT lpRect, UINT nFormat)
{
    ASSERT(m_hDC != nullptr);
    // With DT_CALCRECT in nFormat nothing is drawn and lpRect receives the measured size.
    return ::DrawText(m_hDC, str, str.GetLength(), lpRect, nFormat);
}

// Construct this only while handling WM_PAINT, as BeginPaint clears the update region. The window
// handle is copied so the destructor need not touch pWnd.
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

// A null pWnd gives the DC of the whole screen; ReleaseDC later gets the same null handle.
CClientDC::CClientDC(CWnd* pWnd) : m_hWnd(pWnd != nullptr ? pWnd->m_hWnd : nullptr)
{
    Attach(::GetDC(m_hWnd));
}

CClientDC::~CClientDC()
{
    ::ReleaseDC(m_hWnd, Detach());
}
