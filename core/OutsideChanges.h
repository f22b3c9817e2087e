// Another writer of the notebook: a sync program that brings another computer's Save into the
// program folder. What this program last read from or wrote to its two files is kept, so that a
// change on disk is told by its content (sync programs keep the sender's file times) and the
// program's own writes are never taken for another's; a change found is merged page by page.
#pragma once

#include "FileError.h"
#include "Labels.h"
#include "LocalTime.h"
#include "Merge.h"
#include "Notebook.h"

#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>

namespace qp {

class CodePage;
class FileSystem;

// A file as this program last read or wrote it.
struct FileSeen {
    bool known = false;   // false: never read whole (held at start, say): any content is accepted
    bool present = false; // false: there was no file
    std::string bytes;

    // True when `bytes` (or no file, for nothing) is what was seen.
    bool matches(const std::optional<std::string>& current) const {
        return current ? matches(true, *current) : matches(false, {});
    }
    bool matches(bool there, std::string_view current) const {
        return !known || (there ? present && current == bytes : !present);
    }
};

// What the start-up read of the two files.
struct LoadedFiles {
    FileSeen data;
    FileSeen labels;
};

class OutsideChanges {
public:
    // `computer` is this computer's name as it goes into file names (computerFilePart).
    explicit OutsideChanges(std::string computer = {}) : m_computer(std::move(computer)) {}

    const std::string& computer() const { return m_computer; }
    void setComputer(std::string computer) { m_computer = std::move(computer); }

    // After the start-up load: its files are the base of the first merge. `nb` holds the labels
    // as loaded.
    void loaded(const LoadedFiles& files, const Notebook& nb);
    // After a Save put these bytes into "notedata.dat".
    void dataWritten(std::string_view bytes);
    // The notebook file as last read or written.
    const FileSeen& data() const { return m_data; }

    // What one look at the folder found and did.
    struct Outcome {
        MergeResult merge;
        std::string keptName;   // the other computer's notebook, kept when pages conflicted
        std::string unreadName; // an outside notebook that could not be read exactly, kept aside
        std::string copies;     // the notice about conflict copies of a sync program found, if any
        // Pages conflicted but the other computer's notebook could not be kept aside: nothing was
        // merged, and a Save does not write over the file.
        std::optional<FileError> keepFailure;
        // A file could not be read yet (a sync program still writes or holds it), or an outside
        // notebook that could not be read exactly may still be changing: look again in a second.
        bool again = false;
        bool labelsChanged() const { return !merge.takenLabels.empty(); }
        // The notice to show, one text for all that happened; empty when nothing needs telling.
        std::string notice() const;
    };

    // Reads both files and merges what changed since they were last read or written into `nb`
    // (whose pages and labels are ours: the text area stored first), then looks for conflict copies
    // not yet told of. `now` dates the files kept aside. Throws only std::bad_alloc.
    Outcome check(Notebook& nb, FileSystem& fs, const CodePage& cp, const std::string& folder, const LocalTime& now);

    // Writes the labels chosen in the page settings window (ours, edited from the labels last read
    // or written), merging first what another computer changed in "notepages.dat" meanwhile:
    // labels changed only there are taken into `labels`. Throws FileFailure when the write fails.
    MergeResult writeLabels(LabelList& labels, FileSystem& fs, const CodePage& cp, const std::string& folder);

private:
    void checkData(Outcome& outcome, Notebook& nb, FileSystem& fs, const CodePage& cp, const std::string& folder,
                   const LocalTime& now);
    void checkLabels(Outcome& outcome, Notebook& nb, FileSystem& fs, const CodePage& cp, const std::string& folder);
    void checkCopies(Outcome& outcome, const Notebook& nb, FileSystem& fs, const CodePage& cp,
                     const std::string& folder);

    std::string m_computer;
    FileSeen m_data;
    FileSeen m_labels;
    LabelList m_baseLabels;
    // An outside notebook that could not be read exactly, as first seen, and how many looks have
    // found it so: kept aside once it has stopped changing over kSteadyLooks looks (the caller
    // looks again about a second after each look that asks for it).
    static constexpr int kSteadyLooks = 4;
    std::optional<std::string> m_unsteady;
    int m_steadyLooks = 0;
    std::set<std::string> m_copiesTold; // conflict copies already looked at in this session
    // Where "notedata.dat" is read into: its room and m_data's change places whenever a file read
    // is taken as the one seen, so that a notebook of a megabyte and more is read again and again
    // without a new allocation.
    std::string m_readBuffer;
    // The other computer's pages are read into this notebook, whose page strings keep their room
    // from one merge to the next in the same way.
    std::unique_ptr<Notebook> m_theirs;
};

} // namespace qp
