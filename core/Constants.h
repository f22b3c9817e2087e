// Fixed sizes and colours shared by the whole program (the file names are in FolderLayout.h).
#pragma once

namespace qp {

inline constexpr int kPageCount = 20;
inline constexpr int kPageTextLimit = 64000; // enforced by the text area only
inline constexpr int kLabelLimit = 12;       // enforced by the label boxes only
inline constexpr int kBackupKeep = 50;
inline constexpr int kSnippetLength = 100;

inline constexpr unsigned kPageFaceNormal = 0xF0F0F0;   // PAGE_FACE_NORMAL
inline constexpr unsigned kPageFaceSelected = 0xA0A0A0; // PAGE_FACE_SELECTED

} // namespace qp
