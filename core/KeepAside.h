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
                      const LocalTime& time, KeepAsideMode mode, std::string_view computer = {});

// The same for bytes held in memory (read from a file that may have changed since): written under
// the first free name of keptAsideName(prefix, time, computer), through a temporary file of the
// computer's own, so that the kept name only ever holds the whole bytes. Returns the name.
std::string keepBytesAside(FileSystem& fs, std::string_view bytes, const std::string& folder, std::string_view prefix,
                           const LocalTime& time, std::string_view computer);

} // namespace qp
