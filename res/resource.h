// resource.h: the ids of Brewtick's resources, controls, strings and commands.
//
// Shared by the resource script and the program. The framework's own ids are
// guarded because the framework headers define them too.
#pragma once

// Menus, dialogs, pictures
#define IDR_MAINFRAME 128
#define IDD_ABOUTBOX 100
#define IDD_PRESETS 101
#define IDR_ABOUT_MENUBAR 131
#define IDR_PRESETS_MENUBAR 132
#define IDB_TEA 132
#define IDI_NOTIFY 129

// Controls
#define IDC_LINK 1000
#define IDC_TYPE_COMBO 1001
#define IDC_MINUTES_BAR 1002
#define IDC_PRESET_LIST 1003
#define IDC_MINUTES_COMBO 1004

// Strings
#define IDS_TEA_READY 129
#define IDS_HIDE 130
#define IDS_OPEN 131
#define IDS_NOTIFY_TITLE 132
#define IDS_NO_ITEMS 133
#define IDS_NO_PRESETS 134
#define IDS_DELETE_PRESET 135
#define IDS_TYPE 136
#define IDS_MINUTES 137
#define IDS_START 138
#define IDS_STOP 139
#define IDS_NAME 140
#define IDS_DEFAULT_PRESET 141

// Commands
#define ID_TIMER_STARTSTOP 32780
#define ID_PRESETS 32781
#define ID_NOTIFY_OPEN 32782
#define ID_NOTIFY_HIDE 32783
#define ID_PRESET_NEW 32784
#define ID_PRESET_EDIT 32788
#define ID_PRESET_RENAME 32789
#define ID_PRESET_DELETE 32790

// The framework's ids that the script uses, spelled exactly as the framework
// headers spell them, so either order of inclusion is fine.
#ifndef IDC_STATIC
#define IDC_STATIC (-1)
#endif
#ifndef ID_APP_ABOUT
#define ID_APP_ABOUT 0xE140
#endif
#ifndef ID_APP_EXIT
#define ID_APP_EXIT 0xE141
#endif
#ifndef ID_FILE_NEW
#define ID_FILE_NEW 0xE100
#endif
#ifndef ID_FILE_OPEN
#define ID_FILE_OPEN 0xE101
#endif
#ifndef ID_FILE_SAVE
#define ID_FILE_SAVE 0xE103
#endif
#ifndef ID_EDIT_UNDO
#define ID_EDIT_UNDO 0xE12B
#endif
#ifndef ID_EDIT_CUT
#define ID_EDIT_CUT 0xE123
#endif
#ifndef ID_EDIT_COPY
#define ID_EDIT_COPY 0xE122
#endif
#ifndef ID_EDIT_PASTE
#define ID_EDIT_PASTE 0xE125
#endif
#ifndef ID_NEXT_PANE
#define ID_NEXT_PANE 0xE150
#endif
#ifndef ID_PREV_PANE
#define ID_PREV_PANE 0xE151
#endif
#ifndef IDOK
#define IDOK 1
#endif
#ifndef IDCANCEL
#define IDCANCEL 2
#endif
