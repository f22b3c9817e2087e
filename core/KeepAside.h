// Keeping a file aside under a dated name that is never overwritten: the notes the user chose not
// to restore, a notebook the program could not read.
#pragma once

#include "LocalTime.h"

#include <string>
#include <string_view>

namespace qp {

class FileSystem;

enum class KeepAsideMode { Move, Copy };

// Moves or copies the file `path` into `folder` (with its trailing backslash) under
// keptAsideName(prefix, time). A name that is taken is never overwritten: the stamp of the next
// second is tried instead, and so on, so every kept file keeps the dated form. Returns the name
// chosen, without the folder. Throws FileFailure (FileNotFound when `path` is missing); a failed
// copy leaves no partial file, a failed move leaves `path` where it was.
std::string keepAside(FileSystem& fs, const std::string& path, const std::string& folder, std::string_view prefix,
                      const LocalTime& time, KeepAsideMode mode);

} // namespace qp
