// ReadyAlarm.cpp: the "tea is ready" bubble (two forms by the system's version) and the
// sound the user chose for the program's notification class.
#include "timer/ReadyAlarm.h"

#include <afxwin.h>
#include <aygshell.h>
#include <mmsystem.h>

#include "app/RegistryKey.h"
#include "app/ScreenDensity.h"
#include "res/resource.h"

// {5D68FAFB-C056-4297-8BCD-EDA0CF511219}
static const CLSID CLSID_TeaTimerNotify = {
    0x5D68FAFB, 0xC056, 0x4297, { 0x8B, 0xCD, 0xED, 0xA0, 0xCF, 0x51, 0x12, 0x19 } };
// Together with the class id this names the bubble; adding and removing must use the same pair.
static const DWORD kNotifyId = 2;
// The GUID in this path is that of CLSID_TeaTimerNotify written as text; change both together, or
// the sound is read from another class's settings.
static const LPCTSTR kNotifySettingsKey =
    _T("ControlPanel\\Notifications\\{5D68FAFB-C056-4297-8BCD-EDA0CF511219}");

static const LPCTSTR kBodyTemplate = _T("<html><body><p>%s</p></body></html>");
// Takes the body, then id and caption for open, then id and caption for hide. The doubled percent
// sign comes out of wsprintf as one, giving width=100%.
static const LPCTSTR kBodyWithChoicesTemplate =
    _T("<html><body><p>%s</p><hr size=1/><table width=100%%><tr><td><a href=\"cmd:%d\">%s</a></td>")
    _T("<td align=right><input type=button name='cmd:%d' value='%s'></td></tr></table></form></p></body></html>");

// The record's sizes on the handheld: with soft keys (version 5 on) and without.
static const DWORD kNotificationSizeWithSoftKeys = 88;
// This shorter size ends before the soft-key entries, so rgskn is not part of the record on older
// systems.
static const DWORD kNotificationSizeWithoutSoftKeys = 56;

// From version 5 on, the two choices are soft keys; before that they are a link and a button
// inside the HTML. Either way the same two command ids come back.
void ShowReadyNotification()
{
    OSVERSIONINFO osvi;
    memset(&osvi, 0, sizeof(osvi));
    osvi.dwOSVersionInfoSize = sizeof(osvi);
    GetVersionEx(&osvi);

    CString strTitle;
    strTitle.LoadString(IDS_NOTIFY_TITLE);
    CString strBody;
    strBody.LoadString(IDS_TEA_READY);
    CString strHide;
    strHide.LoadString(IDS_HIDE);
    CString strOpen;
    strOpen.LoadString(IDS_OPEN);

    TCHAR szHtml[512];
    SHNOTIFICATIONDATA snd;
    memset(&snd, 0, sizeof(snd));

    if (osvi.dwMajorVersion >= 5) {
        wsprintf(szHtml, kBodyTemplate, (LPCTSTR)strBody);
        snd.cbStruct = kNotificationSizeWithSoftKeys;
        snd.rgskn[0].pszTitle = strOpen;
        snd.rgskn[0].skc.wpCmd = ID_NOTIFY_OPEN;
        // This flag hides the bubble when the key is pressed but does not remove the notification;
        // the frame's command handlers do that.
        snd.rgskn[0].skc.grfFlags = NOTIF_SOFTKEY_FLAGS_HIDE;
        snd.rgskn[1].pszTitle = strHide;
        snd.rgskn[1].skc.wpCmd = ID_NOTIFY_HIDE;
        snd.rgskn[1].skc.grfFlags = NOTIF_SOFTKEY_FLAGS_HIDE;
    } else {
        wsprintf(szHtml, kBodyWithChoicesTemplate, (LPCTSTR)strBody, ID_NOTIFY_OPEN, (LPCTSTR)strOpen,
                 ID_NOTIFY_HIDE, (LPCTSTR)strHide);
        snd.cbStruct = kNotificationSizeWithoutSoftKeys;
    }

    snd.grfFlags = SHNF_STRAIGHTTOTRAY | SHNF_FORCEMESSAGE;
    snd.dwID = kNotifyId;
    snd.npPriority = SHNP_INFORM;
    snd.csDuration = (DWORD)-1;
    snd.hicon = (HICON)LoadImage(AfxGetInstanceHandle(), MAKEINTRESOURCE(IDI_NOTIFY), IMAGE_ICON, ScaleX(16),
                                 ScaleY(16), 0);
    CWnd* pMainWnd = AfxGetMainWnd();
    // The window that receives the bubble's commands; the frame's message map handles both ids.
    snd.hwndSink = pMainWnd != NULL ? pMainWnd->m_hWnd : NULL;
    // The record points into this function's local buffer and strings, so they must stay alive
    // until SHNotificationAdd returns.
    snd.pszHTML = szHtml;
    snd.pszTitle = strTitle;
    snd.lParam = 0;
    snd.clsid = CLSID_TeaTimerNotify;

    SHNotificationAdd(&snd);
}

// Also called just before a new bubble is shown, so one left from an earlier run does not stay
// under the same id.
void RemoveReadyNotification()
{
    SHNotificationRemove(&CLSID_TeaTimerNotify, kNotifyId);
}

void PlayReadySound()
{
    // Read afresh at each alarm, so a newly chosen sound is used the next time without a restart.
    CRegistryKey key(HKEY_CURRENT_USER, kNotifySettingsKey);
    CString strWave = key.ReadString(_T("Wave"), _T(""));
    PlaySound(strWave, NULL, SND_FILENAME | SND_NOWAIT | SND_ASYNC);
}
