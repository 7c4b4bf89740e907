// Identifiers of restypes' own controls.
#pragma once

#define IDC_TYPELIST      101  // the list box of resource types

// Static texts of the About box: each starts as a version-resource key and
// shows that entry's value. Consecutive, filled from first to last.
#define IDC_COMPANY       400
#define IDC_DESCRIPTION   401
#define IDC_PRODUCTVER    402
#define IDC_COPYRIGHT     403
#define IDC_TRADEMARKS    404
#define IDC_VERSION_FIRST IDC_COMPANY
#define IDC_VERSION_LAST  IDC_TRADEMARKS

#define IDC_RULE          501  // the black line above the trademarks
