// The record engine beside SQLite, on the same records and keys: keyed lookup, a next-key scan of the whole file
// by single next and by multi-fetch, insert and delete, at 10^4, 10^5 and 10^6 records.
//
// The engine: a data file of 64-byte employee records with one primary key file (employee number), opened as a
// file set from its register and used through recordOp and searchKey, as the suite uses them; it never calls
// fsync and caches nothing between operations. SQLite: one table with the record number as its rowid and an
// index on the employee number, prepared statements, every operation its own transaction, WAL with
// synchronous=NORMAL (SqliteTable); for inserts and deletes also the same with synchronous=OFF (SqliteSyncOff),
// which like the engine never syncs. Each size is set up once, in a temporary folder that goes at exit.
//
//   build-bench/bench/bench_engine_vs_sqlite_bench [google benchmark flags]
//   build-bench/bench/bench_engine_vs_sqlite_bench --syscall-trace SIZE...
// The second form runs a fixed number of each operation per size and store, each behind a marker call
// (access("@operation store size")), for bench/engine_vs_sqlite.py to count the system calls under strace; it
// also prints each size's key-file levels and the descriptor the key file is open on.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <system_error>
#include <type_traits>
#include <utility>
#include <vector>

#include "brimla/data/fields.h"
#include "brimla/data/fileregister.h"
#include "brimla/data/filetable.h"
#include "brimla/data/keyfile.h"
#include "brimla/data/recordop.h"
#include "tools/suitegen/registerfiles.h"

namespace {

constexpr int updatesPerRun = 2000;  // inserts or deletes timed per run; the file gets its size back afterwards
constexpr int fetchPage = 20;        // keys per multi-fetch
constexpr int tracedOperations = 100;

// the records both stores hold

struct Employee {
  std::int32_t record = 0;  // the engine's record number, SQLite's rowid
  std::int32_t number = 0;  // the key: unique, scattered over the records
  char name[21] = {};
  char department[11] = {};
  double pay = 0;
};

Employee employeeOf(std::uint32_t record) {
  static const char* const departments[] = {"SALES", "ADMIN", "STORES", "PAYROLL", "WORKSHOP"};
  Employee e;
  e.record = static_cast<std::int32_t>(record);
  e.number = static_cast<std::int32_t>((std::uint64_t{record} * 2654435761u) & 0x7FFFFFFF);  // a bijection
  std::snprintf(e.name, sizeof e.name, "Employee %07u", record);
  std::snprintf(e.department, sizeof e.department, "%s", departments[record % 5]);
  e.pay = (record % 1000) * 12.5;
  return e;
}

void require(bool ok, const std::string& what) {
  if (!ok) throw std::runtime_error(what);
}

// the engine: register BNCHccFR.DAT, data file BNCHcc01.DAT, key file BNCHcc02.DAT

constexpr char modulePrefix[] = "BNCH";
constexpr int keyLength = 8;  // employee number (L) and record number
constexpr int keysPerNode = 11;
constexpr int loadFill = 8;  // keys per node of the bulk-loaded key file, as a tree kept by inserts is filled

class RecordFiles {
 public:
  using Cursor = std::array<unsigned char, keyLength>;  // the last key fetched; zero bytes before the first

  RecordFiles(const std::string& folder, const std::string& company, std::uint32_t records) : company_(company) {
    writeFiles(folder, records);
    require(openFileSet(modulePrefix, company_.c_str(), requests_, 1, 1, 0, 0) == 0, "cannot open the file set");
  }
  ~RecordFiles() { closeFileList(requests_); }
  RecordFiles(const RecordFiles&) = delete;
  RecordFiles& operator=(const RecordFiles&) = delete;

  bool lookup(std::int32_t number, Employee& found) {
    unsigned char key[2 * keyLength] = {};
    storeBig32(key, static_cast<std::uint32_t>(number));
    return read(searchKey(key, 4, searchExact, keySlot_), found);
  }

  // The count keys after the cursor (a single next for 1, a multi-fetch for more) with their records; fewer at
  // the end of the file; -1 for a failure.
  int fetch(Cursor& cursor, int count, Employee* found) {
    unsigned char keys[(fetchPage + 1) * keyLength];
    std::memcpy(keys, cursor.data(), keyLength);
    const auto mode = count == 1 ? searchNext : static_cast<std::int16_t>(count);
    const std::int32_t answer = searchKey(keys, keyLength, mode, keySlot_);
    if (count == 1 && answer == -FS_KEY_NOT_FOUND) return 0;
    const int fetched = count == 1 ? 1 : answer;
    if (answer < 0) return -1;
    for (int k = 0; k < fetched; ++k) {
      if (!read(static_cast<std::int32_t>(loadBig32(keys + k * keyLength + 4)), found[k])) return -1;
    }
    if (fetched > 0) std::memcpy(cursor.data(), keys + (fetched - 1) * keyLength, keyLength);
    return fetched;
  }

  // Adds the employee; true when it became the record the employee names.
  bool add(const Employee& e) {
    if (clearRecord(2, dataSlot_) != FS_OK || putField(2, 1, &e.number, dataSlot_) != FS_OK ||
        putField(2, 2, e.name, dataSlot_) != FS_OK || putField(2, 3, e.department, dataSlot_) != FS_OK ||
        putField(2, 4, &e.pay, dataSlot_) != FS_OK) {
      return false;
    }
    std::int32_t record = 0;
    return recordOp(2, record, dataSlot_, 'A') == FS_OK && record == e.record;
  }

  bool remove(std::int32_t record) { return recordOp(2, record, dataSlot_, 'D') == FS_OK; }

  int levels() {
    IndexHeader header;
    unsigned char raw[indexHeaderSize];
    return readIndexHeader(header, raw, keySlot_) == FS_OK ? header.levels : -1;
  }

  // The descriptor the key file is open on (for the trace), -1 when none is found.
  int keyFileDescriptor() const {
    const std::string name = std::string(modulePrefix) + company_ + "02.DAT";
    std::error_code failed;
    for (const auto& link : std::filesystem::directory_iterator("/proc/self/fd", failed)) {
      if (std::filesystem::read_symlink(link.path(), failed).filename() == name) {
        return std::atoi(link.path().filename().c_str());
      }
    }
    return -1;
  }

 private:
  // The record a search answered, read with recordOp as the suite reads it.
  bool read(std::int32_t record, Employee& found) {
    if (record < 1 || recordOp(2, record, dataSlot_, 'G') != FS_OK) return false;
    found.record = record;
    return getField(2, 1, &found.number, dataSlot_) == FS_OK && getField(2, 2, found.name, dataSlot_) == FS_OK &&
           getField(2, 3, found.department, dataSlot_) == FS_OK && getField(2, 4, &found.pay, dataSlot_) == FS_OK;
  }

  void writeFiles(const std::string& folder, std::uint32_t records) const {
    suitegen::FileDefinition data;
    data.file = 1;
    data.recordLength = 64;
    data.capacity = records + updatesPerRun + 16;
    data.keyFiles = {{2, 'P'}};
    data.recordSet2 = {{1, 'L', 4, 'P'}, {2, 'T', 20, ' '}, {3, 'T', 10, ' '}, {4, 'F', 4, ' '}};
    suitegen::FileDefinition index;
    index.file = 2;
    index.kind = 'K';
    index.recordLength = suitegen::nodeLength(keyLength, keysPerNode);
    index.capacity = records / 4 + updatesPerRun + 64;
    index.recordSet1 = {{1, 'L', 4, ' '}};
    suitegen::RegisterFiles files(std::string(modulePrefix) + company_ + "FR.DAT");
    files.define(data);
    files.define(index);
    suitegen::DataFile& rows = files.data(data.file);
    for (std::uint32_t record = 1; record <= records; ++record) {
      const Employee e = employeeOf(record);
      rows.row(record).integer(1, e.number).text(2, e.name).text(3, e.department).number(4, e.pay);
    }
    files.index(index.file, {.keysPerNode = keysPerNode, .fill = loadFill});
    files.write(folder);
  }

  std::string company_;
  std::int16_t dataSlot_ = -1;
  std::int16_t keySlot_ = -1;
  FileRequest requests_[3] = {{1, 1, &dataSlot_}, {2, 1, &keySlot_}, {0, 0, nullptr}};
};

// SQLite: table employee(record INTEGER PRIMARY KEY, ...) with an index on number

class SqliteTable {
 public:
  using Cursor = std::int64_t;  // the last employee number fetched; 0 before the first (every number is above)

  // synchronous: the value of PRAGMA synchronous (NORMAL syncs the WAL at checkpoints, OFF never).
  SqliteTable(const std::string& path, std::uint32_t records, const char* synchronous = "NORMAL") {
    require(sqlite3_open(path.c_str(), &db_) == SQLITE_OK, "cannot open " + path);
    execute(std::string("PRAGMA journal_mode=WAL; PRAGMA synchronous=") + synchronous + ";" +
            "CREATE TABLE employee(record INTEGER PRIMARY KEY, number INTEGER NOT NULL, name TEXT NOT NULL,"
            " department TEXT NOT NULL, pay REAL NOT NULL)");
    const char* columns = "SELECT record, number, name, department, pay FROM employee ";
    lookup_ = prepare(std::string(columns) + "WHERE number = ?1");
    fetch_ = prepare(std::string(columns) + "WHERE number > ?1 ORDER BY number LIMIT ?2");
    insert_ = prepare("INSERT INTO employee VALUES (?1, ?2, ?3, ?4, ?5)");
    remove_ = prepare("DELETE FROM employee WHERE record = ?1");
    execute("BEGIN");
    for (std::uint32_t record = 1; record <= records; ++record) require(add(employeeOf(record)), "cannot load");
    execute("COMMIT; CREATE INDEX employee_number ON employee(number); PRAGMA wal_checkpoint(TRUNCATE)");
  }
  ~SqliteTable() {
    for (sqlite3_stmt* statement : {lookup_, fetch_, insert_, remove_}) sqlite3_finalize(statement);
    sqlite3_close(db_);
  }
  SqliteTable(const SqliteTable&) = delete;
  SqliteTable& operator=(const SqliteTable&) = delete;

  bool lookup(std::int32_t number, Employee& found) {
    sqlite3_bind_int(lookup_, 1, number);
    const bool ok = sqlite3_step(lookup_) == SQLITE_ROW;
    if (ok) readRow(lookup_, found);
    sqlite3_reset(lookup_);
    return ok;
  }

  int fetch(Cursor& cursor, int count, Employee* found) {
    sqlite3_bind_int64(fetch_, 1, cursor);
    sqlite3_bind_int(fetch_, 2, count);
    int fetched = 0;
    int step = SQLITE_ROW;
    while (fetched < count && (step = sqlite3_step(fetch_)) == SQLITE_ROW) readRow(fetch_, found[fetched++]);
    sqlite3_reset(fetch_);
    if (step != SQLITE_ROW && step != SQLITE_DONE) return -1;
    if (fetched > 0) cursor = found[fetched - 1].number;
    return fetched;
  }

  bool add(const Employee& e) {
    sqlite3_bind_int(insert_, 1, e.record);
    sqlite3_bind_int(insert_, 2, e.number);
    sqlite3_bind_text(insert_, 3, e.name, -1, SQLITE_STATIC);
    sqlite3_bind_text(insert_, 4, e.department, -1, SQLITE_STATIC);
    sqlite3_bind_double(insert_, 5, e.pay);
    return stepOnce(insert_);
  }

  bool remove(std::int32_t record) {
    sqlite3_bind_int(remove_, 1, record);
    return stepOnce(remove_) && sqlite3_changes(db_) == 1;
  }

 private:
  void execute(const std::string& sql) {
    require(sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK, sqlite3_errmsg(db_));
  }
  sqlite3_stmt* prepare(const std::string& sql) {
    sqlite3_stmt* statement = nullptr;
    require(sqlite3_prepare_v2(db_, sql.c_str(), -1, &statement, nullptr) == SQLITE_OK, sqlite3_errmsg(db_));
    return statement;
  }
  static bool stepOnce(sqlite3_stmt* statement) {
    const bool ok = sqlite3_step(statement) == SQLITE_DONE;
    sqlite3_reset(statement);
    return ok;
  }
  static void readRow(sqlite3_stmt* row, Employee& e) {
    e.record = sqlite3_column_int(row, 0);
    e.number = sqlite3_column_int(row, 1);
    std::snprintf(e.name, sizeof e.name, "%s", reinterpret_cast<const char*>(sqlite3_column_text(row, 2)));
    std::snprintf(e.department, sizeof e.department, "%s", reinterpret_cast<const char*>(sqlite3_column_text(row, 3)));
    e.pay = sqlite3_column_double(row, 4);
  }

  sqlite3* db_ = nullptr;
  sqlite3_stmt* lookup_ = nullptr;
  sqlite3_stmt* fetch_ = nullptr;
  sqlite3_stmt* insert_ = nullptr;
  sqlite3_stmt* remove_ = nullptr;
};

// The write peer: SQLite as above with synchronous=OFF, so that neither store syncs.
class SqliteSyncOff : public SqliteTable {
 public:
  SqliteSyncOff(const std::string& path, std::uint32_t records) : SqliteTable(path, records, "OFF") {}
};

// the shared fixture: both stores of one size

// The process's folder for every size, removed with everything in it at exit. The engine finds its register
// through AUSER; the platform's registry files are kept in it too.
class BenchFolder {
 public:
  BenchFolder() {
    char pattern[] = "/tmp/enginebench.XXXXXX";
    require(mkdtemp(pattern) != nullptr, "no temporary folder");
    path_ = pattern;
    setenv("AUSER", (path_ + "/").c_str(), 1);
    for (const char* hive : {"PLATFORM_REGISTRY_HKCU", "PLATFORM_REGISTRY_HKLM", "PLATFORM_REGISTRY_HKCR"}) {
      setenv(hive, (path_ + "/" + hive + ".reg").c_str(), 1);
    }
  }
  ~BenchFolder() { std::filesystem::remove_all(path_); }
  BenchFolder(const BenchFolder&) = delete;
  BenchFolder& operator=(const BenchFolder&) = delete;
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

class BenchFiles {
 public:
  static BenchFiles& of(std::int64_t records) {
    static BenchFolder folder;  // declared first, so it goes after the files
    static std::map<std::int64_t, std::unique_ptr<BenchFiles>> files;
    std::unique_ptr<BenchFiles>& entry = files[records];
    if (entry == nullptr) {
      const std::string company = std::to_string(10 + files.size());  // one register per size
      entry.reset(new BenchFiles(folder.path(), company, static_cast<std::uint32_t>(records)));
    }
    return *entry;
  }

  template <class Store>
  Store& store() {
    if constexpr (std::is_same_v<Store, RecordFiles>) {
      return engine_;
    } else if constexpr (std::is_same_v<Store, SqliteSyncOff>) {
      return sqliteSyncOff_;
    } else {
      return sqlite_;
    }
  }
  std::uint32_t records() const { return records_; }
  // A stored record, picked by a simple generator.
  std::uint32_t anyRecord() {
    pick_ = pick_ * 6364136223846793005ull + 1442695040888963407ull;
    return static_cast<std::uint32_t>((pick_ >> 33) % records_) + 1;
  }

 private:
  BenchFiles(const std::string& folder, const std::string& company, std::uint32_t records)
      : records_(records),
        engine_(folder, company, records),
        sqlite_(folder + "/bench" + company + ".db", records),
        sqliteSyncOff_(folder + "/bench" + company + "off.db", records) {}

  std::uint32_t records_;
  RecordFiles engine_;
  SqliteTable sqlite_;
  SqliteSyncOff sqliteSyncOff_;
  std::uint64_t pick_ = 1;
};

// the operations, one body for both stores

template <class Store>
bool lookupOnce(BenchFiles& files, Store& store) {
  const Employee wanted = employeeOf(files.anyRecord());
  Employee found;
  return store.lookup(wanted.number, found) && found.record == wanted.record;
}

// One step of the scan: the next count records after the cursor, from the start again after the last; -1 for a
// failure.
template <class Store>
int scanStep(Store& store, typename Store::Cursor& cursor, int count) {
  Employee found[fetchPage];
  const int fetched = store.fetch(cursor, count, found);
  if (fetched < count) cursor = typename Store::Cursor{};
  return fetched;
}

// Inserts add new records behind the last, deletes take the last records of the file from the lowest up; either
// is taken back afterwards, which leaves the engine's next free record the one behind the last again.
std::uint32_t firstChanged(const BenchFiles& files, bool adding) {
  return adding ? files.records() + 1 : files.records() - updatesPerRun + 1;
}

template <class Store>
bool change(Store& store, std::uint32_t record, bool adding) {
  return adding ? store.add(employeeOf(record)) : store.remove(static_cast<std::int32_t>(record));
}

// Takes back change(adding) of the records first to end - 1.
template <class Store>
void restore(Store& store, std::uint32_t first, std::uint32_t end, bool adding) {
  for (std::uint32_t record = first; record < end; ++record) {
    require(change(store, record, !adding), "cannot restore record " + std::to_string(record));
  }
}

template <class Store>
void keyedLookup(benchmark::State& state) {
  BenchFiles& files = BenchFiles::of(state.range(0));
  Store& store = files.store<Store>();
  for (auto _ : state) {
    if (!lookupOnce(files, store)) state.SkipWithError("lookup failed");
  }
  state.SetItemsProcessed(state.iterations());
}

// One pass over the whole file from its first key, count keys a step.
template <class Store, int count>
void nextKeyScan(benchmark::State& state) {
  Store& store = BenchFiles::of(state.range(0)).store<Store>();
  typename Store::Cursor cursor{};
  std::int64_t fetched = 0;
  for (auto _ : state) {
    const int step = scanStep(store, cursor, count);
    if (step < 0) state.SkipWithError("scan failed");
    fetched += step;
  }
  state.SetItemsProcessed(fetched);
}

template <class Store, bool adding>
void update(benchmark::State& state) {
  BenchFiles& files = BenchFiles::of(state.range(0));
  Store& store = files.store<Store>();
  const std::uint32_t first = firstChanged(files, adding);
  std::uint32_t record = first;
  for (auto _ : state) {
    if (!change(store, record++, adding)) state.SkipWithError(adding ? "insert failed" : "delete failed");
  }
  restore(store, first, record, adding);
  state.SetItemsProcessed(state.iterations());
}

// Benchmarks are named operation/store/records, both stores of one operation and size side by side.
constexpr std::int64_t updates = updatesPerRun;
using Body = void (*)(benchmark::State&);
struct Operation {
  const char* name;
  Body engine;
  Body sqlite;
  Body sqliteSyncOff;                                // none: a read, compared with SqliteTable only
  std::int64_t (*iterations)(std::int64_t records);  // none: as many as the library wants
};
const Operation operations[] = {
    {"lookup", keyedLookup<RecordFiles>, keyedLookup<SqliteTable>, nullptr, nullptr},
    {"next", nextKeyScan<RecordFiles, 1>, nextKeyScan<SqliteTable, 1>, nullptr,
     [](std::int64_t records) { return records; }},
    {"fetch20", nextKeyScan<RecordFiles, fetchPage>, nextKeyScan<SqliteTable, fetchPage>, nullptr,
     [](std::int64_t records) { return records / fetchPage; }},
    {"insert", update<RecordFiles, true>, update<SqliteTable, true>, update<SqliteSyncOff, true>,
     [](std::int64_t) { return updates; }},
    {"delete", update<RecordFiles, false>, update<SqliteTable, false>, update<SqliteSyncOff, false>,
     [](std::int64_t) { return updates; }},
};

// Over repetitions: the fastest, the one least disturbed by the rest of a shared machine.
double fastest(const std::vector<double>& runs) { return *std::min_element(runs.begin(), runs.end()); }

void registerBenchmarks() {
  for (std::int64_t records : {10'000, 100'000, 1'000'000}) {
    for (const Operation& operation : operations) {
      const std::pair<const char*, Body> stores[] = {{"RecordFiles", operation.engine},
                                                     {"SqliteTable", operation.sqlite},
                                                     {"SqliteSyncOff", operation.sqliteSyncOff}};
      for (const auto& [store, body] : stores) {
        if (body == nullptr) continue;
        const std::string name = std::string(operation.name) + "/" + store;
        benchmark::internal::Benchmark* benchmark = benchmark::RegisterBenchmark(name.c_str(), body);
        benchmark->Arg(records)->Unit(benchmark::kMicrosecond)->ComputeStatistics("min", fastest);
        if (operation.iterations != nullptr) benchmark->Iterations(operation.iterations(records));
      }
    }
  }
}

// the system-call trace

// A call that strace shows with its text and that does nothing else: the marker before each operation.
void mark(const std::string& label) { access(("@" + label).c_str(), F_OK); }

// Traces the reads (unless writesOnly) and the writes of one store.
template <class Store>
void traceStore(BenchFiles& files, const char* storeName, bool writesOnly = false) {
  Store& store = files.store<Store>();
  const std::string size = std::to_string(files.records());
  auto each = [&](const char* operation, auto body) {
    for (int n = 0; n < tracedOperations; ++n) {
      mark(std::string(operation) + " " + storeName + " " + size);
      require(body(n), std::string(operation) + " failed");
    }
    mark("idle");
  };
  if (!writesOnly) {
    each("lookup", [&](int) { return lookupOnce(files, store); });
    typename Store::Cursor cursor{};
    each("next", [&](int) { return scanStep(store, cursor, 1) == 1; });
    cursor = typename Store::Cursor{};
    each("fetch20", [&](int) { return scanStep(store, cursor, fetchPage) == fetchPage; });
  }
  for (const bool adding : {true, false}) {
    const std::uint32_t first = firstChanged(files, adding);
    each(adding ? "insert" : "delete", [&](int n) { return change(store, first + n, adding); });
    restore(store, first, first + tracedOperations, adding);
  }
}

int traceSyscalls(int count, char** sizesGiven) {
  for (int i = 0; i < count; ++i) {
    BenchFiles& files = BenchFiles::of(std::atoll(sizesGiven[i]));
    std::printf("levels %u %d\n", files.records(), files.store<RecordFiles>().levels());
    std::printf("keyfile %u %d\n", files.records(), files.store<RecordFiles>().keyFileDescriptor());
    std::fflush(stdout);
    traceStore<RecordFiles>(files, "RecordFiles");
    traceStore<SqliteTable>(files, "SqliteTable");
    traceStore<SqliteSyncOff>(files, "SqliteSyncOff", true);
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc >= 2 && std::strcmp(argv[1], "--syscall-trace") == 0) return traceSyscalls(argc - 2, argv + 2);
  registerBenchmarks();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
