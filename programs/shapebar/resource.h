// Identifiers of shapebar's own resources, commands and controls.
#pragma once

#define IDB_TOOLBAR  102    // the six 16 x 15 button images (toolbar.bmp)

#define IDM_HIDE     40009  // "&Hide" the toolbar
#define IDM_SHOW     40010  // "&Show" it

#define IDC_TOOLBAR  100    // the toolbar's control identifier
