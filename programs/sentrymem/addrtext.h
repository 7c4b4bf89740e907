// The address text of the memory report.
#pragma once

#include <stddef.h>

// Room for the longest address text and its NUL: 16 digits on a 64-bit build.
constexpr size_t kAddressTextSize = 2 * sizeof(void*) + 1;

// Writes the address as upper-case hexadecimal digits with leading zeros and
// no prefix, whatever the runtime: exactly 8 digits when the value fits in
// 32 bits (always, on a 32-bit build), 16 only when it does not. NULL gives
// "00000000". Returns text.
const char* FormatAddress(const void* address, char (&text)[kAddressTextSize]);
