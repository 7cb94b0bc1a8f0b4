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
};

struct StoreError {
    int code = 0;  // the SQLite result code (extended), or SQLITE_MISUSE for a misuse
    std::string message;
};

}  // namespace zv::services
