/*
 * Runs Database, a wrapper round SQLite, against real files in temporary folders. Open receives
 * the list of schema statements, applies those the file has not had yet and reports the number
 * applied as the schema version; Run then executes one statement with bound values and can hand
 * back rows. Failures come back as a false result with a reason in the error string, and the tests
 * match a telling part of it. A file that is not a usable database is renamed and kept, while one
 * that is merely newer, locked or read-only must stay where it is.
 */
#include "engine/platform/Database.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/EngineSupport.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using testing_support::TempDir;

// Each entry is one migration, and its position gives the version it leads to: the first alone
// makes version 1, both make version 2. The added column needs its DEFAULT, since SQLite refuses
// to add a NOT NULL column without one.
const std::vector<std::string> kSchema = {
    "CREATE TABLE notes (id INTEGER PRIMARY KEY, text TEXT NOT NULL)",
    "ALTER TABLE notes ADD COLUMN score INTEGER NOT NULL DEFAULT 0",
};

// Finds the files Open has set aside, by the ".bad-" in their names. It looks only at the folder
// itself, not below it, and in no particular order.
std::vector<fs::path> BadFiles(const fs::path& dir) {
  std::vector<fs::path> found;
  for (const auto& entry : fs::directory_iterator(dir))
    if (entry.path().filename().string().find(".bad-") != std::string::npos) found.push_back(entry.path());
  return found;
}

TEST(Database, CreatesAndMigratesForwardKeepingRows) {
  TempDir dir;
  fs::path file = dir.path() / "test.db";
  std::string error;
  {
    // Opening with only the first entry stands for an older build. The block ends this handle's
    // life before the file is opened again with the full list.
    auto db = Database::Open(file, {kSchema[0]}, &error);
    ASSERT_TRUE(db) << error;
    EXPECT_EQ(db->SchemaVersion(), 1);
    ASSERT_TRUE(db->Run("INSERT INTO notes (text) VALUES (?1)", {std::string("kept")}, &error)) << error;
  }
  auto db = Database::Open(file, kSchema, &error);
  ASSERT_TRUE(db) << error;
  EXPECT_EQ(db->SchemaVersion(), 2);
  std::vector<Database::Row> rows;
  ASSERT_TRUE(db->Run("SELECT text, score FROM notes", {}, &rows, &error)) << error;
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0][0], Database::Value(std::string("kept")));
  // The row was written before the column existed, so its score is the default from the ALTER
  // statement.
  EXPECT_EQ(rows[0][1], Database::Value(int64_t{0}));
}

TEST(Database, BoundTextComesBackUnchanged) {
  TempDir dir;
  std::string error;
  auto db = Database::Open(dir.path() / "test.db", kSchema, &error);
  ASSERT_TRUE(db) << error;
  // The values hold what would break SQL put together as text: both kinds of quote and a fragment
  // that closes the statement. The string with a NUL is given its length, 3 + 1 + 6 = 10, because
  // it would otherwise end at "nul"; it shows that binding goes by length and not by terminator.
  const std::vector<std::string> texts = {
      "O'Brien \"the hook\"",
      "x'); DROP TABLE notes; --",
      std::string(200, 'a') + "'",
      std::string("nul\0inside", 10),
      "",
  };
  for (const std::string& text : texts)
    ASSERT_TRUE(db->Run("INSERT INTO notes (text) VALUES (?1)", {text}, &error)) << error;
  std::vector<Database::Row> rows;
  // Ids grow with each insert, so ordering by them lets row i be compared with texts[i].
  ASSERT_TRUE(db->Run("SELECT text FROM notes ORDER BY id", {}, &rows, &error)) << error;
  ASSERT_EQ(rows.size(), texts.size());
  for (std::size_t i = 0; i < texts.size(); ++i) EXPECT_EQ(rows[i][0], Database::Value(texts[i])) << i;
}

TEST(Database, RefusesWrongUseWithAReason) {
  TempDir dir;
  std::string error;
  auto db = Database::Open(dir.path() / "test.db", kSchema, &error);
  ASSERT_TRUE(db) << error;
  // The statement has one placeholder but gets no value; this must be an error and not an insert
  // of NULL.
  EXPECT_FALSE(db->Run("INSERT INTO notes (text) VALUES (?1)", {}, &error));
  EXPECT_NE(error.find("parameters"), std::string::npos) << error;
  EXPECT_FALSE(db->Run("DELETE FROM notes; DROP TABLE notes", {}, &error));
  EXPECT_NE(error.find("more than one"), std::string::npos) << error;
  EXPECT_FALSE(db->Run("SELECT * FROM nowhere", {}, &error));
  EXPECT_NE(error.find("nowhere"), std::string::npos) << error;
  // The count would fail if the DROP after the semicolon had been run.
  EXPECT_TRUE(db->Run("SELECT count(*) FROM notes", {}, &error)) << error;  // the table survived
}

TEST(Database, TransactionRollsBackUnlessCommitted) {
  TempDir dir;
  std::string error;
  auto db = Database::Open(dir.path() / "test.db", kSchema, &error);
  ASSERT_TRUE(db) << error;
  {
    // There is no Commit here, so the destructor at the end of the block has to undo the insert.
    // The connection itself lives on outside the block and serves the next transaction.
    Database::Transaction tx(*db);
    ASSERT_TRUE(tx.Ok()) << tx.Error();
    ASSERT_TRUE(db->Run("INSERT INTO notes (text) VALUES (?1)", {std::string("lost")}, &error));
  }
  {
    Database::Transaction tx(*db);
    ASSERT_TRUE(db->Run("INSERT INTO notes (text) VALUES (?1)", {std::string("kept")}, &error));
    ASSERT_TRUE(tx.Commit(&error)) << error;
  }
  std::vector<Database::Row> rows;
  ASSERT_TRUE(db->Run("SELECT text FROM notes", {}, &rows, &error));
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0][0], Database::Value(std::string("kept")));
}

TEST(Database, BrokenFileIsKeptAsideAndAFreshOneStarts) {
  struct Case {
    const char* name;
    std::string bytes;
  };
  // A page whose header claims a database but whose schema page is garbage.
  std::string damaged = std::string("SQLite format 3", 16) + std::string(4096 - 16, '\x5a');
  // SQLite keeps the page size in two bytes at offset 16, high byte first: 0x10, 0x00 is 0x1000 =
  // 4096. That is also the length of the string, so the file is exactly one page.
  damaged[16] = 0x10;  // page size 4096
  damaged[17] = 0x00;
  const std::vector<Case> cases = {{"not a database", "this is a note, not a database\n" + std::string(600, 'x')},
                                   {"damaged header", damaged}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    fs::path file = dir.Write("test.db", c.bytes);
    std::string error;
    fs::path keptAs;
    // Open fails even though it has moved the file away: the caller learns of the loss and where
    // the old file went through keptAs, and only the next Open creates a new database.
    EXPECT_FALSE(Database::Open(file, kSchema, &error, &keptAs));
    EXPECT_NE(error.find("kept it as"), std::string::npos) << error;
    auto bad = BadFiles(dir.path());
    ASSERT_EQ(bad.size(), 1u);
    EXPECT_EQ(bad[0], keptAs);
    // rfind with position 0 can match only at the start, so 0 means the name begins with the
    // original file name.
    EXPECT_EQ(bad[0].filename().string().rfind("test.db.bad-", 0), 0u) << bad[0];
    EXPECT_EQ(dir.Read(bad[0].filename().string()), c.bytes);  // nothing of it is lost
    auto fresh = Database::Open(file, kSchema, &error);
    ASSERT_TRUE(fresh) << error;
    EXPECT_EQ(fresh->SchemaVersion(), 2);
  }
}

TEST(Database, NewerSchemaIsRefusedAndLeftAlone) {
  TempDir dir;
  fs::path file = dir.path() / "test.db";
  std::string error;
  {
    // Three entries bring the file to version 3, one more than kSchema knows.
    auto db = Database::Open(file, {kSchema[0], kSchema[1], "CREATE TABLE later (x)"}, &error);
    ASSERT_TRUE(db) << error;
    ASSERT_TRUE(db->Run("INSERT INTO notes (text) VALUES (?1)", {std::string("from a later build")}, &error));
  }
  EXPECT_FALSE(Database::Open(file, kSchema, &error));
  EXPECT_NE(error.find("newer"), std::string::npos) << error;
  EXPECT_TRUE(BadFiles(dir.path()).empty());
  // Opening with the longer list again shows that the refused attempt changed nothing: the file
  // still opens and its row is there.
  auto db = Database::Open(file, {kSchema[0], kSchema[1], "CREATE TABLE later (x)"}, &error);
  ASSERT_TRUE(db) << error;
  std::vector<Database::Row> rows;
  ASSERT_TRUE(db->Run("SELECT text FROM notes", {}, &rows, &error));
  EXPECT_EQ(rows.size(), 1u);
}

TEST(Database, LockedFileIsReportedNotKeptAside) {
  TempDir dir;
  fs::path file = dir.path() / "test.db";
  std::string error;
  // The handle is a temporary that is gone at the end of the statement, so the lock below comes
  // from the second connection alone.
  ASSERT_TRUE(Database::Open(file, kSchema, &error)) << error;
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
  // EXCLUSIVE takes the lock at once; a plain BEGIN would take none until the first read or write.
  ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
  EXPECT_FALSE(Database::Open(file, kSchema, &error));
  EXPECT_NE(error.find("locked"), std::string::npos) << error;
  // With the lock released the same file must open normally, so a passing lock costs no data.
  sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(other);
  EXPECT_TRUE(BadFiles(dir.path()).empty());
  EXPECT_TRUE(Database::Open(file, kSchema, &error)) << error;
}

TEST(Database, ReadOnlyFileIsReported) {
  // Permission bits do not hold root back, so Open would succeed and the test would fail for no
  // good reason.
  if (geteuid() == 0) GTEST_SKIP() << "root writes read-only files";
  TempDir dir;
  fs::path file = dir.path() / "test.db";
  std::string error;
  ASSERT_TRUE(Database::Open(file, kSchema, &error)) << error;
  ASSERT_EQ(chmod(file.c_str(), 0444), 0);
  // The schema is already up to date, so Open must refuse a file it cannot write even when there
  // is nothing to migrate.
  EXPECT_FALSE(Database::Open(file, kSchema, &error));
  EXPECT_NE(error.find("read-only"), std::string::npos) << error;
  EXPECT_TRUE(BadFiles(dir.path()).empty());
}

TEST(Database, MissingFolderIsReported) {
  TempDir dir;
  std::string error;
  // SQLite creates a missing file but not a missing folder, and Open does not make one either.
  EXPECT_FALSE(Database::Open(dir.path() / "absent" / "test.db", kSchema, &error));
  EXPECT_NE(error.find("cannot be opened"), std::string::npos) << error;
}

}  // namespace
}  // namespace engine
