// Fixed sizes and names shared by the whole program.
#pragma once

namespace qp {

inline constexpr int kPageCount = 20;
inline constexpr int kPageTextLimit = 64000; // enforced by the text area only
inline constexpr int kLabelLimit = 12;       // enforced by the label boxes only
inline constexpr int kBackupKeep = 50;
inline constexpr int kSnippetLength = 100;

inline constexpr const char* kDataFileName = "notedata.dat";
inline constexpr const char* kLabelFileName = "notepages.dat";
inline constexpr const char* kBackupPrefix = "Prev_Data_"; // as written; matched as "Prev_data" ignoring case
// The prefix of a "notedata.dat" the program could not read, kept as it was by the first save.
inline constexpr const char* kUnreadPrefix = "Unread_";

inline constexpr unsigned kPageFaceNormal = 0xF0F0F0;   // PAGE_FACE_NORMAL
inline constexpr unsigned kPageFaceSelected = 0xA0A0A0; // PAGE_FACE_SELECTED

} // namespace qp
