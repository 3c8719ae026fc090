/*
 * Opens an SQLite file, checks it, brings its schema up to date and then runs SQL on it. Open
 * refuses a file that is locked, read-only or newer than the known migrations, and moves a corrupt
 * one aside. Run keeps each prepared statement under its SQL text for reuse, while Exec runs plain
 * SQL without parameters or rows. Both leave their result in lastCode_, which Open uses to tell a
 * locked file from a corrupt one.
 */
#include "engine/platform/Database.h"

#include <sqlite3.h>

#include <cerrno>
#include <cstring>
#include <system_error>

#include "engine/platform/KeepAside.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Long enough to ride out another program's short write, short enough that a start-up never hangs
// on a database someone keeps locked.
constexpr int kBusyTimeoutMs = 250;

std::string Quoted(const fs::path& path) { return "\"" + path.string() + "\""; }

// Moves a broken file to "<file>.bad-<time>", as the preference store keeps its damaged files.
bool KeepAside(const fs::path& file, fs::path* keptAs, std::string* error) {
  int code = 0;
  if (MoveAside(file, keptAs, &code)) return true;
  *error = std::strerror(code);
  return false;
}

bool IsBusy(int code) {
  // Extended codes keep the primary code in the low byte: SQLITE_BUSY_SNAPSHOT is 517, and 517 &
  // 0xff is 5, SQLITE_BUSY.
  int primary = code & 0xff;
  return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

bool IsCorrupt(int code) {
  int primary = code & 0xff;
  return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

}  // namespace

Database::Database(sqlite3* handle, std::filesystem::path file) : db_(handle), file_(std::move(file)) {}

Database::~Database() {
  // Statements go first: sqlite3_close_v2 keeps the connection alive until the last one is
  // finalized.
  for (auto& [sql, statement] : statements_) sqlite3_finalize(statement);
  sqlite3_close_v2(db_);
}

std::string Database::Message() const { return sqlite3_errmsg(db_); }

bool Database::Exec(const char* sql, std::string* error) {
  char* message = nullptr;
  lastCode_ = sqlite3_exec(db_, sql, nullptr, nullptr, &message);
  if (lastCode_ == SQLITE_OK) return true;
  if (error) *error = message ? message : sqlite3_errstr(lastCode_);
  // SQLite allocated the message, so SQLite frees it; null is fine here.
  sqlite3_free(message);
  return false;
}

bool Database::Run(const std::string& sql, const std::vector<Value>& params, std::vector<Row>* rows,
                   std::string* error) {
  auto fail = [&](const std::string& what) {
    if (error) *error = what;
    return false;
  };
  sqlite3_stmt* statement = nullptr;
  if (auto found = statements_.find(sql); found != statements_.end()) {
    statement = found->second;
  } else {
    const char* tail = nullptr;
    // Counting the terminating zero in the length spares SQLite a copy of the text. The persistent
    // flag tells it that the statement will be kept for long.
    lastCode_ = sqlite3_prepare_v3(db_, sql.c_str(), static_cast<int>(sql.size() + 1), SQLITE_PREPARE_PERSISTENT,
                                   &statement, &tail);
    if (lastCode_ != SQLITE_OK) return fail(Message());
    // Empty text or a lone comment prepares without an error but yields no statement.
    if (!statement) return fail("no SQL statement in \"" + sql + "\"");
    // One statement per call: a second one after a semicolon would be silently ignored.
    for (const char* rest = tail; rest && *rest; ++rest) {
      // Only blanks and semicolons may follow: "SELECT 1; " passes, "SELECT 1; SELECT 2" does not.
      // A trailing comment is refused as well.
      if (*rest != ' ' && *rest != '\n' && *rest != '\t' && *rest != '\r' && *rest != ';') {
        sqlite3_finalize(statement);
        lastCode_ = SQLITE_MISUSE;
        return fail("more than one SQL statement in \"" + sql + "\"");
      }
    }
    statements_.emplace(sql, statement);
  }

  // Runs on every way out below. Without the reset a cached statement could keep its lock, and a
  // reset alone would leave the old values bound.
  struct Reset {
    sqlite3_stmt* s;
    ~Reset() {
      sqlite3_reset(s);
      sqlite3_clear_bindings(s);
    }
  } reset{statement};

  // SQLite reads an unbound parameter as NULL, so a wrong count would otherwise go unnoticed.
  if (static_cast<int>(params.size()) != sqlite3_bind_parameter_count(statement)) {
    lastCode_ = SQLITE_RANGE;
    return fail("\"" + sql + "\" takes " + std::to_string(sqlite3_bind_parameter_count(statement)) +
                " parameters, given " + std::to_string(params.size()));
  }
  for (std::size_t i = 0; i < params.size(); ++i) {
    // SQLite numbers parameters from 1.
    int index = static_cast<int>(i + 1);
    const Value& value = params[i];
    if (std::holds_alternative<std::nullptr_t>(value)) {
      lastCode_ = sqlite3_bind_null(statement, index);
    } else if (const int64_t* n = std::get_if<int64_t>(&value)) {
      lastCode_ = sqlite3_bind_int64(statement, index, *n);
    } else if (const double* d = std::get_if<double>(&value)) {
      lastCode_ = sqlite3_bind_double(statement, index, *d);
    } else {
      const std::string& text = std::get<std::string>(value);
      // SQLITE_TRANSIENT makes SQLite copy the text, and the explicit length keeps zero bytes
      // inside it.
      lastCode_ = sqlite3_bind_text64(statement, index, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
    }
    if (lastCode_ != SQLITE_OK) return fail(Message());
  }

  if (rows) rows->clear();
  for (;;) {
    // Steps to the end even when the caller wants no rows, so the statement does all its work. If
    // a step fails, rows keeps what was read before it.
    lastCode_ = sqlite3_step(statement);
    if (lastCode_ == SQLITE_DONE) break;
    if (lastCode_ != SQLITE_ROW) return fail(Message());
    if (!rows) continue;
    Row row;
    int columns = sqlite3_column_count(statement);
    row.reserve(columns);
    for (int c = 0; c < columns; ++c) {
      switch (sqlite3_column_type(statement, c)) {
        case SQLITE_INTEGER: row.emplace_back(static_cast<int64_t>(sqlite3_column_int64(statement, c))); break;
        case SQLITE_FLOAT: row.emplace_back(sqlite3_column_double(statement, c)); break;
        case SQLITE_NULL: row.emplace_back(nullptr); break;
        default: {
          const unsigned char* text = sqlite3_column_text(statement, c);
          // Asked for after the text, since converting a value to text can change its byte count.
          int bytes = sqlite3_column_bytes(statement, c);
          row.emplace_back(text ? std::string(reinterpret_cast<const char*>(text), bytes) : std::string());
        }
      }
    }
    rows->push_back(std::move(row));
  }
  lastCode_ = SQLITE_OK;
  return true;
}

std::unique_ptr<Database> Database::Open(const std::filesystem::path& file, const std::vector<std::string>& migrations,
                                         std::string* error, std::filesystem::path* keptAs) {
  std::string ignored;
  if (!error) error = &ignored;
  if (keptAs) keptAs->clear();
  std::error_code ec;
  // Must be known before the open, which may create the file. Only a file that was there before is
  // worth keeping aside.
  bool existed = fs::exists(file, ec);

  sqlite3* handle = nullptr;
  int rc = sqlite3_open_v2(file.c_str(), &handle, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  if (rc != SQLITE_OK) {
    *error = "Database " + Quoted(file) + " cannot be opened (" +
             (handle ? std::string(sqlite3_errmsg(handle)) : std::string(sqlite3_errstr(rc))) + ")";
    // SQLite usually returns a handle even when opening fails, and it still has to be closed.
    sqlite3_close_v2(handle);
    return nullptr;
  }
  std::unique_ptr<Database> db(new Database(handle, file));
  sqlite3_extended_result_codes(handle, 1);
  sqlite3_busy_timeout(handle, kBusyTimeoutMs);

  auto corrupt = [&](const std::string& problem) -> std::unique_ptr<Database> {
    db.reset();  // closed before it is moved
    fs::path aside;
    std::string moveError;
    if (!existed) {
      *error = "Database " + Quoted(file) + " " + problem;
    } else if (KeepAside(file, &aside, &moveError)) {
      *error = "Database " + Quoted(file) + " " + problem + "; kept it as " + Quoted(aside);
      if (keptAs) *keptAs = aside;
    } else {
      *error = "Database " + Quoted(file) + " " + problem + "; could not keep it aside (" + moveError +
               "), so it stays in place";
    }
    return nullptr;
  };
  auto failed = [&](const std::string& what, const std::string& message) -> std::unique_ptr<Database> {
    // Tested before corruption, so a file that is merely in use is never moved.
    if (IsBusy(db->lastCode_)) {
      *error = "Database " + Quoted(file) + " is locked by another program (" + message + ")";
      return nullptr;
    }
    if (IsCorrupt(db->lastCode_)) return corrupt("is not a usable database (" + message + ")");
    *error = "Database " + Quoted(file) + ": " + what + " failed (" + message + ")";
    return nullptr;
  };

  // SQLite falls back to read-only access when the file cannot be written, and the open still
  // succeeds.
  if (sqlite3_db_readonly(handle, "main") == 1) {
    *error = "Database " + Quoted(file) + " is read-only";
    return nullptr;
  }

  std::vector<Row> rows;
  std::string message;
  if (!db->Run("PRAGMA quick_check", {}, &rows, &message)) return failed("the integrity check", message);
  // A sound database answers with the single row "ok"; otherwise the rows describe the problems,
  // and the first goes into the message.
  if (rows.size() != 1 || rows[0].size() != 1 || rows[0][0] != Value(std::string("ok"))) {
    std::string first = !rows.empty() && !rows[0].empty() && std::holds_alternative<std::string>(rows[0][0])
                            ? std::get<std::string>(rows[0][0])
                            : "no answer";
    return corrupt("fails the integrity check (" + first + ")");
  }

  if (!db->Run("PRAGMA user_version", {}, &rows, &message)) return failed("reading the schema version", message);
  // A new database has user_version 0, so every migration runs on it.
  int64_t version = rows.empty() || rows[0].empty() || !std::holds_alternative<int64_t>(rows[0][0])
                        ? 0
                        : std::get<int64_t>(rows[0][0]);
  if (version < 0 || version > static_cast<int64_t>(migrations.size())) {
    *error = "Database " + Quoted(file) + " has schema version " + std::to_string(version) + ", newer than " +
             std::to_string(migrations.size()) + " that this build knows; left it untouched";
    return nullptr;
  }
  db->version_ = static_cast<int>(version);

  // migrations[n] takes the schema from version n to n + 1. With three migrations a file at
  // version 1 runs [1] and [2], and one at 3 runs none, so the list may only grow at its end.
  while (db->version_ < static_cast<int>(migrations.size())) {
    int next = db->version_ + 1;
    if (!db->Exec("BEGIN IMMEDIATE", &message)) return failed("starting the migration", message);
    // The version is a number of ours, not a value from outside: a pragma takes no bound parameter.
    std::string setVersion = "PRAGMA user_version = " + std::to_string(next);
    // The version is set in the same transaction as the migration, so a failure undoes both and
    // the next open tries that step again.
    if (!db->Exec(migrations[db->version_].c_str(), &message) || !db->Exec(setVersion.c_str(), &message) ||
        !db->Exec("COMMIT", &message)) {
      // ROLLBACK overwrites lastCode_, and failed() needs the code of the original error.
      int code = db->lastCode_;
      db->Exec("ROLLBACK", nullptr);
      db->lastCode_ = code;
      return failed("migration to schema version " + std::to_string(next), message);
    }
    db->version_ = next;
  }
  return db;
}

// IMMEDIATE takes the write lock now, so another writer shows up here and not halfway through. A
// failure is kept in error_ until Commit reports it.
Database::Transaction::Transaction(Database& db) : db_(db) { began_ = db_.Exec("BEGIN IMMEDIATE", &error_); }

Database::Transaction::~Transaction() {
  // Some errors make SQLite roll back by itself, which turns autocommit on again; there is then
  // nothing left to undo.
  if (began_ && !done_ && !sqlite3_get_autocommit(db_.db_)) db_.Exec("ROLLBACK", nullptr);
}

bool Database::Transaction::Commit(std::string* error) {
  if (!began_) {
    if (error) *error = error_;
    return false;
  }
  if (done_) return true;
  // A failed COMMIT leaves done_ false, so the caller may try again, or the destructor rolls back.
  if (!db_.Exec("COMMIT", error)) return false;
  done_ = true;
  return true;
}

}  // namespace engine
