// Menu command identifiers of branchview, beside the frame's (frameids.h).
#pragma once

#define IDM_EXPAND_ONE  500
#define IDM_EXPAND_ALL  501
#define IDM_COLLAPSE    502
