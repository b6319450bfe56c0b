// rcdefs.h: the window, control and key constants the resource script needs.
//
// Only for the resource compiler; the program gets these from the API headers.
#pragma once

#define WS_POPUP 0x80000000L
#define WS_CHILD 0x40000000L
#define WS_VISIBLE 0x10000000L
#define WS_CAPTION 0x00C00000L
#define WS_SYSMENU 0x00080000L
#define WS_GROUP 0x00020000L
#define WS_TABSTOP 0x00010000L
#define WS_EX_CAPTIONOKBTN 0x80000000L

#define DS_MODALFRAME 0x80L
#define DS_SETFONT 0x40L

#define SS_RIGHT 0x2L
#define SS_ICON 0x3L
#define SS_NOPREFIX 0x80L
#define SS_NOTIFY 0x100L

#define LVS_REPORT 0x1L
#define LVS_SINGLESEL 0x4L
#define LVS_SHOWSELALWAYS 0x8L
#define LVS_EDITLABELS 0x200L
#define LVS_NOSORTHEADER 0x8000L

// windres writes a class given by name as an upper-cased string, so the
// static controls that need an explicit size use the class atom instead.
#define CLASS_STATIC 0x0082

#define VK_F6 0x75

#define VS_FF_DEBUG 0x1L
#define VOS__WINDOWS32 0x4L
#define VFT_APP 0x1L
#define VFT2_UNKNOWN 0x0L

#define LANG_ENGLISH 0x09
#define SUBLANG_ENGLISH_US 0x01
#define SUBLANG_NEUTRAL 0x00
#define LANG_GERMAN 0x07
#define LANG_SPANISH 0x0a
#define LANG_FRENCH 0x0c
#define LANG_ITALIAN 0x10
#define LANG_DUTCH 0x13
#define LANG_POLISH 0x15
#define LANG_PORTUGUESE 0x16
#define SUBLANG_PORTUGUESE_BRAZILIAN 0x01
#define LANG_RUSSIAN 0x19
#define LANG_SWEDISH 0x1d
