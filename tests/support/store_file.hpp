#pragma once
// Makes and reads progress-store files directly, as a person with a SQL shell would,
// apart from the store under test. SQL that fails fails the calling test.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

struct sqlite3;

namespace zv::testing {

// Runs one or more statements on the file, made when missing.
void runSql(const std::filesystem::path& file, const std::string& sql);

// The rows of a query, each as its columns' texts joined by "|" ("NULL" for NULL).
// Nothing when the file, or a table the query names, is missing; any other failure
// fails the test. The file is opened read-only and left as it is.
std::optional<std::vector<std::string>> queryRows(const std::filesystem::path& file,
                                                  const std::string& query);

// The spread that a progress store holds: the first row's Page, or "no table" or
// "no row".
std::string storedPage(const std::filesystem::path& file);

// Holds the file locked until release() or the end of the object: as another
// program writing it would (an exclusive transaction: no one reads or writes), or
// as one reading it would (a read transaction: others read, and a writer may
// begin, but cannot commit).
class HeldLock {
  public:
    enum Kind { Writing, Reading };
    explicit HeldLock(const std::filesystem::path& file, Kind kind = Writing);
    ~HeldLock() { release(); }
    HeldLock(const HeldLock&) = delete;
    HeldLock& operator=(const HeldLock&) = delete;
    void release();

  private:
    sqlite3* db_ = nullptr;
};

}  // namespace zv::testing
