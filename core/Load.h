// The start-up load: fills the Notebook from "notepages.dat" and "notedata.dat" in the program folder.
#pragma once

#include "FileError.h"

#include <string>
#include <vector>

namespace qp {

class CodePage;
class FileSystem;
class Notebook;
struct LoadedFiles;

// Resets the notebook (page 1 current, default labels, empty pages), reads the label file and
// completes it to 20 quoted records, then reads the page texts. Returns the failures to report, in
// order; a failure with the label file does not keep the pages from loading, and a failure in the
// data file keeps the pages read before it. Never throws a FileFailure. Ends with nb.markSaved(),
// so that what was loaded counts as unchanged, and sets nb.dataFileUnread unless "notedata.dat"
// was read whole, every byte of it mapped to a character, and it would be written back as the same
// bytes.
// `seen`, when given, receives the two files' bytes as read (the label file's as the load leaves it),
// for telling later changes on disk from the program's own.
std::vector<FileError> loadNotebook(Notebook& nb, FileSystem& fs, const CodePage& cp, const std::string& programFolder,
                                    LoadedFiles* seen = nullptr);

} // namespace qp
