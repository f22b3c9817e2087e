// The earlier versions of one page that the program folder holds: in "notedata.dat" as last saved,
// the backups, the kept unread copies and the unsaved notes, read by the start-up's rules and never
// written, renamed or deleted.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace qp {

class CodePage;
class FileSystem;

// OtherComputer: another computer's notebook kept after a merge found pages changed on both sides;
// SyncCopy: a copy a sync program left when two computers changed the file before it copied it.
enum class VersionKind { Saved, Backup, Unread, Unsaved, OtherComputer, SyncCopy };

struct PageVersion {
    // YYYYMMDDHHMMSS, from the file's name (a sync program's copy without a time in its name: the
    // file's own last write); 0 for the last save, whose name has none.
    std::int64_t time = 0;
    VersionKind kind = VersionKind::Backup;
    std::string text;
};

struct PageHistory {
    // Newest first. Neighbouring files that hold the same text of the page make one version, shown
    // with the newest file's date and kind; files that hold the text `now` gives, and the ones next
    // to them, make none.
    std::vector<PageVersion> versions;
    // Files named as versions that could not be read, or that are not a notebook the program would
    // write back as the same bytes (hand-edited, another program's file under such a name).
    int leftOut = 0;
};

// The versions of `page` in `folder` (with its trailing backslash), files in today's form read in the
// code page `cp`: the last save first, then the others dated by their names, newest first. `readers` files are read at
// once, each on a thread of its own (reading 50 full notebooks is bound by copying their bytes, which several
// processors share); `fs` must then take ReadWhole calls from several threads at once. Only those files are held in
// memory at a time, and only this page's texts are kept. Throws FileFailure when the folder cannot be listed.
PageHistory readPageHistory(FileSystem& fs, const CodePage& cp, const std::string& folder, int page,
                            std::string_view now, unsigned readers = 1);

// "12-19-2026 14:02:11   backup   1,204 characters"; "last save   the page as saved   1,204 characters".
std::string historyRowText(const PageVersion& version);
// "now   the page as it is   1,204 characters".
std::string currentRowText(std::string_view now);
// "2 files left out: they could not be read or are not a notebook".
std::string leftOutRowText(int leftOut);

} // namespace qp
