// Control identifiers of the three page templates.
#pragma once

// "MYDB1", the Options page
#define IDC_UPDOWN         102
#define IDC_UPDOWN_EDIT    103
#define IDC_OPTION1        104
#define IDC_OPTION2        105
#define IDC_RESET          106

// "MYDB2", the Pitch page: "Medium Pitch" and "Low Pitch" share 108, and
// nothing addresses them by identifier.
#define IDC_PITCH_HEADING  3
#define IDC_HIGH_PITCH     107
#define IDC_LOWER_PITCH    108

// "MYDB3", the Page Size page. Its heading's identifier is the value of
// IDCANCEL; a static without SS_NOTIFY sends no command.
#define IDC_SIZE_HEADING   2
#define IDC_SMALL          109
#define IDC_MEDIUM         110
#define IDC_LARGE          111
