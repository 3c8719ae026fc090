#pragma once
// A small SQLite database kept in one file: opened (and created) with its schema brought up to date
// by the caller's migrations, read and written through prepared statements whose values are always
// bound, never spliced into SQL text. Errors come back as text; nothing throws. Main thread only.

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <variant>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class Database {
 public:
  /// A column value or a bound parameter.
  using Value = std::variant<std::nullptr_t, int64_t, double, std::string>;
  using Row = std::vector<Value>;

  /// Opens `file`, creating it (not its folder) when absent, and runs migrations[v ..] in order, each
  /// in its own transaction, where v is the file's schema version (`PRAGMA user_version`); after
  /// migration i the version is i + 1. Returns null with the reason in `error` when the file is not a
  /// sound database (it is then moved aside as "<name>.bad-<time>" and `keptAs` names it), is locked
  /// by someone else beyond a short wait, cannot be written, or comes from a newer schema than the
  /// migrations know (left untouched).
  static std::unique_ptr<Database> Open(const std::filesystem::path& file, const std::vector<std::string>& migrations,
                                        std::string* error, std::filesystem::path* keptAs = nullptr);
  ~Database();
  Database(const Database&) = delete;
  Database& operator=(const Database&) = delete;

  /// Runs one SQL statement with `params` bound to its ?1, ?2 ... in order; the rows it yields go to
  /// `rows` (when given). The prepared statement is kept for the next call with the same text.
  bool Run(const std::string& sql, const std::vector<Value>& params, std::vector<Row>* rows, std::string* error);
  bool Run(const std::string& sql, const std::vector<Value>& params, std::string* error) {
    return Run(sql, params, nullptr, error);
  }

  /// The schema version the file holds now.
  int SchemaVersion() const { return version_; }
  const std::filesystem::path& File() const { return file_; }

  /// Holds a write transaction while it lives: Commit() keeps the changes; leaving without a commit
  /// (an early return, a failed step) rolls them back.
  class Transaction {
   public:
    explicit Transaction(Database& db);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    /// False (with `Error()`) when the transaction could not even begin.
    bool Ok() const { return began_; }
    const std::string& Error() const { return error_; }
    bool Commit(std::string* error);

   private:
    Database& db_;
    bool began_ = false;
    bool done_ = false;
    std::string error_;
  };

 private:
  Database(sqlite3* handle, std::filesystem::path file);
  bool Exec(const char* sql, std::string* error);
  std::string Message() const;

  sqlite3* db_ = nullptr;
  std::filesystem::path file_;
  int version_ = 0;
  int lastCode_ = 0;  // SQLite's code of the last call, to tell a locked file from a corrupt one
  std::map<std::string, sqlite3_stmt*, std::less<>> statements_;
};

}  // namespace engine
