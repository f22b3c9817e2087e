// Helpers that the save and recovery cases share: the next message box, page texts, and the
// file-system faults that a script mounts for a run of the driver.
#pragma once

#include "Driver.h"

#include <optional>
#include <string>
#include <vector>

namespace e2e {

// Waits for the next message box of the program, whatever its caption, and returns it read in full.
MessageBoxInfo nextBox(App& app, DWORD timeoutMs = kWait);

// A page text of `length` characters in lines that name the page and the line, so that a piece of
// one page is never mistaken for another.
std::string pageOf(int page, char mark, std::size_t length);

// The rows of a list box of the program (the history's list), in the code page.
std::vector<std::string> listRows(HWND list);

// This computer's recovery file, "notedata-NAME.recovery", NAME as the program makes it of the
// computer's name.
std::string recoveryName();

std::string envOr(const char* name, const char* fallback = "");

// The fault (QP_SAVE_FAULT: "full-disk", "read-only") mounted for this run of the driver, if any.
bool faultMounted(const char* fault);

// Writes an empty file (a signal to the script that mounts the faults).
void touch(const std::string& path);
bool fileThere(const std::string& path);

// Fills the disk of `folder` with the file `name` and then frees `room` bytes of it again.
void fillDisk(const ProgramFolder& folder, const char* name, LONGLONG room);
ULONGLONG freeBytes(const ProgramFolder& folder);

// The tally of a loop that kills the program while it replaces a file in one step, alternating
// between two versions A and B of it: each kill must leave the version on disk before it or the
// new one, whole.
struct KillTally {
    const std::string& fileA;
    const std::string& fileB;
    bool onDiskIsB = false;
    int oldKept = 0;
    int newWritten = 0;
    int damaged = 0;

    // Counts what a kill left (nothing: the file is missing); false when it is neither version.
    bool count(const std::optional<std::string>& bytes);
    int kills() const { return oldKept + newWritten + damaged; }
};

} // namespace e2e
