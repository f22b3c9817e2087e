// An in-memory FileSystem for the core tests, with the faults a real folder can show.
#pragma once

#include "FileError.h"
#include "FileSystem.h"

#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace qp::test {

inline constexpr const char* kFolder = "C:\\Notes\\";

class FakeFileSystem final : public FileSystem {
public:
    struct Entry {
        std::string bytes;
        bool hidden = false;
        WriteTime written{};
    };

    // The local time every write is given; `ticks` counts up by one per write, so that a file
    // written later is always later.
    LocalTime clock{2026, 12, 19, 14, 2, 7, 0};

    FakeFileSystem() { folders.insert(kFolder); }

    // Files by full path; the folder part must be one of `folders`.
    std::map<std::string, Entry> files;
    std::set<std::string> folders;
    // Files some other program holds open: every open fails with "Permission denied".
    std::set<std::string> heldByOther;
    // Faults per operation and full path.
    std::map<std::string, FileError> failRead, failReplace, failCopyTo, failMoveTo, failDelete;
    // Runs just before a deletion, to let a test change the folder between listing and deleting.
    std::function<void(const std::string&)> beforeDelete;
    std::vector<std::string> calls; // "op path", in order

    void put(const std::string& name, std::string bytes, bool hidden = false) {
        files[kFolder + name] = Entry{std::move(bytes), hidden, stamp()};
    }
    bool has(const std::string& name) const { return files.count(kFolder + name) != 0; }
    const std::string& bytes(const std::string& name) const { return files.at(kFolder + name).bytes; }
    std::vector<std::string> names() const {
        std::vector<std::string> names;
        for (const auto& [path, entry] : files)
            names.push_back(path.substr(folderOf(path).size()));
        return names;
    }

    bool fileExists(const std::string& path) override {
        calls.push_back("exists " + path);
        return files.count(path) != 0;
    }

    // Safe to call from several threads at once, as the history's readers do; the other
    // operations are not.
    std::string readWhole(const std::string& path) override { return readAs("read", path); }

    // A file held by another program fails here too: it holds it for exclusive use.
    void readShared(const std::string& path, std::string& bytes) override { bytes = readAs("shared", path); }

    WriteTime lastWrite(const std::string& path) override {
        calls.push_back("time " + path);
        checkFolder(path);
        const auto it = files.find(path);
        if (it == files.end()) throw FileFailure(FileError::FileNotFound);
        return it->second.written;
    }

    void replaceWhole(const std::string& path, std::string_view bytes) override {
        calls.push_back("replace " + path);
        checkFolder(path);
        if (heldByOther.count(path)) throw FileFailure(FileError::PermissionDenied);
        check(failReplace, path);
        auto& entry = files[path];
        entry.bytes = std::string(bytes);
        entry.written = stamp();
    }

    bool copyToNew(const std::string& from, const std::string& to) override {
        calls.push_back("copy " + from + " -> " + to);
        const Entry* source = sourceForNewName(from, to, failCopyTo);
        if (!source) return false;
        files[to] = Entry{source->bytes, false, stamp()};
        return true;
    }

    bool moveToNew(const std::string& from, const std::string& to) override {
        calls.push_back("move " + from + " -> " + to);
        if (!sourceForNewName(from, to, failMoveTo)) return false;
        Entry moved = std::move(files.at(from));
        files.erase(from);
        files[to] = std::move(moved);
        return true;
    }

    std::vector<std::string> listFiles(const std::string& folder, std::string_view namePrefix) override {
        calls.push_back("list " + folder + std::string(namePrefix) + "*");
        if (!folders.count(folder)) throw FileFailure(FileError::PathNotFound);
        std::vector<std::string> names;
        for (const auto& [path, entry] : files) {
            if (folderOf(path) != folder || entry.hidden) continue;
            const std::string name = path.substr(folder.size());
            if (startsWithNoCase(name, namePrefix)) names.push_back(name);
        }
        return names;
    }

    void deleteFile(const std::string& path) override {
        calls.push_back("delete " + path);
        if (beforeDelete) beforeDelete(path);
        check(failDelete, path);
        if (!files.erase(path)) throw FileFailure(FileError::FileNotFound);
    }

    std::size_t count(const std::string& op) const {
        std::size_t n = 0;
        for (const auto& call : calls)
            n += call.rfind(op + " ", 0) == 0;
        return n;
    }

private:
    std::string readAs(const char* op, const std::string& path) {
        const std::lock_guard<std::mutex> lock(m_readLock);
        calls.push_back(op + (" " + path));
        check(failRead, path);
        checkFolder(path);
        const auto it = files.find(path);
        if (it == files.end()) throw FileFailure(FileError::FileNotFound);
        if (heldByOther.count(path)) throw FileFailure(FileError::PermissionDenied);
        return it->second.bytes;
    }

    std::mutex m_readLock;
    std::int64_t m_ticks = 0;
    WriteTime stamp() { return WriteTime{++m_ticks, clock}; }
    static std::string folderOf(const std::string& path) { return path.substr(0, path.rfind('\\') + 1); }
    static bool startsWithNoCase(std::string_view name, std::string_view prefix) {
        if (name.size() < prefix.size()) return false;
        for (std::size_t i = 0; i < prefix.size(); ++i) {
            auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; };
            if (lower(name[i]) != lower(prefix[i])) return false;
        }
        return true;
    }
    // The checks of a copy or a move to a new name: the source's entry, or nothing when `to` is taken.
    const Entry* sourceForNewName(const std::string& from, const std::string& to,
                                  const std::map<std::string, FileError>& faults) {
        checkFolder(from);
        checkFolder(to);
        const auto source = files.find(from);
        if (source == files.end()) throw FileFailure(FileError::FileNotFound);
        if (heldByOther.count(from)) throw FileFailure(FileError::PermissionDenied);
        if (files.count(to)) return nullptr;
        check(faults, to);
        return &source->second;
    }
    void checkFolder(const std::string& path) const {
        if (!folders.count(folderOf(path))) throw FileFailure(FileError::PathNotFound);
    }
    static void check(const std::map<std::string, FileError>& faults, const std::string& path) {
        if (const auto it = faults.find(path); it != faults.end()) throw FileFailure(it->second);
    }
};

} // namespace qp::test
