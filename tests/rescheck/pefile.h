// A hand reader of the PE headers and import tables of an .exe file, from
// its bytes: it does not load the file, so it reads a PE32 in a 64-bit
// process as well as a PE32+.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

struct PeFile {
    WORD machine = 0;      // IMAGE_FILE_HEADER.Machine
    WORD magic = 0;        // optional header magic: 0x10B PE32, 0x20B PE32+
    WORD subsystem = 0;    // IMAGE_SUBSYSTEM_*
    DWORD resourceSize = 0;  // size of the resource directory's data, 0 if none
    std::vector<std::string> imports;       // DLL names, import directory
    std::vector<std::string> delayImports;  // DLL names, delay-load directory
};

// The whole file; false if it cannot be read.
bool ReadWholeFile(const std::string& path, std::vector<BYTE>& bytes);

// Parses the headers and both import directories. On a malformed file
// returns false and says what is wrong in *error.
bool ParsePe(const std::vector<BYTE>& bytes, PeFile& pe, std::string* error);

// A dialog template (RT_DIALOG, plain or extended) with the class names of
// the dialog and of each control upper-cased: resource compilers differ in
// the case they store them in ("BUTTON", "Button"), which Windows ignores.
// On a malformed template returns false and says what is wrong in *error.
bool UpperDialogClasses(std::vector<BYTE>& dialog, std::string* error);
