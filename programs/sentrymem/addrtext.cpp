// The address text of the memory report.
#include "addrtext.h"

#include <stdint.h>
#include <stdio.h>

// The integer value is formatted rather than the pointer: "%p" and "%lp"
// differ between runtimes in width, case and prefix. An unsigned long holds
// 32 bits on both Windows architectures.
const char* FormatAddress(const void* address, char (&text)[kAddressTextSize])
{
    uintptr_t value = reinterpret_cast<uintptr_t>(address);
    unsigned long low = static_cast<unsigned long>(value & 0xFFFFFFFFu);

    // A 32-bit build has no high half: its text never takes the 16 digits,
    // which its buffer has no room for.
    if constexpr (sizeof(void*) > 4) {
        unsigned long high = static_cast<unsigned long>(value >> 32);
        if (high != 0) {
            snprintf(text, sizeof text, "%08lX%08lX", high, low);
            return text;
        }
    }
    snprintf(text, sizeof text, "%08lX", low);
    return text;
}
