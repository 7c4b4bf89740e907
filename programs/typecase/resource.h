// Identifiers of typecase's own menu command.
#pragma once

#define IDM_CHANGEFONT  302  // "&Change font": the next font of the cycle
