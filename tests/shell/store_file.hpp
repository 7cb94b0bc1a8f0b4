#pragma once
// Makes and reads progress-store files directly, as a person with a SQL shell would.

#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace zv::shell::testing {

inline void runSql(const std::filesystem::path& file, const std::string& sql) {
    sqlite3* db = nullptr;
    sqlite3_open(file.c_str(), &db);
    sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

// The stored rows' Page values as text ("NULL" for NULL); nullopt when there is no table.
inline std::optional<std::vector<std::string>> storedPages(const std::filesystem::path& file) {
    if (!std::filesystem::exists(file)) return std::nullopt;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return std::nullopt;
    }
    sqlite3_stmt* st = nullptr;
    std::optional<std::vector<std::string>> out;
    if (sqlite3_prepare_v2(db, "SELECT Page, typeof(Page) FROM PageState", -1, &st, nullptr) == SQLITE_OK) {
        out.emplace();
        while (sqlite3_step(st) == SQLITE_ROW) {
            auto* t = sqlite3_column_text(st, 0);
            std::string type = reinterpret_cast<const char*>(sqlite3_column_text(st, 1));
            out->push_back(t ? std::string(reinterpret_cast<const char*>(t)) + ":" + type : "NULL");
        }
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
    return out;
}

inline void writeGarbage(const std::filesystem::path& file) {
    std::ofstream(file, std::ios::binary) << "this is not a database, just some bytes\n";
}

}  // namespace zv::shell::testing
