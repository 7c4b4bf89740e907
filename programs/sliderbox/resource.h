// Control identifiers of the "TestDialog" template and of the controls its
// dialog procedure adds.
#pragma once

#define IDC_TRACK_EDIT  345
#define IDC_TRACK_SPIN  701
