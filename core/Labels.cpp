// Page labels: defaults, the rule for labels typed in the page settings window, and the label file.
#include "Labels.h"

#include "FileError.h"
#include "FileSystem.h"
#include "FolderLayout.h"
#include "LetterTable.h"
#include "Records.h"
#include "TextForm.h"
#include "UnicodeRecords.h"
#include "Utf16.h"

#include <algorithm>
#include <iterator>
#include <new>

namespace qp {

std::string defaultLabel(int page) {
    return "Page " + std::to_string(page);
}

bool isLetterOrDigit(char32_t c) {
    if (c < 0x80) return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
    const auto* end = std::end(kLetterRanges);
    const auto* it = std::upper_bound(std::begin(kLetterRanges), end, c,
                                      [](char32_t v, const CodePointRange& r) { return v < r.first; });
    return it != std::begin(kLetterRanges) && c <= std::prev(it)->last;
}

bool labelPasses(std::string_view label) {
    // The marks of a script (an accent typed apart, a vowel sign) count with its letters. The length
    // is the label box's to limit (12 characters), as it always was.
    for (std::size_t at = 0; at < label.size();) {
        const char32_t c = nextCodePoint(label, at, true);
        if (c != ' ' && (isByteEscape(c) || !isLetterOrDigit(c))) return false;
    }
    return true;
}

int checkLabels(const LabelList& labels) {
    int result = 0;
    // Every label is examined, so the highest failing page is the one reported.
    for (int page = 1; page <= kPageCount; ++page)
        if (!labelPasses(labels[static_cast<std::size_t>(page - 1)])) result = page;
    return result;
}

std::string checkLabelsMessage(int failingPage) {
    // Two blanks follow the colon: the message's own, and the one that stands in front of the page
    // number.
    return "Not saved...  Issue found: Only letters, numbers, and spaces are allowed.  Please check field:  " +
           std::to_string(failingPage);
}

namespace {

std::string unicodeLabelBytes(const LabelList& labels) {
    std::string bytes(kUtf8Mark);
    for (const auto& label : labels)
        writeUnicodeLine(bytes, label);
    return bytes;
}

} // namespace

// Today's form (quoted records in the code page) when its bytes read back as every label, else the
// Unicode form, as the note data file.
std::string labelFileBytes(const LabelList& labels, const CodePage& cp) {
    std::string bytes;
    for (const auto& label : labels) {
        bytes += '"';
        if (!encodeRecordExactly(cp, label, false, bytes)) return unicodeLabelBytes(labels);
        bytes += "\"\r\n";
    }
    return bytes;
}

namespace {

// Labels are taken as they stand (no length or character check); records after the 20th are never
// read, and labels the file lacks keep their values. A record that cannot be read throws, or, when
// `lenient`, leaves an empty label.
void readLabels(std::string_view bytes, const CodePage& cp, LabelList& labels, bool lenient) {
    bool allMapped = true;
    if (hasUtf8Mark(bytes)) {
        UnicodeRecordReader reader(bytes.substr(kUtf8Mark.size()));
        for (auto& label : labels) {
            if (reader.atEnd()) break;
            label = reader.readField(allMapped);
        }
        return;
    }
    RecordReader reader(bytes);
    for (auto& label : labels) {
        if (reader.atEnd()) break;
        try {
            label = decodeCodePage(cp, reader.readField(), allMapped);
        } catch (const FileFailure&) {
            if (!lenient) throw;
            label.clear();
        } catch (const std::bad_alloc&) {
            if (!lenient) throw;
            label.clear();
        }
    }
}

} // namespace

bool readLabelFile(FileSystem& fs, const CodePage& cp, const std::string& programFolder, LabelList& labels) {
    const std::string path = programFolder + kLabelFileName;
    std::string bytes;
    try {
        if (!fs.fileExists(path)) return false;
        bytes = fs.readWhole(path);
    } catch (const FileFailure&) {
        return true;
    } catch (const std::bad_alloc&) {
        return true;
    }
    readLabels(bytes, cp, labels, true);
    return true;
}

void writeLabelFile(FileSystem& fs, const CodePage& cp, const std::string& programFolder, const LabelList& labels) {
    fs.replaceWhole(programFolder + kLabelFileName, labelFileBytes(labels, cp));
}

void readLabelBytes(std::string_view bytes, const CodePage& cp, LabelList& labels) {
    readLabels(bytes, cp, labels, false);
}

bool completeLabelFile(FileSystem& fs, const CodePage& cp, const std::string& programFolder, LabelList& labels,
                       std::string* onDisk) {
    const std::string path = programFolder + kLabelFileName;
    if (!fs.fileExists(path)) return false;
    const std::string bytes = fs.readWhole(path);
    readLabels(bytes, cp, labels, false);
    // A hand-written label such as "My "big" notes" is read in pieces; written back with their
    // quotes the pieces would split again at the next start, and the labels drift further each time.
    for (auto& label : labels)
        label.erase(std::remove(label.begin(), label.end(), '"'), label.end());
    // Every start would otherwise write and flush the same bytes again. A file exact in the form
    // it is in stays so, whichever form this computer would choose.
    std::string complete = labelFileBytes(labels, cp);
    const bool exact = complete == bytes || (hasUtf8Mark(bytes) && unicodeLabelBytes(labels) == bytes);
    // A kept byte has no place in the Unicode form: rather than a label changed unseen, the file
    // stays as it is.
    const bool keptBytes = hasUtf8Mark(complete) && std::any_of(labels.begin(), labels.end(), holdsSurrogate);
    if (exact || keptBytes) {
        if (onDisk) *onDisk = bytes;
        return true;
    }
    fs.replaceWhole(path, complete);
    if (onDisk) *onDisk = std::move(complete);
    return true;
}

} // namespace qp
