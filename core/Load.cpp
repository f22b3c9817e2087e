// The start-up load of the notebook from its two files.
#include "Load.h"

#include "DataFile.h"
#include "FileSystem.h"
#include "FolderLayout.h"
#include "Labels.h"
#include "Notebook.h"
#include "OutsideChanges.h"

#include <new>

namespace qp {

namespace {

// Runs one step of the load; a failure is recorded and ends that step only.
template <typename Step> bool attempt(std::vector<FileError>& failures, Step step) {
    try {
        step();
        return true;
    } catch (const FileFailure& failure) {
        failures.push_back(failure.error());
    } catch (const std::bad_alloc&) {
        failures.push_back(FileError::OutOfMemory);
    }
    return false;
}

} // namespace

std::vector<FileError> loadNotebook(Notebook& nb, FileSystem& fs, const CodePage& cp, const std::string& programFolder,
                                    LoadedFiles* seen) {
    LoadedFiles files;
    nb.currentPage = 1;
    LabelList labels;
    for (int page = 1; page <= kPageCount; ++page) {
        labels[static_cast<std::size_t>(page - 1)] = defaultLabel(page);
        nb.pageText(page).clear();
    }

    std::vector<FileError> failures;
    const std::string labelPath = programFolder + kLabelFileName;
    const std::string dataPath = programFolder + kDataFileName;
    // Both files are looked up before either is opened.
    bool labelsFound = false;
    bool dataFound = false;
    files.labels.known = attempt(failures, [&] { labelsFound = fs.fileExists(labelPath); });
    files.data.known = attempt(failures, [&] { dataFound = fs.fileExists(dataPath); });

    if (labelsFound) {
        // The label file is left holding 20 quoted records on every start; a file that could not be
        // read whole is left as it is. Labels read before a failure stay.
        files.labels.present = true;
        files.labels.known =
            attempt(failures, [&] { completeLabelFile(fs, cp, programFolder, labels, &files.labels.bytes); });
    }
    for (int page = 1; page <= kPageCount; ++page)
        nb.pageLabel(page) = labels[static_cast<std::size_t>(page - 1)];

    // Unless the start-up reads the file whole and it would be written back byte for byte, the
    // first save keeps it aside: a file held by another program, one written by hand or by
    // another editor would otherwise be replaced by what could be made of it.
    nb.dataFileUnread = true;
    if (dataFound) {
        files.data.present = true;
        files.data.known = false;
        attempt(failures, [&] {
            const std::string& bytes = files.data.bytes = fs.readWhole(dataPath);
            files.data.known = true;
            // A byte that maps to no character is kept and written back, but the file is kept
            // aside too: another program may read it as the user meant it.
            // A record that cannot be read is a failure to report: read here, not through
            // readNoteDataExactly, which takes it for a file read inexactly.
            const bool allMapped = readNoteData(bytes, cp, nb);
            nb.dataFileUnread = !allMapped || !noteDataWritesBack(nb, cp, bytes);
        });
    }
    nb.markSaved();
    if (seen) *seen = std::move(files);
    return failures;
}

} // namespace qp
