// Menu command identifiers of the drawing programs (40003 is not used).
#pragma once

#define IDM_LINES       40001
#define IDM_RECTANGLES  40002
#define IDM_ELLIPSES    40004
#define IDM_CLEAR       40005
#define IDM_SIZE        40006  // viewport: larger
#define IDM_ORG         40007  // viewport: right and down
#define IDM_RESET       40008  // viewport: start view, clean canvas
