/*
 * Runs PreferenceStore against real files in a temporary folder, mostly by changing values through
 * one store and reading them through another opened on the same path, so that the result comes
 * from disk and not from memory. The tests also compare the file's exact bytes, look for bad files
 * kept aside and temporary files beside it, and count the warnings caught by LogCapture.
 * Situations that could hang, limit or kill the process are staged in forked children, and the
 * parent judges them by their exit status and by what they leave on disk.
 */
#include "engine/platform/PreferenceStore.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "engine/core/Log.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// A fresh folder under the system's temporary directory, removed with everything in it.
class TempDir {
 public:
  // mkdtemp replaces the X's in place, so it gets a writable copy ending in a null byte. If it
  // fails, path_ stays empty, which the fixture's SetUp turns into a failure.
  TempDir() {
    std::string pattern = (fs::temp_directory_path() / "tenpin-prefs-XXXXXX").string();
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    if (::mkdtemp(name.data())) path_ = name.data();
  }
  // Some tests take away write permission on the folder, and nothing inside could be removed
  // without it, so permissions come back first. The error_code overloads report failure through
  // ec, so a failed cleanup does not throw out of the destructor.
  ~TempDir() {
    if (path_.empty()) return;
    std::error_code ec;
    fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(path_, ec);
  }
  // A copy would be a second owner of the same folder and would delete it while the first still
  // uses it.
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const fs::path& Path() const { return path_; }

 private:
  fs::path path_;
};

// A file that cannot be opened gives an empty string, just as an empty file does, so a test that
// cares about the difference has to check for existence too.
std::string ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteBytes(const fs::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

// The names in `dir` that start with `prefix`, sorted.
std::vector<fs::path> Entries(const fs::path& dir, const std::string& prefix) {
  std::vector<fs::path> found;
  for (const auto& entry : fs::directory_iterator(dir)) {
    // rfind with position 0 can match only at the very start, which makes it a prefix test.
    if (entry.path().filename().string().rfind(prefix, 0) == 0) found.push_back(entry.path());
  }
  // directory_iterator returns entries in no specified order, so sorting makes the result
  // repeatable.
  std::sort(found.begin(), found.end());
  return found;
}

class PreferenceStoreTest : public ::testing::Test {
 protected:
  // A fatal failure in SetUp skips the test body. Without it, File() would be the relative path
  // "prefs.json" and the tests would work in the current directory.
  void SetUp() override { ASSERT_FALSE(dir_.Path().empty()) << "no temporary folder"; }
  fs::path File() const { return dir_.Path() / "prefs.json"; }

  TempDir dir_;
};

TEST_F(PreferenceStoreTest, ValuesSurviveReopeningWithTheirKinds) {
  {
    // The inner block destroys this store before the next one opens the file, as when a game is
    // closed and started again.
    PreferenceStore store(File());
    store.SetInt("Bowling_beach_highest_score", 279);
    store.SetInt("negative", -42);
    store.SetFloat("volume", 0.35f);
    store.SetFloat("whole", 3.0f);
    store.SetString("player", "Zoë ✓");
    store.SetString("empty", "");
    EXPECT_TRUE(store.LastWriteOk());
  }
  PreferenceStore store(File());
  EXPECT_EQ(store.File(), File());
  EXPECT_EQ(store.GetInt("Bowling_beach_highest_score"), 279);
  EXPECT_EQ(store.GetInt("negative"), -42);
  EXPECT_EQ(store.GetFloat("volume"), 0.35f);
  EXPECT_EQ(store.GetString("player"), "Zoë ✓");
  EXPECT_TRUE(store.HasKey("empty"));
  EXPECT_EQ(store.GetString("empty", "fallback"), "");
  // A float that happens to be whole must stay a float, not come back as an integer.
  EXPECT_EQ(store.GetFloat("whole"), 3.0f);
  // The file must therefore record the kind: 3.0 read as an integer gives the fallback -1, not 3.
  EXPECT_EQ(store.GetInt("whole", -1), -1);
  EXPECT_EQ(store.Keys(), (std::vector<std::string>{"Bowling_beach_highest_score", "empty", "negative",
                                                    "player", "volume", "whole"}));
}

TEST_F(PreferenceStoreTest, AbsentAndOtherKindsReadAsTheFallback) {
  {
    // One value of each kind is stored, so that every getter can be tried on kinds other than its
    // own.
    PreferenceStore store(File());
    store.SetInt("int", 7);
    store.SetFloat("float", 2.5f);
    store.SetString("string", "12");
  }
  PreferenceStore store(File());
  EXPECT_FALSE(store.HasKey("missing"));
  EXPECT_EQ(store.GetInt("missing"), 0);
  EXPECT_EQ(store.GetFloat("missing"), 0.0f);
  EXPECT_EQ(store.GetString("missing"), "");
  EXPECT_EQ(store.GetInt("missing", 5), 5);

  EXPECT_EQ(store.GetInt("string"), 0);  // no parsing of numbers out of strings
  EXPECT_EQ(store.GetInt("float", 9), 9);
  EXPECT_EQ(store.GetFloat("string", 1.5f), 1.5f);
  EXPECT_EQ(store.GetString("int"), "");
  EXPECT_EQ(store.GetString("float", "x"), "x");
  EXPECT_EQ(store.GetFloat("int"), 7.0f);  // the one conversion: an integer reads as a float
}

TEST_F(PreferenceStoreTest, DeletesPersist) {
  {
    PreferenceStore store(File());
    store.SetInt("a", 1);
    store.SetInt("b", 2);
    store.SetInt("c", 3);
    store.DeleteKey("b");
    // Deleting an absent key is not an error and leaves LastWriteOk true.
    store.DeleteKey("never-there");
    EXPECT_TRUE(store.LastWriteOk());
  }
  {
    PreferenceStore store(File());
    EXPECT_EQ(store.Keys(), (std::vector<std::string>{"a", "c"}));
    store.DeleteAll();
    EXPECT_TRUE(store.Keys().empty());
  }
  PreferenceStore store(File());
  EXPECT_TRUE(store.Keys().empty());
  // Deleting everything leaves a file with an empty object; the file itself is not removed.
  EXPECT_EQ(ReadBytes(File()), "{}\n");
}

TEST_F(PreferenceStoreTest, FileIsPrettySortedAndKeepsNumberKinds) {
  PreferenceStore store(File());
  // The keys are set in the order name, speed, Count, angle but are written in byte order, where
  // the capital C of "Count" comes before every lowercase letter.
  store.SetString("name", "Ann");
  // The file must say 0.1, the shortest text that gives the same float, and not
  // 0.10000000149011612, which is what the value looks like once widened to double.
  store.SetFloat("speed", 0.1f);
  store.SetInt("Count", 3);
  store.SetFloat("angle", 90.0f);
  EXPECT_EQ(ReadBytes(File()),
            "{\n"
            "  \"Count\": 3,\n"
            "  \"angle\": 90.0,\n"
            "  \"name\": \"Ann\",\n"
            "  \"speed\": 0.1\n"
            "}\n");
}

TEST_F(PreferenceStoreTest, FirstRunLogsNothingAndWritesOnlyOnSet) {
  // Neither parent folder exists yet. Opening the store must not create them; the first write has
  // to create both.
  fs::path file = dir_.Path() / "config" / "tenpin" / "prefs.json";
  // The capture starts before the store is built, because loading happens in the constructor and
  // its messages would be missed otherwise.
  LogCapture log;
  PreferenceStore store(file);
  EXPECT_TRUE(store.Keys().empty());
  EXPECT_TRUE(log.Lines().empty());
  EXPECT_FALSE(fs::exists(dir_.Path() / "config"));

  store.SetInt("PlayerMode", 2);
  EXPECT_TRUE(store.LastWriteOk());
  EXPECT_EQ(PreferenceStore(file).GetInt("PlayerMode"), 2);
  EXPECT_TRUE(log.Lines().empty());
}

struct BadFileCase {
  const char* name;
  std::string bytes;
  const char* problem;  // part of the warning
};

TEST_F(PreferenceStoreTest, BadFilesAreKeptAsideAndTheStoreStartsEmpty) {
  // The garbage case passes its length, 10, for the eight letters and signs of "bowling!" plus two
  // raw bytes. The last case is well-formed JSON of 1048576 + 9 bytes, so its size is the only
  // reason to refuse it.
  const std::vector<BadFileCase> cases = {
      {"garbage", std::string("bowling!\x01\xff", 10), "is not valid JSON"},
      {"truncated", "{\n  \"CPUMode\": 2,\n  \"PlayerName\": \"An", "is not valid JSON"},
      {"empty", "", "is empty"},
      {"top-level array", "[1, 2, 3]", "holds a JSON array instead of an object"},
      {"top-level string", "\"prefs\"", "holds a JSON string instead of an object"},
      {"NaN, which JSON has not", "{\"a\": NaN}", "is not valid JSON"},
      {"invalid UTF-8", "{\"a\": \"\xc3\x28\"}", "is not valid JSON"},
      {"larger than 1 MB", "{\"a\": \"" + std::string(1024 * 1024, 'x') + "\"}", "is larger than 1 MB"},
  };
  for (const BadFileCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts with an empty folder; a file kept aside by the case before would break the
    // count of one below.
    fs::remove_all(dir_.Path());
    fs::create_directory(dir_.Path());
    WriteBytes(File(), c.bytes);

    LogCapture log;
    PreferenceStore store(File());
    EXPECT_TRUE(store.Keys().empty());
    EXPECT_FALSE(store.HasKey("a"));

    std::vector<fs::path> kept = Entries(dir_.Path(), "prefs.json.bad-");
    ASSERT_EQ(kept.size(), 1u);
    // The kept file must match byte for byte, and the original name must be free afterwards: the
    // file is moved, not copied.
    EXPECT_EQ(ReadBytes(kept[0]), c.bytes);
    EXPECT_FALSE(fs::exists(File()));
    std::vector<std::string> lines = log.Lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find(File().string()), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find(c.problem), std::string::npos) << lines[0];
    // The single warning has to name the original file, the problem and the place where the old
    // contents went, so that a player can find them.
    EXPECT_NE(lines[0].find(kept[0].string()), std::string::npos) << lines[0];

    store.SetInt("a", 1);
    EXPECT_TRUE(store.LastWriteOk());
    // Drops the warning about the bad file, so that the check below sees only what reopening logs.
    log.Clear();
    PreferenceStore reopened(File());
    EXPECT_EQ(reopened.GetInt("a"), 1);
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_EQ(ReadBytes(kept[0]), c.bytes);
  }
}

// One value of a kind the store does not hold, or one read as the wrong kind, beside good ones.
struct OddValueCase {
  const char* json;  // the value under "PlayerMode"
  int readsAs;       // GetInt("PlayerMode", -1)
  bool saidAtLoad;   // named in a warning when the file is read ...
  bool saidAtRead;   // ... or when it is read as an integer
};

TEST_F(PreferenceStoreTest, AnOddValueCostsOnlyItsOwnKeyAndIsWrittenBackAsItWas) {
  // The rows fall into three groups. Kinds the store does not hold, and numbers out of range such
  // as 2147483648, one above the largest int, are reported at load. Floats and strings are valid
  // values, so 1.5 or "3" is reported only when read as an integer. The last three are ordinary
  // integers at the edges and cause no warning.
  const OddValueCase cases[] = {
      {"true", -1, true, false},         {"false", -1, true, false},         {"null", -1, true, false},
      {"[1, 2]", -1, true, false},       {"{\"b\": 1}", -1, true, false},    {"2147483648", -1, true, false},
      {"-2147483649", -1, true, false},  {"1e300", -1, true, false},         {"-1e300", -1, true, false},
      {"1.5", -1, false, true},          {"2.0", -1, false, true},           {"\"3\"", -1, false, true},
      {"-0", 0, false, false},           {"2147483647", 2147483647, false, false},
      {"-2147483648", INT_MIN, false, false},
  };
  for (const OddValueCase& c : cases) {
    SCOPED_TRACE(c.json);
    fs::remove_all(dir_.Path());
    fs::create_directory(dir_.Path());
    // The JSON sits on one line without a final newline, unlike the store's own indented output,
    // so a rewrite during loading would show in the byte comparison.
    const std::string bytes = std::string("{\"Bowling_beach_highest_score\": 120, \"Music\": \"false\", ") +
                              "\"PlayerMode\": " + c.json + ", \"volume\": 0.5}";
    WriteBytes(File(), bytes);

    LogCapture log;
    PreferenceStore store(File());
    EXPECT_TRUE(Entries(dir_.Path(), "prefs.json.bad-").empty()) << "the file is not moved aside";
    EXPECT_EQ(ReadBytes(File()), bytes) << "reading changes nothing";
    EXPECT_EQ(store.GetInt("Bowling_beach_highest_score"), 120);
    EXPECT_EQ(store.GetString("Music"), "false");
    EXPECT_EQ(store.GetFloat("volume"), 0.5f);
    EXPECT_TRUE(store.HasKey("PlayerMode"));
    // Counted before the first GetInt on the key, which separates warnings from loading from
    // warnings caused by reading.
    EXPECT_EQ(log.Lines().size(), c.saidAtLoad ? 1u : 0u);
    EXPECT_EQ(store.GetInt("PlayerMode", -1), c.readsAs);
    // The second read is deliberate: it must give the same answer without adding a second warning.
    EXPECT_EQ(store.GetInt("PlayerMode", -1), c.readsAs);
    std::vector<std::string> lines = log.Lines();
    ASSERT_EQ(lines.size(), (c.saidAtLoad || c.saidAtRead) ? 1u : 0u) << "said once";
    if (!lines.empty()) {
      EXPECT_NE(lines[0].find("\"PlayerMode\""), std::string::npos) << lines[0];
      EXPECT_NE(lines[0].find("reads as its default"), std::string::npos) << lines[0];
    }

    // A save of another key keeps the odd value as it was; a set of the key replaces it.
    store.SetInt("CPUMode", 2);
    nlohmann::json written = nlohmann::json::parse(ReadBytes(File()));
    // Parsed values are compared, not text, because the save lays out the whole file anew.
    EXPECT_EQ(written["PlayerMode"], nlohmann::json::parse(c.json));
    EXPECT_EQ(written["Bowling_beach_highest_score"], 120);
    store.SetInt("PlayerMode", 4);
    EXPECT_EQ(PreferenceStore(File()).GetInt("PlayerMode"), 4);
  }
}

// Opens the store on `File()` in a child process, so that a store that blocks on a FIFO or reads an
// endless device fails the test instead of hanging it or eating the machine's memory. Returns the
// child's exit status: 0 when it saw a warning containing `says`, an empty store, and a refused write.
int OpenInAChild(const fs::path& file, const std::string& says) {
  pid_t child = ::fork();
  if (child < 0) return -1;
  // The child ends through _exit, so it does not return into the test framework or flush output
  // buffers copied from the parent a second time.
  if (child == 0) {
    ::alarm(20);
#if !defined(__SANITIZE_ADDRESS__)
    // Caps the address space at 4 GiB, so an endless read runs out of memory in the child alone.
    // AddressSanitizer reserves far more address space than that for its own bookkeeping, so its
    // builds go without the cap.
    rlimit memory{};
    memory.rlim_cur = memory.rlim_max = 4ull << 30;
    ::setrlimit(RLIMIT_AS, &memory);
#endif
    // This changes only the child's copy of the process; the parent's logging stays as it was.
    Log::SetStderr(false);
    LogCapture log;
    // Each check has its own bit, so the exit status tells which ones failed: 6 is 2 + 4, a wrong
    // warning and a write that was reported as done. The largest sum, 31, fits in the eight bits
    // of an exit status.
    int failures = 0;
    {
      // The inner block destroys the store before the last count, so a warning from its destructor
      // would be noticed as well.
      PreferenceStore store(file);
      if (!store.Keys().empty()) failures |= 1;
      if (log.Lines().size() != 1 || !log.Contains(says) || !log.Contains(file.string())) failures |= 2;
      store.SetInt("a", 1);
      if (store.LastWriteOk()) failures |= 4;
      // The refused write does not undo the change in memory.
      if (store.GetInt("a") != 1) failures |= 8;
    }
    if (log.Lines().size() != 1) failures |= 16;  // the refusal was said when the file was read
    ::_exit(failures);
  }
  int status = 0;
  if (::waitpid(child, &status, 0) != child) return -1;
  // A child killed by a signal gives 128 plus the signal number, so a hang ended by SIGALRM,
  // number 14, shows up as 142. That cannot be mistaken for a sum of failure bits.
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

TEST_F(PreferenceStoreTest, AFifoOrADeviceIsNeitherReadNorMovedNorReplaced) {
  ASSERT_EQ(::mkfifo(File().c_str(), 0644), 0) << std::strerror(errno);
  EXPECT_EQ(OpenInAChild(File(), "is a named pipe, not a regular file"), 0);
  // symlink_status looks at the entry itself without following links. In the second half this
  // shows that the link is still a link, where a plain status would describe the device behind it.
  EXPECT_TRUE(fs::is_fifo(fs::symlink_status(File())));

  fs::remove(File());
  // A link to a device has to be refused by what it points to; a link as such is acceptable, as
  // the next test shows.
  fs::create_symlink("/dev/zero", File());
  EXPECT_EQ(OpenInAChild(File(), "is a character device, not a regular file"), 0);
  EXPECT_TRUE(fs::is_symlink(fs::symlink_status(File())));
  EXPECT_EQ(fs::read_symlink(File()), "/dev/zero");

  EXPECT_TRUE(Entries(dir_.Path(), "prefs.json.bad-").empty());
  EXPECT_TRUE(Entries(dir_.Path(), "prefs.json.tmp-").empty());
}

TEST_F(PreferenceStoreTest, ALinkToARegularFileIsFollowed) {
  WriteBytes(dir_.Path() / "real.json", "{\"a\": 7}");
  fs::create_symlink(dir_.Path() / "real.json", File());
  LogCapture log;
  PreferenceStore store(File());
  EXPECT_EQ(store.GetInt("a"), 7);
  EXPECT_TRUE(log.Lines().empty());
}

TEST_F(PreferenceStoreTest, OnlyAChangeWritesAndABatchOfChangesIsOneWrite) {
  PreferenceStore store(File());
  store.SetInt("a", 1);
  store.SetString("name", "Ann");
  // Outside a batch every change is written at once, so two sets make two writes.
  EXPECT_EQ(store.WriteCount(), 2);
  store.SetInt("a", 1);
  store.SetString("name", "Ann");
  store.DeleteKey("never-there");
  // Flush has nothing pending at this point and must not write either.
  store.Flush();
  EXPECT_EQ(store.WriteCount(), 2) << "a value equal to the stored one writes nothing";
  store.SetFloat("a", 1.0f);
  EXPECT_EQ(store.WriteCount(), 3) << "the same number of another kind is a change";

  const std::string before = ReadBytes(File());
  {
    PreferenceStore::Batch outer(store);
    {
      // Batches nest: the end of the inner one must not write, because the outer one is still
      // open.
      PreferenceStore::Batch inner(store);
      for (int i = 0; i < 20; ++i) store.SetInt("k" + std::to_string(i), i);
    }
    store.DeleteKey("name");
    EXPECT_EQ(store.WriteCount(), 3);
    EXPECT_EQ(ReadBytes(File()), before) << "nothing is written while a batch is open";
  }
  // Twenty sets and one delete became a single write when the outer batch ended.
  EXPECT_EQ(store.WriteCount(), 4);
  PreferenceStore reopened(File());
  // These are "a" and k0 to k19; "name" was deleted within the batch.
  EXPECT_EQ(reopened.Keys().size(), 21u);
  EXPECT_EQ(reopened.GetInt("k19"), 19);
  EXPECT_FALSE(reopened.HasKey("name"));
  { PreferenceStore::Batch nothing(store); }
  EXPECT_EQ(store.WriteCount(), 4) << "an empty batch writes nothing";
}

TEST_F(PreferenceStoreTest, AFailingWriteIsSaidOnceUntilAWriteSucceedsAndIsTriedAgainAtTheEnd) {
  // A folder where the store puts its temporary file makes every write fail, even for root.
  fs::path blocker = File();
  // The store's temporary file is named after the process id, so this must be built in the same
  // way to block the right name.
  blocker += ".tmp-" + std::to_string(::getpid());
  // The optional lets the test destroy the store at a chosen moment, while the log capture is
  // still active.
  std::optional<PreferenceStore> store(std::in_place, File());
  fs::create_directory(blocker);
  LogCapture log;
  for (int i = 0; i < 20; ++i) store->SetInt("score", i);
  // WriteCount counts attempts, so the twenty failed writes are included.
  EXPECT_EQ(store->WriteCount(), 20);
  EXPECT_FALSE(store->LastWriteOk());
  EXPECT_EQ(log.Lines().size(), 1u) << "twenty failed writes, one warning";
  EXPECT_FALSE(fs::exists(File()));

  fs::remove(blocker);
  // This success ends the run of failures, so the next failed write is allowed to warn again.
  store->SetInt("score", 100);
  EXPECT_TRUE(store->LastWriteOk());
  fs::create_directory(blocker);
  store->SetInt("score", 200);
  store->SetInt("score", 300);
  EXPECT_EQ(log.Lines().size(), 2u) << "a failure after a success is said again";
  // The file still has the last value that was written, 100, while the open store already holds
  // 300.
  EXPECT_EQ(PreferenceStore(File()).GetInt("score"), 100);

  // The last change is not lost when the game closes normally and the write can be done by then.
  fs::remove(blocker);
  // Destroying the store tries the pending write once more. Only the latest value, 300, is
  // written; 200 never reaches the file.
  store.reset();
  EXPECT_EQ(PreferenceStore(File()).GetInt("score"), 300);
  EXPECT_EQ(log.Lines().size(), 2u);
}

TEST_F(PreferenceStoreTest, SeveralBadFilesAreAllKept) {
  const std::vector<std::string> versions = {"first {", "second [", "third \""};
  // The three files go bad one right after another in the same process, so the kept names must
  // differ even then, or a later file would replace an earlier one.
  for (const std::string& bytes : versions) {
    WriteBytes(File(), bytes);
    PreferenceStore store(File());
  }
  std::vector<fs::path> kept = Entries(dir_.Path(), "prefs.json.bad-");
  ASSERT_EQ(kept.size(), versions.size());
  std::vector<std::string> contents;
  for (const fs::path& path : kept) contents.push_back(ReadBytes(path));
  // The order of the kept names need not be the order of creation, so contents are compared
  // sorted. This works because `versions` is itself listed in sorted order.
  std::sort(contents.begin(), contents.end());
  EXPECT_EQ(contents, versions);
}

TEST_F(PreferenceStoreTest, AFolderInPlaceOfTheFileIsMovedAside) {
  fs::create_directory(File());
  WriteBytes(File() / "inside", "kept");
  LogCapture log;
  PreferenceStore store(File());
  EXPECT_TRUE(log.Contains("cannot be read"));
  store.SetInt("a", 1);
  EXPECT_TRUE(store.LastWriteOk());
  std::vector<fs::path> kept = Entries(dir_.Path(), "prefs.json.bad-");
  ASSERT_EQ(kept.size(), 1u);
  // The folder was moved whole, with the file inside it intact.
  EXPECT_EQ(ReadBytes(kept[0] / "inside"), "kept");
  EXPECT_EQ(PreferenceStore(File()).GetInt("a"), 1);
}

TEST_F(PreferenceStoreTest, TemporaryFilesOfDeadWritersAreIgnoredAndRemoved) {
  {
    PreferenceStore store(File());
    store.SetInt("a", 1);
  }
  pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) ::_exit(0);
  // Once the child has been waited for, its process id no longer belongs to a process. Before
  // that, an exited child still occupies its entry in the process table.
  ASSERT_EQ(::waitpid(child, nullptr, 0), child);
  fs::path dead = File();
  dead += ".tmp-" + std::to_string(child);
  fs::path alive = File();
  alive += ".tmp-" + std::to_string(::getppid());  // whoever started the tests is still running
  // Both leftovers hold another value for "a", so reading 1 below proves that neither was taken
  // for the real file.
  WriteBytes(dead, "{\"a\": 2, \"b\"");
  WriteBytes(alive, "{\"a\": 3}");

  LogCapture log;
  PreferenceStore store(File());
  EXPECT_EQ(store.GetInt("a"), 1);
  EXPECT_FALSE(store.HasKey("b"));
  EXPECT_TRUE(log.Lines().empty());
  EXPECT_FALSE(fs::exists(dead));
  EXPECT_TRUE(fs::exists(alive));  // a live writer may be about to rename it
}

TEST_F(PreferenceStoreTest, RefusesValuesTheFileCannotHold) {
  {
    PreferenceStore store(File());
    store.SetInt("keep", 1);
  }
  const std::string before = ReadBytes(File());
  PreferenceStore store(File());
  // The capture begins after the store has loaded, so the five lines counted below come from the
  // five refused sets alone.
  LogCapture log;

  store.SetFloat("nan", std::numeric_limits<float>::quiet_NaN());
  EXPECT_FALSE(store.LastWriteOk());
  store.SetFloat("inf", std::numeric_limits<float>::infinity());
  EXPECT_FALSE(store.LastWriteOk());
  store.SetString("bad text", "caf\xe9");           // Latin-1, not UTF-8
  store.SetString("bad\xc0\xafkey", "fine");        // overlong encoding of '/'
  // These three bytes would encode U+D800, which is not a valid character on its own in UTF-8.
  store.SetString("surrogate", "\xed\xa0\x80");     // a UTF-16 surrogate half
  EXPECT_FALSE(store.LastWriteOk());
  EXPECT_EQ(log.Lines().size(), 5u);
  EXPECT_TRUE(log.Contains("\"nan\""));
  EXPECT_TRUE(log.Contains("not valid UTF-8"));
  // A refused value does not enter memory either, unlike a valid value whose write fails.
  EXPECT_EQ(store.Keys(), std::vector<std::string>{"keep"});
  EXPECT_EQ(ReadBytes(File()), before);

  store.SetFloat("ok", -0.5f);
  // An accepted change that is written clears the earlier failure.
  EXPECT_TRUE(store.LastWriteOk());
  log.Clear();
  EXPECT_EQ(PreferenceStore(File()).GetFloat("ok"), -0.5f);
  EXPECT_TRUE(log.Lines().empty());
}

TEST_F(PreferenceStoreTest, FloatsReadBackExactly) {
  // The values include fractions without an exact binary form, and both ends of the range down to
  // the smallest subnormal. 16777217 is 2^24 + 1, which a float cannot hold, so the literal is
  // already rounded to 16777216.
  const std::vector<float> values = {0.1f,
                                     1.0f / 3.0f,
                                     -2.75e-3f,
                                     16777217.0f,
                                     std::numeric_limits<float>::max(),
                                     std::numeric_limits<float>::lowest(),
                                     std::numeric_limits<float>::min(),
                                     std::numeric_limits<float>::denorm_min()};
  {
    PreferenceStore store(File());
    for (std::size_t i = 0; i < values.size(); ++i) store.SetFloat("f" + std::to_string(i), values[i]);
  }
  PreferenceStore store(File());
  for (std::size_t i = 0; i < values.size(); ++i) {
    // The comparison is exact on purpose: a tolerance would hide digits lost in the text form.
    EXPECT_EQ(store.GetFloat("f" + std::to_string(i)), values[i]) << i;
  }
}

TEST_F(PreferenceStoreTest, WriteIntoReadOnlyFolderKeepsTheOldFile) {
  if (::geteuid() == 0) GTEST_SKIP() << "root ignores folder permissions";
  {
    PreferenceStore store(File());
    store.SetInt("score", 100);
  }
  const std::string before = ReadBytes(File());
  // Without write permission on the folder no file can be created or renamed in it, although
  // prefs.json itself stays writable.
  fs::permissions(dir_.Path(), fs::perms::owner_read | fs::perms::owner_exec);

  PreferenceStore store(File());
  LogCapture log;
  store.SetInt("score", 200);
  EXPECT_FALSE(store.LastWriteOk());
  EXPECT_EQ(store.GetInt("score"), 200);  // this session still sees the change
  ASSERT_EQ(log.Lines().size(), 1u);
  EXPECT_NE(log.Lines()[0].find(File().string()), std::string::npos) << log.Lines()[0];
  EXPECT_NE(log.Lines()[0].find("Permission denied"), std::string::npos) << log.Lines()[0];

  fs::permissions(dir_.Path(), fs::perms::owner_all);
  EXPECT_EQ(ReadBytes(File()), before);
  // Getting the permission back does not trigger a write by itself; the file keeps 100 until the
  // next set.
  EXPECT_EQ(PreferenceStore(File()).GetInt("score"), 100);
  store.SetInt("score", 300);  // the folder is writable again
  EXPECT_TRUE(store.LastWriteOk());
  EXPECT_EQ(PreferenceStore(File()).GetInt("score"), 300);
}

TEST_F(PreferenceStoreTest, FullDiskKeepsTheOldFileAndLeavesNoTemporary) {
  {
    PreferenceStore store(File());
    store.SetInt("score", 100);
  }
  const std::string before = ReadBytes(File());
  // A file size limit makes write() fail part-way like a full disk, even for root. It is set in a
  // child so the test process keeps its own limits.
  pid_t child = ::fork();
  ASSERT_GE(child, 0);
  // Growing a file past the limit raises SIGXFSZ, which ends the process by default. With the
  // signal ignored, write() returns an error that the store can handle.
  if (child == 0) {
    ::signal(SIGXFSZ, SIG_IGN);
    rlimit limit{};
    // At 1024 bytes the limit lies well below the 8000 characters stored next, so the write cannot
    // complete.
    limit.rlim_cur = limit.rlim_max = 1024;
    if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) ::_exit(10);
    Log::SetStderr(false);
    PreferenceStore store(File());
    store.SetString("text", std::string(8000, 'y'));
    int failures = 0;
    if (store.LastWriteOk()) failures |= 1;
    if (store.GetString("text").size() != 8000) failures |= 2;
    ::_exit(failures);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(ReadBytes(File()), before);
  // The failed writer has to remove its own unfinished temporary file.
  EXPECT_TRUE(Entries(dir_.Path(), "prefs.json.tmp-").empty());
}

TEST_F(PreferenceStoreTest, BadFileThatCannotBeMovedIsKeptBeforeTheFirstSave) {
  if (::geteuid() == 0) GTEST_SKIP() << "root ignores folder permissions";
  const std::string bad = "{\"MusicOn\": tru";
  WriteBytes(File(), bad);
  // The folder is locked before the store opens, so the rename that would keep the bad file aside
  // fails during loading.
  fs::permissions(dir_.Path(), fs::perms::owner_read | fs::perms::owner_exec);

  LogCapture log;
  PreferenceStore store(File());
  EXPECT_TRUE(store.Keys().empty());
  ASSERT_EQ(log.Lines().size(), 1u);
  EXPECT_NE(log.Lines()[0].find("could not keep it aside"), std::string::npos) << log.Lines()[0];
  EXPECT_EQ(ReadBytes(File()), bad);

  store.SetInt("a", 1);  // still read-only: neither kept aside nor overwritten
  EXPECT_FALSE(store.LastWriteOk());
  EXPECT_EQ(ReadBytes(File()), bad);

  fs::permissions(dir_.Path(), fs::perms::owner_all);
  // The store must still remember the unsaved bad file here: it first moves that file aside and
  // only then puts the new one in its place. In the opposite order the old contents would be lost.
  store.SetInt("a", 2);
  EXPECT_TRUE(store.LastWriteOk());
  std::vector<fs::path> kept = Entries(dir_.Path(), "prefs.json.bad-");
  ASSERT_EQ(kept.size(), 1u);
  EXPECT_EQ(ReadBytes(kept[0]), bad);
  EXPECT_EQ(PreferenceStore(File()).GetInt("a"), 2);
}

// The text written with counter i: long enough that each write spans several KB, and built from
// i throughout so a torn or mixed file cannot pass for a whole one.
std::string TextFor(int i) {
  // For i = 7 the start "round 7:" has 8 characters, and 2996 repeats of " 7" bring the text to
  // exactly 6000.
  std::string text = "round " + std::to_string(i) + ":";
  while (text.size() < 6000) text += " " + std::to_string(i);
  return text;
}

// The i that `text` was built from, or -1 when it is not exactly TextFor(i) for any i.
int RoundOf(const std::string& text) {
  int i = -1;
  // sscanf looks only at the beginning, so the whole text is then rebuilt from the number and
  // compared. A text cut short, or with another round's digits in it, gives -1.
  if (std::sscanf(text.c_str(), "round %d:", &i) != 1 || i < 0) return -1;
  return text == TextFor(i) ? i : -1;
}

TEST_F(PreferenceStoreTest, KilledWriterAlwaysLeavesAWholeFile) {
  {
    PreferenceStore store(File());
    store.SetInt("counter", 0);
    store.SetString("text", TextFor(0));
  }
  // Taken before the fork, so that the child can tell whether its parent is still the same
  // process.
  const pid_t parent = ::getpid();
  // The fixed seed repeats the same delays of 2 to 50 ms on each run, though the exact point where
  // a kill lands still depends on scheduling.
  std::mt19937 random(20261223);
  std::uniform_int_distribution<long> delayMicroseconds(2000, 50000);
  int lastCounter = 0;
  int lastText = 0;
  for (int round = 0; round < 60; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // Only the child runs here; it never returns into the test framework and dies by SIGKILL.
      ::prctl(PR_SET_PDEATHSIG, SIGKILL);
      // The request for a death signal covers only a parent that dies after it was made. If the
      // parent was already gone, the parent id has changed and the child must leave by itself.
      if (::getppid() != parent) ::_exit(3);
      PreferenceStore store(File());
      // Resume from the last round whose two writes both landed, so the pair stays in step.
      int i = RoundOf(store.GetString("text"));
      if (i < 0) ::_exit(4);
      for (;;) {
        ++i;
        // The counter goes first, so it can only be level with the text or one ahead. After a kill
        // at counter 8 and text 7, the next child resumes from 7, sets the counter to 8 again,
        // which changes nothing, and then writes text 8.
        store.SetInt("counter", i);
        store.SetString("text", TextFor(i));
      }
    }
    long delay = delayMicroseconds(random);
    // Splits microseconds into seconds and nanoseconds: 12345 becomes 0 s and 12345000 ns.
    timespec pause{delay / 1000000, (delay % 1000000) * 1000};
    // An interrupted nanosleep stores the time left in `pause`, so the loop sleeps only for the
    // rest.
    while (::nanosleep(&pause, &pause) != 0 && errno == EINTR) {
    }
    ASSERT_EQ(::kill(child, SIGKILL), 0);
    int status = 0;
    // The child must be gone before the store is opened below, both so that nothing writes any
    // more and so that its temporary file counts as left by a dead writer.
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped by itself with status " << status;

    LogCapture log;
    PreferenceStore store(File());
    ASSERT_TRUE(log.Lines().empty()) << log.Lines()[0];
    ASSERT_TRUE(store.HasKey("counter"));
    ASSERT_TRUE(store.HasKey("text"));
    int counter = store.GetInt("counter", -1);
    int text = RoundOf(store.GetString("text"));
    ASSERT_GE(text, 0) << "torn text";
    // Each Set is its own write, so a kill between the two leaves the counter one ahead.
    ASSERT_TRUE(counter == text || counter == text + 1) << counter << " vs " << text;
    // Values may not go backwards from round to round, which would mean that a finished write had
    // been lost.
    ASSERT_GE(counter, lastCounter);
    ASSERT_GE(text, lastText);
    lastCounter = counter;
    lastText = text;
    // A temporary file left by the killed child has been removed by opening the store above.
    EXPECT_TRUE(Entries(dir_.Path(), "prefs.json.tmp-").empty());
    EXPECT_TRUE(Entries(dir_.Path(), "prefs.json.bad-").empty());
  }
  // Guards against an empty success: if each kill came before the first write, all the checks
  // above would pass without testing anything.
  EXPECT_GT(lastCounter, 0) << "the writer never got a write done";
}

}  // namespace
}  // namespace engine
