// Command identifiers of the standard menu, shared by the frame programs.
#pragma once

#define IDM_EXIT           100
#define IDM_TEST           200
#define IDM_ABOUT_GENERIC  300  // "&About MyApp..." of the "Generic" menu
#define IDM_ABOUT          301  // "&About My Application..."
