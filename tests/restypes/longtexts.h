// Texts longer than restypes' 256-character buffers, for the test build's
// About box: a control text that is too long to be a key, and a version
// entry that is too long to be shown whole. Shared by restypes_test.rc and
// restypes_test.cpp.
#pragma once

// 230 characters: as much of a key as fits after the query prefix.
#define LONG_KEY_CUT "LongKey-01LongKey-02LongKey-03LongKey-04LongKey-05LongKey-06LongKey-07LongKey-08LongKey-09LongKey-10LongKey-11LongKey-12LongKey-13LongKey-14LongKey-15LongKey-16LongKey-17LongKey-18LongKey-19LongKey-20LongKey-21LongKey-22LongKey-23"
// 240 characters: LONG_KEY_CUT and one more part, written out whole (llvm-rc
// joins no adjacent string literals).
#define LONG_KEY "LongKey-01LongKey-02LongKey-03LongKey-04LongKey-05LongKey-06LongKey-07LongKey-08LongKey-09LongKey-10LongKey-11LongKey-12LongKey-13LongKey-14LongKey-15LongKey-16LongKey-17LongKey-18LongKey-19LongKey-20LongKey-21LongKey-22LongKey-23LongKey-24"
// 300 characters.
#define LONG_VALUE "Value-001 Value-002 Value-003 Value-004 Value-005 Value-006 Value-007 Value-008 Value-009 Value-010 Value-011 Value-012 Value-013 Value-014 Value-015 Value-016 Value-017 Value-018 Value-019 Value-020 Value-021 Value-022 Value-023 Value-024 Value-025 Value-026 Value-027 Value-028 Value-029 Value-030 "
