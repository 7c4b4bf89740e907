// String table ids of the server.
#pragma once

#define IDS_NOTNT          100
#define IDS_TITLE          101
#define IDS_CREATEPIPE     102
#define IDS_CREATEPIPECAP  103
#define IDS_READERROR      104
#define IDS_READERRORCAP   105
#define IDS_TELLALLCAP     106
