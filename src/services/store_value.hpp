#pragma once
// The values that go into and come out of the progress store: a bound parameter
// or one column of a result row.

#include <cstdint>
#include <map>
#include <string>
#include <variant>
#include <vector>

namespace zv::services {

// Bytes that are not text; kept apart from text so that neither is mistaken for
// the other on the way back.
struct Blob {
    std::vector<std::uint8_t> bytes;
    bool operator==(const Blob&) const = default;
};

// NULL, integer, real, text (UTF-8 as stored) or blob.
using StoreValue = std::variant<std::monostate, std::int64_t, double, std::string, Blob>;

// One result row: column name to value. Where a result names a column twice, the
// first one is kept.
using StoreRow = std::map<std::string, StoreValue>;

struct StoreResult {
    std::vector<StoreRow> rows;
    std::int64_t rowsAffected = 0;  // rows changed by an insert, update or delete
    std::vector<std::string> columns;  // the result's column names, in order, as the store names them
};

// What went wrong, in terms that do not depend on the back end; the book decides on
// these, never on the back end's own codes.
enum class StoreErrorKind {
    NotADatabase,  // the file is not a database
    Corrupt,       // a database, but damaged: a bad page or schema, a truncated file
    MissingTable,  // a statement names a table that the file does not have
    ReadOnly,      // the file can only be read, or was opened only for reading
    Busy,          // another program held the file locked for longer than the wait
    CannotOpen,    // the file is missing (when not creating) or cannot be reached
    NotOpen,       // the store was not open, or had closed, when the work came
    Other,         // anything else: bad SQL, wrong parameters, a failing disk or worker
};

struct StoreError {
    StoreErrorKind kind = StoreErrorKind::Other;
    std::string message;  // one line, for diagnostics
    int detail = 0;       // the back end's own code (SQLite's extended result code), for diagnostics only
};

}  // namespace zv::services
