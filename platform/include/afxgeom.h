// afxgeom.h: CPoint, CSize and CRect, the framework's faces on POINT, SIZE and RECT.
//
// Each derives from its record, so a CRect* is a LPRECT and a CRect passes where
// the API takes a RECT. Rectangles exclude their right and bottom edges.
#pragma once

#include <windef.h>

// Adds no fields and no virtual functions, so it keeps the layout of SIZE; the converting
// constructor lets a plain SIZE pass where a CSize is expected.
class CSize : public tagSIZE
{
public:
    CSize() { cx = 0; cy = 0; }
    CSize(int initCX, int initCY) { cx = initCX; cy = initCY; }
    CSize(SIZE initSize) { cx = initSize.cx; cy = initSize.cy; }

    bool operator==(SIZE size) const { return cx == size.cx && cy == size.cy; }
    bool operator!=(SIZE size) const { return !(*this == size); }
};

class CPoint : public tagPOINT
{
public:
    CPoint() { x = 0; y = 0; }
    CPoint(int initX, int initY) { x = initX; y = initY; }
    CPoint(POINT initPt) { x = initPt.x; y = initPt.y; }

    void Offset(int xOffset, int yOffset) { x += xOffset; y += yOffset; }
    bool operator==(POINT point) const { return x == point.x && y == point.y; }
    bool operator!=(POINT point) const { return !(*this == point); }
    CPoint operator+(SIZE size) const { return CPoint(x + size.cx, y + size.cy); }
    CPoint operator-(SIZE size) const { return CPoint(x - size.cx, y - size.cy); }
    // The operand's type picks the overload: taking away a SIZE moves the point, taking away a
    // POINT gives the distance between the two, so (7,9) - (2,3) is the size (5,6).
    CSize operator-(POINT point) const { return CSize(x - point.x, y - point.y); }
    CPoint& operator+=(SIZE size) { Offset(size.cx, size.cy); return *this; }
    CPoint& operator-=(SIZE size) { Offset(-size.cx, -size.cy); return *this; }
};

class CRect : public tagRECT
{
public:
    CRect() { left = 0; top = 0; right = 0; bottom = 0; }
    CRect(int l, int t, int r, int b) { left = l; top = t; right = r; bottom = b; }
    CRect(const RECT& srcRect) { left = srcRect.left; top = srcRect.top; right = srcRect.right; bottom = srcRect.bottom; }
    // Reads through the pointer at once, so it must not be null.
    CRect(LPCRECT lpSrcRect) : CRect(*lpSrcRect) {}
    CRect(POINT point, SIZE size) : CRect(point.x, point.y, point.x + size.cx, point.y + size.cy) {}

    // Negative when the edges are reversed; NormalizeRect first if the rectangle may have been
    // dragged backwards.
    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    CSize Size() const { return CSize(Width(), Height()); }
    CPoint TopLeft() const { return CPoint(left, top); }
    CPoint BottomRight() const { return CPoint(right, bottom); }
    // Integer division drops the half towards zero: edges 0 and 5 give 2, edges -5 and 0 give -2.
    CPoint CenterPoint() const { return CPoint((left + right) / 2, (top + bottom) / 2); }

    // Reversed edges count as empty too. Empty is wider than null: (5,5,5,9) is empty, but
    // IsRectNull holds only for four zeros.
    BOOL IsRectEmpty() const { return right <= left || bottom <= top; }
    BOOL IsRectNull() const { return left == 0 && top == 0 && right == 0 && bottom == 0; }
    BOOL PtInRect(POINT point) const
    {
        return point.x >= left && point.x < right && point.y >= top && point.y < bottom;
    }

    void SetRect(int l, int t, int r, int b) { left = l; top = t; right = r; bottom = b; }
    void SetRectEmpty() { SetRect(0, 0, 0, 0); }
    void OffsetRect(int dx, int dy) { left += dx; right += dx; top += dy; bottom += dy; }
    void OffsetRect(POINT point) { OffsetRect(point.x, point.y); }
    // Moves both opposite edges, so the width grows by twice dx: (10,10,20,20) inflated by (2,3)
    // becomes (8,7,22,23). Nothing is clamped, so a large negative amount can reverse the edges.
    void InflateRect(int dx, int dy) { left -= dx; right += dx; top -= dy; bottom += dy; }
    void DeflateRect(int dx, int dy) { InflateRect(-dx, -dy); }
    // Swaps reversed edges, since PtInRect finds no point inside a rectangle that has them.
    void NormalizeRect()
    {
        if (left > right) { LONG t = left; left = right; right = t; }
        if (top > bottom) { LONG t = top; top = bottom; bottom = t; }
    }

    // Hands out the object's own address, so a call that fills a RECT writes straight into this
    // rectangle.
    operator LPRECT() { return this; }
    operator LPCRECT() const { return this; }

    bool operator==(const RECT& rect) const
    {
        return left == rect.left && top == rect.top && right == rect.right && bottom == rect.bottom;
    }
    bool operator!=(const RECT& rect) const { return !(*this == rect); }
    CRect& operator=(const RECT& srcRect)
    {
        left = srcRect.left; top = srcRect.top; right = srcRect.right; bottom = srcRect.bottom;
        return *this;
    }
    CRect& operator+=(POINT point) { OffsetRect(point.x, point.y); return *this; }
    CRect& operator-=(POINT point) { OffsetRect(-point.x, -point.y); return *this; }
    CRect operator+(POINT point) const { CRect r(*this); r.OffsetRect(point.x, point.y); return r; }
    CRect operator-(POINT point) const { CRect r(*this); r.OffsetRect(-point.x, -point.y); return r; }
    // Intersection; empty rectangles give an empty result.
    CRect& operator&=(const RECT& rect)
    {
        // The larger left and top and the smaller right and bottom bound the overlap: (0,0,10,10)
        // with (5,5,20,20) leaves (5,5,10,10).
        left = left > rect.left ? left : rect.left;
        top = top > rect.top ? top : rect.top;
        right = right < rect.right ? right : rect.right;
        bottom = bottom < rect.bottom ? bottom : rect.bottom;
        // Disjoint inputs cross over: spans 0 to 10 and 20 to 30 give left 20, right 10. Zeroing
        // the result keeps a width of -10 from reaching the caller.
        if (IsRectEmpty()) {
            SetRectEmpty();
        }
        return *this;
    }
};
