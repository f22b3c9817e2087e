// Page labels: the defaults, the rule for typed labels, and the label file "notepages.dat".
#pragma once

#include "Constants.h"

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace qp {

class CodePage;
class FileSystem;

using LabelList = std::array<std::string, kPageCount>; // index 0 is page 1

// "Page " and the page number in decimal.
std::string defaultLabel(int page);

// True for a letter or digit of any script (and the marks that go with letters): the characters a
// label may hold besides the blank.
bool isLetterOrDigit(char32_t c);

// True when the label (UTF-8) holds only letters, digits and blanks.
bool labelPasses(std::string_view label);

// 0 when every label passes; otherwise the highest failing page.
int checkLabels(const LabelList& labels);

// The message shown when checkLabels refuses the labels: ends in a blank and the page number.
std::string checkLabelsMessage(int failingPage);

// Reads the label file into `labels` (records it lacks leave entries alone) the way the page
// settings window needs it, reporting nothing: a file that exists but cannot be opened counts as
// holding no records, and a record that cannot be read leaves an empty label (the reader then
// stands at the end of the data). Returns whether the file exists; a look-up that fails counts as
// a file that exists. Never throws.
bool readLabelFile(FileSystem& fs, const CodePage& cp, const std::string& programFolder, LabelList& labels);

// Writes the 20 labels as quoted records (in the code page, or in the Unicode form when a label has
// no form there, as "notedata.dat"), replacing the file safely. Throws FileFailure.
void writeLabelFile(FileSystem& fs, const CodePage& cp, const std::string& programFolder, const LabelList& labels);

// The label file's bytes for these labels, as writeLabelFile writes them.
std::string labelFileBytes(const LabelList& labels, const CodePage& cp);

// Reads label file bytes into `labels` by the start-up's rules (records the bytes lack leave
// entries alone). Throws FileFailure at a record that cannot be read.
void readLabelBytes(std::string_view bytes, const CodePage& cp, LabelList& labels);

// The start-up's pass over the label file: reads it record by record, then leaves it holding the
// 20 labels as quoted records. A label that holds a double quote loses its double quotes first
// (no label may hold one, and a quoted record cannot), so that the next start reads back the
// same 20 labels. A file that already holds exactly those bytes is not written again. False when
// absent. Throws FileFailure at the first record that cannot be read; the labels read before it
// stay, and the file is left as it was.
// `onDisk`, when given, receives the file's bytes as the pass leaves them.
bool completeLabelFile(FileSystem& fs, const CodePage& cp, const std::string& programFolder, LabelList& labels,
                       std::string* onDisk = nullptr);

} // namespace qp
