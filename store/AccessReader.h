#pragma once
// The libmdb side of the Access import. libmdb trusts the file it reads and can crash, hang
// or run out of memory on a damaged one: use this only inside a disposable, confined process
// (RunInChild), never in the program's own. The fuzz target runs it in-process on purpose.
#include <functional>
#include <memory>
#include <string>
#include <string_view>

class AccessFile {
public:
    // Opens the Access file at `path` (absolute) with libmdb; throws std::runtime_error when
    // it cannot.
    explicit AccessFile(const std::string& path);
    ~AccessFile();
    AccessFile(const AccessFile&) = delete;
    AccessFile& operator=(const AccessFile&) = delete;

    // The descriptor libmdb reads the file through: the one a confined reader keeps.
    int Descriptor() const;

    // Sends every user table as messages of ImportStream.h: its definition, its rows, its
    // indexes. Texts and memos go as UTF-8 text, integers and booleans (1 or 0) as integers,
    // SINGLE and DOUBLE as reals, CURRENCY and DECIMAL as exact decimal text, DATETIME as
    // 'YYYY-MM-DD[ HH:MM:SS]' text, binary and OLE data as blobs. Throws std::runtime_error
    // when the file cannot be read.
    void SendTables(const std::function<void(std::string_view message)>& send);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};
