// Finding, reading and folding the saved versions of one page.
#include "PageHistory.h"

#include "Constants.h"
#include "DataFile.h"
#include "FileError.h"
#include "FileSystem.h"
#include "FolderLayout.h"
#include "Utf16.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <optional>
#include <system_error>
#include <thread>

namespace qp {

namespace {

struct VersionFile {
    std::int64_t time;
    VersionKind kind;
    std::string name;
};

// The files whose names date a version of the pages. A name of another form under the same
// prefix ("Prev_data notes.txt") is no version and is not looked at.
std::vector<VersionFile> versionFiles(FileSystem& fs, const std::string& folder) {
    std::vector<VersionFile> files;
    for (std::string& name : fs.listFiles(folder, kBackupListPrefix))
        if (const auto time = backupTime(name)) files.push_back({*time, VersionKind::Backup, std::move(name)});
    for (const auto& [prefix, kind] :
         {std::pair{kUnreadPrefix, VersionKind::Unread}, std::pair{kUnsavedPrefix, VersionKind::Unsaved},
          std::pair{kOtherComputerPrefix, VersionKind::OtherComputer}}) {
        for (std::string& name : fs.listFiles(folder, prefix))
            if (const auto time = keptAsideTime(name, prefix)) files.push_back({*time, kind, std::move(name)});
    }
    for (std::string& name : fs.listFiles(folder, "notedata")) {
        const auto copy = syncCopyOf(name);
        if (!copy || copy->of != SyncCopyOf::Notebook) continue;
        std::int64_t time = copy->time.value_or(0);
        if (!copy->time) {
            try {
                const LocalTime t = fs.lastWrite(folder + name).local;
                time = t.year;
                for (const int part : {t.month, t.day, t.hour, t.minute, t.second})
                    time = time * 100 + part;
            } catch (const FileFailure&) {
                // Gone since the listing: read as a file that cannot be, and counted as left out.
            }
        }
        files.push_back({time, VersionKind::SyncCopy, std::move(name)});
    }
    // Newest first; within one second the name decides, so that the listing's order does not.
    std::sort(files.begin(), files.end(), [](const VersionFile& a, const VersionFile& b) {
        return a.time != b.time ? a.time > b.time : a.name > b.name;
    });
    // The pages as last saved come before every copy made before or beside them.
    if (fs.fileExists(folder + kDataFileName)) files.insert(files.begin(), {0, VersionKind::Saved, kDataFileName});
    return files;
}

// The page's text in the file, or nothing when the file cannot be read or is not a notebook. The
// file's bytes go as soon as the page is out of them. Never throws: it runs on the readers' threads.
std::optional<std::string> pageOf(FileSystem& fs, const CodePage& cp, const std::string& folder,
                                  const std::string& name, int page) noexcept {
    try {
        NotePage found = readNotePage(fs.readWhole(folder + name), cp, page);
        if (!found.writesBack) return std::nullopt;
        return std::move(found.text);
    } catch (...) {
        return std::nullopt;
    }
}

// The page's text in each file (nothing where PageOf gives none), `readers` files at a time.
std::vector<std::optional<std::string>> pagesOf(FileSystem& fs, const CodePage& cp, const std::string& folder,
                                                const std::vector<VersionFile>& files, int page, unsigned readers) {
    std::vector<std::optional<std::string>> texts(files.size());
    std::atomic<std::size_t> next{0};
    const auto read = [&]() noexcept {
        for (std::size_t i = next++; i < files.size(); i = next++)
            texts[i] = pageOf(fs, cp, folder, files[i].name, page);
    };
    {
        std::vector<std::jthread> others;
        for (unsigned k = 1; k < readers && k < files.size(); ++k) {
            try {
                others.emplace_back(read);
            } catch (const std::system_error&) {
                break; // no thread to spare: the threads made, and this one, read the rest
            }
        }
        read();
    }
    return texts;
}

const char* kindText(VersionKind kind) {
    switch (kind) {
    case VersionKind::Saved: return "the page as saved";
    case VersionKind::Backup: return "backup";
    case VersionKind::Unread: return "kept unread copy";
    case VersionKind::Unsaved: return "unsaved notes";
    case VersionKind::OtherComputer: return "another computer";
    case VersionKind::SyncCopy: return "copy from a sync program";
    }
    return "";
}

// "1,204 characters", counted as the text area counts them.
std::string lengthText(std::size_t length) {
    std::string digits = std::to_string(length);
    for (std::size_t at = digits.size(); at > 3; at -= 3)
        digits.insert(at - 3, ",");
    return digits + (length == 1 ? " character" : " characters");
}

constexpr const char* kGap = "   ";

} // namespace

PageHistory readPageHistory(FileSystem& fs, const CodePage& cp, const std::string& folder, int page,
                            std::string_view now, unsigned readers) {
    PageHistory history;
    const std::vector<VersionFile> files = versionFiles(fs, folder);
    std::vector<std::optional<std::string>> texts = pagesOf(fs, cp, folder, files, page, readers);
    for (std::size_t i = 0; i < files.size(); ++i) {
        const VersionFile& file = files[i];
        std::optional<std::string>& text = texts[i];
        if (!text) {
            ++history.leftOut;
            continue;
        }
        const std::string_view newer = history.versions.empty() ? now : history.versions.back().text;
        // Another computer's version is a row of its own kind even where a backup beside it holds
        // the same text (the save after the merge backed it up), unless it is the page as it is.
        const bool ownKind = file.kind == VersionKind::OtherComputer || file.kind == VersionKind::SyncCopy;
        if (*text == newer && (!ownKind || *text == now || history.versions.back().kind == file.kind)) continue;
        history.versions.push_back({file.time, file.kind, std::move(*text)});
    }
    return history;
}

std::string historyRowText(const PageVersion& version) {
    if (version.kind == VersionKind::Saved)
        return "last save" + std::string(kGap) + kindText(version.kind) + kGap + lengthText(utf16Length(version.text));
    // The time is YYYYMMDDHHMMSS; the rows show it month first, as the file names do.
    const std::int64_t t = version.time;
    char date[32];
    std::snprintf(date, sizeof date, "%02d-%02d-%04d %02d:%02d:%02d", static_cast<int>(t / 100000000 % 100),
                  static_cast<int>(t / 1000000 % 100), static_cast<int>(t / 10000000000),
                  static_cast<int>(t / 10000 % 100), static_cast<int>(t / 100 % 100), static_cast<int>(t % 100));
    return date + std::string(kGap) + kindText(version.kind) + kGap + lengthText(utf16Length(version.text));
}

std::string currentRowText(std::string_view now) {
    return "now" + std::string(kGap) + "the page as it is" + kGap + lengthText(utf16Length(now));
}

std::string leftOutRowText(int leftOut) {
    if (leftOut == 1) return "1 file left out: it could not be read or is not a notebook";
    return std::to_string(leftOut) + " files left out: they could not be read or are not a notebook";
}

} // namespace qp
