// GdiObjects.cpp: the drawing-object classes; each deletes the handle it holds.
#include "platform/framework/HandleMap.h"

// Wraps drawing-object handles, at most one per object. Creation and loading pass their new handle
// through Attach, which refuses null, so a failed creation returns FALSE and leaves the object
// empty. The destructor deletes whatever is still held; Detach hands the handle, and the duty to
// delete it, to the caller.
IMPLEMENT_DYNAMIC(CGdiObject, CObject)

CGdiObject::CGdiObject() : m_hObject(nullptr)
{
}

CGdiObject::~CGdiObject()
{
    DeleteObject();
}

BOOL CGdiObject::Attach(HGDIOBJ hObject)
{
    ASSERT(m_hObject == nullptr);
    if (hObject == nullptr || m_hObject != nullptr) {
        return FALSE;
    }
    m_hObject = hObject;
    return TRUE;
}

HGDIOBJ CGdiObject::Detach()
{
    const HGDIOBJ hObject = m_hObject;
    m_hObject = nullptr;
    return hObject;
}

BOOL CGdiObject::DeleteObject()
{
    if (m_hObject == nullptr) {
        return FALSE;
    }
    // Detach empties the object before the handle is deleted, so a second call, or the destructor,
    // finds null and does nothing. Select the object out of any DC beforehand.
    return ::DeleteObject(Detach());
}

int CGdiObject::GetObject(int nCount, LPVOID lpObject) const
{
    ASSERT(m_hObject != nullptr);
    return ::GetObject(m_hObject, nCount, lpObject);
}

CFont* CFont::FromHandle(HFONT hFont)
{
    return hFont != nullptr ? bt::fw::temporaries().wrap<CFont>(hFont) : nullptr;
}

BOOL CFont::CreateFontIndirect(const LOGFONT* lpLogFont)
{
    return Attach(::CreateFontIndirect(lpLogFont));
}

int CFont::GetLogFont(LOGFONT* pLogFont) const
{
    // Returns the number of bytes stored, or 0 on failure.
    return GetObject(static_cast<int>(sizeof(LOGFONT)), pLogFont);
}

CBrush::CBrush(COLORREF crColor)
{
    // A constructor cannot return the result, so a failed creation shows only as a null m_hObject.
    CreateSolidBrush(crColor);
}

BOOL CBrush::CreateSolidBrush(COLORREF crColor)
{
    // Call DeleteObject before creating again in the same object, because Attach takes a handle
    // only when none is held.
    return Attach(::CreateSolidBrush(crColor));
}

CPen::CPen(int nPenStyle, int nWidth, COLORREF crColor)
{
    CreatePen(nPenStyle, nWidth, crColor);
}

CPen* CPen::FromHandle(HPEN hPen)
{
    return hPen != nullptr ? bt::fw::temporaries().wrap<CPen>(hPen) : nullptr;
}

BOOL CPen::CreatePen(int nPenStyle, int nWidth, COLORREF crColor)
{
    return Attach(::CreatePen(nPenStyle, nWidth, crColor));
}

BOOL CBitmap::LoadBitmap(UINT nIDResource)
{
    return LoadBitmap(MAKEINTRESOURCE(nIDResource));
}

BOOL CBitmap::LoadBitmap(LPCTSTR lpszResourceName)
{
    return Attach(::LoadBitmap(AfxGetInstanceHandle(), lpszResourceName));
}

