#pragma once

#include <sqlite3.h>

#include <memory>
#include <string>
#include <string_view>

// The small helpers every SQLite file of the platform uses: a statement that
// finalizes itself, preparing a fixed text, binding text and reading it back.
// Values only ever reach SQLite through bound parameters.
namespace galewright::platform::sqlite {

// Finalizes a prepared statement.
struct StatementFinalizer {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
// A prepared statement, finalized when it goes.
using Statement = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

// Prepares a fixed statement text; null when SQLite refuses it.
inline Statement Prepare(sqlite3* db, const char* sql) {
    sqlite3_stmt* raw = nullptr;
    sqlite3_prepare_v2(db, sql, -1, &raw, nullptr);
    return Statement(raw);
}

// Binds a text parameter (copied by SQLite); an empty text stays a text.
inline void BindText(sqlite3_stmt* statement, int index, std::string_view text) {
    // An empty view may have no data pointer, which SQLite would store as NULL.
    sqlite3_bind_text(statement, index, text.empty() ? "" : text.data(),
                      static_cast<int>(text.size()), SQLITE_TRANSIENT);
}

// A text column of the current row; empty for NULL.
inline std::string ColumnText(sqlite3_stmt* statement, int column) {
    const unsigned char* text = sqlite3_column_text(statement, column);
    return text == nullptr
               ? std::string()
               : std::string(reinterpret_cast<const char*>(text),
                             static_cast<std::size_t>(sqlite3_column_bytes(statement, column)));
}

}  // namespace galewright::platform::sqlite
