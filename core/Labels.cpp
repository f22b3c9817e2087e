// Page labels: defaults, the rule for labels typed in the page settings window, and the label file.
#include "Labels.h"

#include "FileError.h"
#include "FileSystem.h"
#include "Records.h"

#include <algorithm>
#include <new>

namespace qp {

std::string defaultLabel(int page) {
    return "Page " + std::to_string(page);
}

int checkLabels(const LabelList& labels) {
    int result = 0;
    // Every label is examined, so the highest failing page is the one reported.
    for (int page = 1; page <= PAGE_COUNT; ++page) {
        for (const char c : labels[static_cast<std::size_t>(page - 1)]) {
            const bool passes = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == ' ';
            if (!passes) result = page;
        }
    }
    return result;
}

std::string checkLabelsMessage(int failingPage) {
    // Two blanks follow the colon: the message's own, and the one that stands in front of the page
    // number.
    return "Not saved...  Issue found: Only letters, numbers, and spaces are allowed.  Please check field:  " +
           std::to_string(failingPage);
}

namespace {

std::string LabelFileBytes(const LabelList& labels) {
    std::string bytes;
    for (const auto& label : labels)
        writeQuotedLine(bytes, label);
    return bytes;
}

void ReadLabels(std::string_view bytes, LabelList& labels) {
    RecordReader reader(bytes);
    // Labels are taken as they stand (no length or character check); records after the 20th are
    // never read, and labels the file lacks keep their values.
    for (auto& label : labels) {
        if (reader.atEnd()) break;
        label = reader.readField();
    }
}

} // namespace

bool readLabelFile(FileSystem& fs, const std::string& programFolder, LabelList& labels) {
    const std::string path = programFolder + kLabelFileName;
    std::string bytes;
    try {
        if (!fs.FileExists(path)) return false;
        bytes = fs.ReadWhole(path);
    } catch (const FileFailure&) {
        return true;
    } catch (const std::bad_alloc&) {
        return true;
    }
    RecordReader reader(bytes);
    for (auto& label : labels) {
        if (reader.atEnd()) break;
        try {
            label = reader.readField();
        } catch (const FileFailure&) {
            label.clear();
        } catch (const std::bad_alloc&) {
            label.clear();
        }
    }
    return true;
}

void writeLabelFile(FileSystem& fs, const std::string& programFolder, const LabelList& labels) {
    fs.ReplaceWhole(programFolder + kLabelFileName, LabelFileBytes(labels));
}

bool completeLabelFile(FileSystem& fs, const std::string& programFolder, LabelList& labels) {
    const std::string path = programFolder + kLabelFileName;
    if (!fs.FileExists(path)) return false;
    const std::string bytes = fs.ReadWhole(path);
    ReadLabels(bytes, labels);
    // A hand-written label such as "My "big" notes" is read in pieces; written back with their
    // quotes the pieces would split again at the next start, and the labels drift further each time.
    for (auto& label : labels)
        label.erase(std::remove(label.begin(), label.end(), '"'), label.end());
    // Every start would otherwise write and flush the same bytes again.
    std::string complete = LabelFileBytes(labels);
    if (complete != bytes) fs.ReplaceWhole(path, complete);
    return true;
}

} // namespace qp
