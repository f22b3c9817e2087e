// Telling another writer's changes from the program's own, and merging them.
#include "OutsideChanges.h"

#include "Constants.h"
#include "DataFile.h"
#include "FileSystem.h"
#include "FolderLayout.h"
#include "KeepAside.h"
#include "Notebook.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace qp {

namespace {

// Reads the file into `bytes`; false when there is no file. Throws FileFailure when it cannot be
// read, or was written to while it was read. The sync program may be reading it, or about to
// write or rename over it: the read shares it.
bool readIfThere(FileSystem& fs, const std::string& path, std::string& bytes) {
    if (!fs.fileExists(path)) return false;
    try {
        fs.readShared(path, bytes);
        return true;
    } catch (const FileFailure& failure) {
        // Gone between the look-up and the read, as a rename over it can make it for a moment.
        if (failure.error() == FileError::FileNotFound) return false;
        throw;
    }
}

// The same for a small file: its bytes, or nothing when there is no file.
std::optional<std::string> readIfThere(FileSystem& fs, const std::string& path) {
    std::string bytes;
    if (!readIfThere(fs, path, bytes)) return std::nullopt;
    return bytes;
}

// `seen` becomes the file read into `bytes`, whose room `seen`'s bytes take in exchange.
void takeAsSeen(FileSeen& seen, std::string& bytes) {
    seen.known = true;
    seen.present = true;
    seen.bytes.swap(bytes);
}

FileSeen seenFile(std::optional<std::string> bytes) {
    FileSeen seen;
    seen.known = true;
    seen.present = bytes.has_value();
    if (bytes) seen.bytes = std::move(*bytes);
    return seen;
}

LabelList defaultLabels() {
    LabelList labels;
    for (int page = 1; page <= kPageCount; ++page)
        labels[static_cast<std::size_t>(page - 1)] = defaultLabel(page);
    return labels;
}

std::string quoted(std::string_view name) {
    return "\"" + std::string(name) + "\"";
}

} // namespace

void OutsideChanges::loaded(const LoadedFiles& files, const Notebook& nb) {
    m_data = files.data;
    m_labels = files.labels;
    for (int page = 1; page <= kPageCount; ++page)
        m_baseLabels[static_cast<std::size_t>(page - 1)] = nb.pageLabel(page);
}

void OutsideChanges::dataWritten(std::string_view bytes) {
    m_data.known = true;
    m_data.present = true;
    m_data.bytes.assign(bytes);
    m_unsteady.reset();
}

OutsideChanges::Outcome OutsideChanges::check(Notebook& nb, FileSystem& fs, const CodePage& cp,
                                              const std::string& folder, const LocalTime& now) {
    Outcome outcome;
    checkData(outcome, nb, fs, cp, folder, now);
    checkLabels(outcome, nb, fs, cp, folder);
    checkCopies(outcome, nb, fs, cp, folder);
    return outcome;
}

void OutsideChanges::checkData(Outcome& outcome, Notebook& nb, FileSystem& fs, const CodePage& cp,
                               const std::string& folder, const LocalTime& now) {
    const std::string path = folder + kDataFileName;
    bool there = false;
    try {
        there = readIfThere(fs, path, m_readBuffer);
    } catch (const FileFailure&) {
        outcome.again = true; // held by the sync program while it writes, say
        return;
    }
    const std::string& current = m_readBuffer;
    if (m_data.matches(there, current)) {
        m_unsteady.reset();
        return;
    }
    if (!there) {
        // Gone: the pages stay in memory, and the next Save writes the file again.
        m_data = seenFile(std::nullopt);
        m_unsteady.reset();
        return;
    }
    if (!m_theirs) m_theirs = std::make_unique<Notebook>();
    Notebook& theirs = *m_theirs;
    for (int page = 1; page <= kPageCount; ++page)
        theirs.pageText(page).clear(); // a file of fewer pages leaves none of the last one's
    if (!readNoteDataExactly(current, cp, theirs)) {
        // Cut short or half-written it may still be growing: read again once it stops changing.
        if (!m_unsteady || *m_unsteady != current) {
            m_unsteady = current;
            m_steadyLooks = 0;
        }
        if (++m_steadyLooks < kSteadyLooks) {
            outcome.again = true;
            return;
        }
        try {
            outcome.unreadName = keepBytesAside(fs, current, folder, kUnreadPrefix, now, m_computer);
        } catch (const FileFailure&) {
            // Then the next Save keeps it aside first, as after a start that could not read it.
            nb.dataFileUnread = true;
        }
        takeAsSeen(m_data, m_readBuffer);
        m_unsteady.reset();
        return;
    }
    m_unsteady.reset();
    const PageSteps steps = mergeSteps(nb, theirs);
    if (std::find(steps.begin(), steps.end(), MergeStep::Conflict) != steps.end()) {
        // The other computer's pages are kept before anything is merged: a file that cannot be
        // kept leaves everything as it was, and a Save does not write over it.
        LocalTime stamp = now;
        try {
            stamp = fs.lastWrite(path).local; // the sender's time, which sync programs keep
        } catch (const FileFailure&) {
        }
        try {
            outcome.keptName = keepBytesAside(fs, current, folder, kOtherComputerPrefix, stamp, m_computer);
        } catch (const FileFailure& failure) {
            outcome.keepFailure = failure.error();
            for (int page = 1; page <= kPageCount; ++page)
                if (steps[static_cast<std::size_t>(page - 1)] == MergeStep::Conflict)
                    outcome.merge.conflictPages.push_back(page);
            return;
        }
    }
    mergePages(nb, theirs, steps, outcome.merge);
    takeAsSeen(m_data, m_readBuffer);
}

void OutsideChanges::checkLabels(Outcome& outcome, Notebook& nb, FileSystem& fs, const CodePage& cp,
                                 const std::string& folder) {
    std::optional<std::string> current;
    try {
        current = readIfThere(fs, folder + kLabelFileName);
    } catch (const FileFailure&) {
        outcome.again = true;
        return;
    }
    if (m_labels.matches(current)) return;
    if (current) {
        LabelList theirs = defaultLabels();
        try {
            readLabelBytes(*current, cp, theirs);
            LabelList ours;
            for (int page = 1; page <= kPageCount; ++page)
                ours[static_cast<std::size_t>(page - 1)] = nb.pageLabel(page);
            mergeLabels(ours, m_baseLabels, theirs, outcome.merge);
            for (int page = 1; page <= kPageCount; ++page)
                nb.pageLabel(page) = ours[static_cast<std::size_t>(page - 1)];
        } catch (const FileFailure&) {
            // Labels that cannot be read are left to the next label save; the buttons keep theirs.
        }
    }
    m_labels = seenFile(std::move(current));
}

void OutsideChanges::checkCopies(Outcome& outcome, const Notebook& nb, FileSystem& fs, const CodePage& cp,
                                 const std::string& folder) {
    // One listing for the copies of both files: syncCopyOf tells which each name is.
    std::vector<std::string> names;
    try {
        names = fs.listFiles(folder, "note");
    } catch (const FileFailure&) {
        return;
    }
    std::vector<std::string> clauses;
    bool pagesToo = false;
    for (const std::string& name : names) {
        const auto copy = syncCopyOf(name);
        if (!copy || m_copiesTold.count(name)) continue;
        std::string bytes;
        try {
            fs.readShared(folder + name, bytes);
        } catch (const FileFailure&) {
            outcome.again = true; // still being written: told of once it can be read
            continue;
        }
        m_copiesTold.insert(name);
        std::vector<int> differing;
        if (copy->of == SyncCopyOf::Notebook) {
            const auto pages = std::make_unique<Notebook>();
            // One that is not a notebook the program would write back is no other version of it.
            if (!readNoteDataExactly(bytes, cp, *pages)) continue;
            for (int page = 1; page <= kPageCount; ++page)
                if (pages->pageText(page) != nb.pageText(page)) differing.push_back(page);
        } else {
            LabelList labels = defaultLabels();
            try {
                readLabelBytes(bytes, cp, labels);
            } catch (const FileFailure&) {
                continue;
            }
            for (int page = 1; page <= kPageCount; ++page)
                if (labels[static_cast<std::size_t>(page - 1)] != nb.pageLabel(page)) differing.push_back(page);
        }
        if (differing.empty()) continue;
        const bool labels = copy->of == SyncCopyOf::Labels;
        pagesToo = pagesToo || !labels;
        clauses.push_back(quoted(name) + " holds other " + (labels ? "labels of " : "texts of ") +
                          pageListText(differing, false));
    }
    if (clauses.empty()) return;
    outcome.copies = "A sync program kept other copies of the notebook: ";
    for (std::size_t i = 0; i < clauses.size(); ++i)
        outcome.copies += (i > 0 ? "; " : "") + clauses[i];
    outcome.copies += pagesToo ? ".  Each page's history (Ctrl+H) lists them; the program never changes or deletes "
                                 "these files."
                               : ".  The program never changes or deletes these files.";
}

MergeResult OutsideChanges::writeLabels(LabelList& labels, FileSystem& fs, const CodePage& cp,
                                        const std::string& folder) {
    MergeResult result;
    const std::string path = folder + kLabelFileName;
    std::optional<std::string> current;
    try {
        current = readIfThere(fs, path);
    } catch (const FileFailure&) {
        current = std::nullopt; // the write below meets the same fault and reports it
    }
    if (current && !m_labels.matches(current)) {
        LabelList theirs = defaultLabels();
        try {
            readLabelBytes(*current, cp, theirs);
            mergeLabels(labels, m_baseLabels, theirs, result);
        } catch (const FileFailure&) {
            // Labels that cannot be read are no one's to keep: ours are written.
        }
    }
    std::string bytes = labelFileBytes(labels, cp);
    fs.replaceWhole(path, bytes);
    m_labels = seenFile(std::move(bytes));
    m_baseLabels = labels;
    return result;
}

std::string OutsideChanges::Outcome::notice() const {
    std::vector<std::string> parts;
    if (keepFailure) {
        const bool one = merge.conflictPages.size() == 1;
        parts.push_back(pageListText(merge.conflictPages) + (one ? " was" : " were") +
                        " changed here and on another computer, but the other computer's version could not be kept "
                        "beside the program (" +
                        describe(*keepFailure) +
                        "), so nothing of it was merged yet, and Save does not write over it.");
    } else if (std::string text = mergeNotice(merge, keptName); !text.empty()) {
        parts.push_back(std::move(text));
    }
    if (!unreadName.empty()) {
        parts.push_back(quoted(kDataFileName) +
                        " was changed outside the program, but it cannot be read exactly, so nothing of it was "
                        "merged.  It was kept as it is under " +
                        quoted(unreadName) + "; your pages stay as they are, and the next Save writes them.");
    }
    if (!copies.empty()) parts.push_back(copies);
    std::string text;
    for (const std::string& part : parts)
        text += (text.empty() ? "" : "\r\n\r\n") + part;
    return text;
}

} // namespace qp
