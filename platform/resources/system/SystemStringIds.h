// SystemStringIds.h: the ids of the device's own texts in its string table
// (system.rc); shared by the resource scripts and SystemStrings.h.
#pragma once

#define IDS_SYSTEM_TITLE_OK 1
#define IDS_SYSTEM_OK 2
#define IDS_SYSTEM_CANCEL 3
#define IDS_SYSTEM_YES 4
#define IDS_SYSTEM_NO 5
#define IDS_SYSTEM_ABORT 6
#define IDS_SYSTEM_RETRY 7
#define IDS_SYSTEM_IGNORE 8
