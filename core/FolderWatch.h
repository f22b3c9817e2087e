// A watch on the program folder: it tells that something in the folder changed (a file created,
// renamed, written or removed), never what; the caller then looks at the files it cares about.
#pragma once

#include <functional>
#include <string>

namespace qp {

class FolderWatch {
public:
    virtual ~FolderWatch() = default;

    // Starts watching `folder`; `onChange` runs on a thread of the watch's own after each change,
    // so it must only hand the news on (post a message). Stopped by the destructor, which waits
    // for a call in hand to return. False when the folder cannot be watched.
    virtual bool start(const std::string& folder, std::function<void()> onChange) = 0;
};

} // namespace qp
