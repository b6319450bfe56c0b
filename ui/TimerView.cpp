// TimerView.cpp: creates and lays out the main screen's controls and fills the preset chooser.
#include "ui/TimerView.h"

#include "app/PresetList.h"
#include "app/ScreenDensity.h"
#include "res/resource.h"

// Builds the countdown screen from child controls and links the preset chooser to the minutes bar.
// Creation makes the fonts first, then the controls with empty rectangles; each WM_SIZE then gives
// all but the picture their real positions. The chooser's entries carry pointers into thePresets,
// and selecting one copies its minutes into the bar. The stop event lives as long as the C++
// object, while the countdown thread is ended earlier, when the window is destroyed.
BEGIN_MESSAGE_MAP(CTimerView, CWnd)
    // void OnPaint()
    ON_WM_PAINT()
    // int OnCreate(LPCREATESTRUCT lpCreateStruct)
    ON_WM_CREATE()
    // void OnSize(UINT nType, int cx, int cy)
    ON_WM_SIZE()
    // void OnDestroy()
    ON_WM_DESTROY()
    // void OnSelEndOkType()
    ON_CBN_SELENDOK(IDC_TYPE_COMBO, OnSelEndOkType)
END_MESSAGE_MAP()

CTimerView::CTimerView()
{
    m_hThread = NULL;
    // Auto-reset and initially unsignalled: one satisfied wait consumes the signal.
    m_hStopEvent = CreateEvent(NULL, FALSE, FALSE, NULL);
}

CTimerView::~CTimerView()
{
    if (m_hStopEvent != NULL) {
        CloseHandle(m_hStopEvent);
    }
}

BOOL CTimerView::PreCreateWindow(CREATESTRUCT& cs)
{
    if (!CWnd::PreCreateWindow(cs)) {
        return FALSE;
    }
    cs.style &= ~WS_BORDER;
    cs.lpszClass = AfxRegisterWndClass(CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW, NULL,
                                       (HBRUSH)(COLOR_WINDOW + 1), NULL);
    return TRUE;
}

void CTimerView::CreateFonts()
{
    LOGFONT lf;
    CFont::FromHandle((HFONT)GetStockObject(SYSTEM_FONT))->GetLogFont(&lf);

    lf.lfHeight = ScaleY(12) + 1;
    m_fontNormal.CreateFontIndirect(&lf);

    // The same LOGFONT is reused, so bold carries over to the countdown and ready fonts below;
    // reordering these blocks changes their weight.
    lf.lfWeight = FW_BOLD;
    m_fontBold.CreateFontIndirect(&lf);

    lf.lfHeight = ScaleY(25) + 1;
    m_fontCountdown.CreateFontIndirect(&lf);

    lf.lfHeight = ScaleY(15) + 1;
    m_fontReady.CreateFontIndirect(&lf);
}

int CTimerView::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CWnd::OnCreate(lpCreateStruct) == -1) {
        return -1;
    }
    CreateFonts();

    const CRect rcEmpty(0, 0, 0, 0);
    const UINT nNoId = (UINT)-1;

    CString strType, strMinutes;
    strType.LoadString(IDS_TYPE);
    strMinutes.LoadString(IDS_MINUTES);

    m_labelType.Create(strType, WS_CHILD | WS_VISIBLE, rcEmpty, this, nNoId);
    m_labelType.SetFont(&m_fontNormal, TRUE);

    m_comboType.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | CBS_HASSTRINGS | CBS_DROPDOWNLIST,
                       rcEmpty, this, IDC_TYPE_COMBO);
    FillPresets();

    m_labelMinutes.Create(strMinutes, WS_CHILD | WS_VISIBLE, rcEmpty, this, nNoId);
    m_labelMinutes.SetFont(&m_fontBold, TRUE);

    m_minutesBar.Create(_T(""), WS_CHILD | WS_VISIBLE, rcEmpty, this, IDC_MINUTES_BAR);
    m_minutesBar.SetFont(&m_fontNormal, TRUE);

    m_labelTime.Create(_T(""), WS_CHILD | WS_VISIBLE | WS_TABSTOP | SS_CENTER, rcEmpty, this, nNoId);
    m_labelTime.SetFont(&m_fontCountdown, TRUE);

    // Placed from the screen's height, not the view's, and never moved afterwards.
    const int nScreenHeight = GetSystemMetrics(SM_CYSCREEN);
    const CRect rcPicture(0, nScreenHeight - ScaleY(52) - ScaleY(190), ScaleX(118), nScreenHeight - ScaleY(52));
    m_picture.Create(_T(""), WS_CHILD | WS_VISIBLE | SS_BITMAP | SS_CENTERIMAGE, rcPicture, this, 0xFFFF);
    m_bitmap.LoadBitmap(IDB_TEA);
    m_picture.SetBitmap((HBITMAP)m_bitmap.GetSafeHandle());
    return 0;
}

void CTimerView::OnSize(UINT nType, int cx, int cy)
{
    CWnd::OnSize(nType, cx, cy);
    const int w = cx;
    m_labelType.SetWindowPos(NULL, ScaleX(12), ScaleY(14), ScaleX(70), ScaleY(14), SWP_NOZORDER);
    // The width leaves a 12-unit right margin: unscaled, w = 240 gives 143, spanning 85 to 228.
    // For a drop-down list the height of 100 includes the opened list.
    m_comboType.SetWindowPos(NULL, ScaleX(85), ScaleY(12), w - ScaleX(97), ScaleY(100), SWP_NOZORDER);
    m_labelMinutes.SetWindowPos(NULL, ScaleX(85), ScaleY(40), w - ScaleX(97), ScaleY(14), SWP_NOZORDER);
    m_minutesBar.SetWindowPos(NULL, ScaleX(85), ScaleY(58), w - ScaleX(100) + 1, ScaleY(20), SWP_NOZORDER);
    m_labelTime.SetWindowPos(NULL, ScaleX(85), ScaleY(90), w - ScaleX(99), ScaleY(30), SWP_NOZORDER);
}

void CTimerView::OnDestroy()
{
    // The countdown thread works on this view's members and windows up to the
    // end of its run, so it must be finished before they go.
    EndCountdownAndWait();
    CWnd::OnDestroy();
}

void CTimerView::FillPresets()
{
    m_comboType.ResetContent();
    for (int i = 0; i < thePresets.m_presets.GetSize(); i++) {
        Preset* pPreset = thePresets.m_presets.GetAt(i);
        const int nIndex = m_comboType.AddString(pPreset->m_strName);
        // Stores the raw pointer, not a copy, so refill the chooser whenever presets are deleted
        // or replaced.
        m_comboType.SetItemDataPtr(nIndex, pPreset);
    }
    if (m_comboType.GetCount() > 0) {
        m_comboType.SetCurSel(0);
        // SetCurSel sends no selection notification, so the handler is called directly to bring
        // the bar in line.
        OnSelEndOkType();
    }
}

void CTimerView::OnSelEndOkType()
{
    const int nIndex = m_comboType.GetCurSel();
    if (nIndex == CB_ERR) {
        return;
    }
    Preset* pPreset = (Preset*)m_comboType.GetItemDataPtr(nIndex);
    m_minutesBar.m_nValue = pPreset->m_nMinutes;
    if (m_minutesBar.m_hWnd != NULL) {
        m_minutesBar.InvalidateRect(NULL, FALSE);
    }
}

void CTimerView::OnPaint()
{
    // Constructing the paint DC validates the update region; without it Windows would keep sending
    // WM_PAINT.
    CPaintDC dc(this);
}
