// Key-file operations on key files of 10^4, 10^5 and 10^6 keys (14-byte keys, 11 keys per node, the widest
// node the format allows): keyed lookup, a next-key scan by single next and by multi-fetch, insert and delete.
// Every operation goes to the file as the engine always does (nothing is cached between operations).
//
//   cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release -DBRIMLA_TESTS=OFF
//   cmake --build build-release --target bench_keyfile_bench && build-release/bench/bench_keyfile_bench
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "brimla/data/filetable.h"
#include "brimla/data/keyfile.h"
#include "brimla/data/keyinsert.h"

namespace {

constexpr int keyLength = 14;
constexpr int keysPerNode = 11;
constexpr int updatesPerRun = 5000;

// The key of a record: ten digits that scatter the record numbers over the key order, then the record number.
std::string keyOf(std::uint32_t record) {
  char digits[16];
  std::snprintf(digits, sizeof digits, "%010llu",
                static_cast<unsigned long long>((std::uint64_t{record} * 2654435761u) % 10000000000ull));
  std::string key(digits, 10);
  key.push_back(static_cast<char>(record >> 24));
  key.push_back(static_cast<char>(record >> 16));
  key.push_back(static_cast<char>(record >> 8));
  key.push_back(static_cast<char>(record));
  return key;
}

unsigned char* bytesOf(std::string& key) { return reinterpret_cast<unsigned char*>(key.data()); }

// A key file of `keys` keys inserted in record order, opened once and kept for every benchmark of its size.
class BenchKeyFile {
 public:
  static BenchKeyFile& of(std::int64_t keys) {
    static std::map<std::int64_t, std::unique_ptr<BenchKeyFile>> files;
    std::unique_ptr<BenchKeyFile>& file = files[keys];
    if (file == nullptr) file.reset(new BenchKeyFile(static_cast<std::uint32_t>(keys)));
    return *file;
  }
  ~BenchKeyFile() {
    closeFile(slot_);
    std::remove(path_.c_str());
    rmdir(folder_.c_str());
  }
  BenchKeyFile(const BenchKeyFile&) = delete;
  BenchKeyFile& operator=(const BenchKeyFile&) = delete;

  std::int16_t slot() const { return slot_; }
  std::uint32_t keys() const { return keys_; }
  // A stored key, picked by a simple generator.
  std::string anyKey() {
    pick_ = pick_ * 6364136223846793005ull + 1442695040888963407ull;
    return keyOf(static_cast<std::uint32_t>((pick_ >> 33) % keys_) + 1);
  }

 private:
  explicit BenchKeyFile(std::uint32_t keys) : keys_(keys) {
    char folder[] = "/tmp/keybench.XXXXXX";
    if (mkdtemp(folder) == nullptr) throw std::runtime_error("no temporary folder");
    folder_ = folder;
    path_ = folder_ + "/KEYS.DAT";
    writeEmpty(keys / 3 + 16);
    if (openFile(path_.c_str(), 1, slot_) != FS_OK) throw std::runtime_error("cannot open " + path_);
    fileTable[slot_].kind = 'K';
    fileTable[slot_].recordLength = static_cast<std::uint16_t>(indexNodeLength(keyLength, keysPerNode));
    for (std::uint32_t record = 1; record <= keys; ++record) {
      std::string key = keyOf(record);
      if (insertKey(bytesOf(key), slot_) != FS_OK) throw std::runtime_error("insert failed");
    }
  }

  void writeEmpty(std::uint32_t capacity) {
    const std::size_t length = indexNodeLength(keyLength, keysPerNode);
    std::vector<unsigned char> bytes((std::size_t{capacity} + 1) * length, neverUsedByte);
    std::memset(bytes.data(), 0, length);
    IndexHeader header;
    header.nextFree = 1;
    header.capacity = static_cast<std::int32_t>(capacity);
    header.keyLength = keyLength;
    header.keysPerNode = keysPerNode;
    header.maxLevels = maxIndexLevels;
    header.toBytes(bytes.data());
    std::FILE* file = std::fopen(path_.c_str(), "wb");
    if (file == nullptr || std::fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size()) {
      throw std::runtime_error("cannot write " + path_);
    }
    std::fclose(file);
  }

  std::string folder_;
  std::string path_;
  std::uint32_t keys_;
  std::int16_t slot_ = -1;
  std::uint64_t pick_ = 1;
};

void BM_KeyedLookup(benchmark::State& state) {
  BenchKeyFile& file = BenchKeyFile::of(state.range(0));
  for (auto _ : state) {
    std::string key = file.anyKey();
    if (searchKey(bytesOf(key), keyLength, searchExact, file.slot()) < 1) state.SkipWithError("key not found");
  }
  state.SetItemsProcessed(state.iterations());
}

// The next key after the one found last, through the whole file and round again.
void BM_NextKeyScan(benchmark::State& state) {
  BenchKeyFile& file = BenchKeyFile::of(state.range(0));
  std::string key(keyLength, '\0');
  for (auto _ : state) {
    if (searchKey(bytesOf(key), keyLength, searchNext, file.slot()) < 1) key.assign(keyLength, '\0');
  }
  state.SetItemsProcessed(state.iterations());
}

// Pages of `state.range(1)` keys, each from the last key of the page before.
void BM_MultiFetchScan(benchmark::State& state) {
  BenchKeyFile& file = BenchKeyFile::of(state.range(0));
  const int page = static_cast<int>(state.range(1));
  std::vector<unsigned char> keys(static_cast<std::size_t>(page + 1) * keyLength, 0);
  std::int64_t fetched = 0;
  for (auto _ : state) {
    const std::int32_t count = searchKey(keys.data(), keyLength, static_cast<std::int16_t>(page), file.slot());
    if (count < page) {
      std::memset(keys.data(), 0, keyLength);
    } else {
      std::memmove(keys.data(), keys.data() + static_cast<std::size_t>(count - 1) * keyLength, keyLength);
    }
    fetched += count;
  }
  state.SetItemsProcessed(fetched);
}

// New keys; the file is given back its size afterwards.
void BM_Insert(benchmark::State& state) {
  BenchKeyFile& file = BenchKeyFile::of(state.range(0));
  std::uint32_t record = file.keys();
  for (auto _ : state) {
    std::string key = keyOf(++record);
    if (insertKey(bytesOf(key), file.slot()) != FS_OK) state.SkipWithError("insert failed");
  }
  for (std::uint32_t added = file.keys() + 1; added <= record; ++added) {
    std::string key = keyOf(added);
    deleteKey(bytesOf(key), file.slot());
  }
  state.SetItemsProcessed(state.iterations());
}

// Stored keys, each once; they are put back afterwards.
void BM_Delete(benchmark::State& state) {
  BenchKeyFile& file = BenchKeyFile::of(state.range(0));
  const std::uint32_t stride = file.keys() / updatesPerRun;
  std::uint32_t record = 0;
  for (auto _ : state) {
    record += stride;
    std::string key = keyOf(record);
    if (deleteKey(bytesOf(key), file.slot()) != FS_OK) state.SkipWithError("delete failed");
  }
  for (std::uint32_t deleted = stride; deleted <= record; deleted += stride) {
    std::string key = keyOf(deleted);
    insertKey(bytesOf(key), file.slot());
  }
  state.SetItemsProcessed(state.iterations());
}

void sizes(benchmark::internal::Benchmark* benchmark) {
  for (std::int64_t keys : {10'000, 100'000, 1'000'000}) benchmark->Arg(keys);
}
void pagedSizes(benchmark::internal::Benchmark* benchmark) {
  for (std::int64_t keys : {10'000, 100'000, 1'000'000}) benchmark->Args({keys, 20});
}

BENCHMARK(BM_KeyedLookup)->Apply(sizes);
BENCHMARK(BM_NextKeyScan)->Apply(sizes);
BENCHMARK(BM_MultiFetchScan)->Apply(pagedSizes);
BENCHMARK(BM_Insert)->Apply(sizes)->Iterations(updatesPerRun);
BENCHMARK(BM_Delete)->Apply(sizes)->Iterations(updatesPerRun);

}  // namespace

BENCHMARK_MAIN();
