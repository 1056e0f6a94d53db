// Writes a few valid save files as the fuzzer's starting corpus.
#include <cstdio>
#include <string>

#include "core/save/SaveFormat.h"

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  std::string dir = argv[1];
  for (int n = 0; n < 4; ++n) {
    core::SaveFileData d;
    for (int i = 0; i < n * 3; ++i) d.entries.push_back({i * 7919, "{\"value\":" + std::to_string(i) + "}", i % 2 == 0});
    // Both optionals are filled in even for seed0, whose loops add nothing, so that file carries
    // an empty array and an empty list instead of absent ones.
    d.array.emplace();
    d.list.emplace();
    for (int i = 0; i < n * 3; ++i) {
      d.array->push_back(i);
      d.list->push_back(i);
    }
    // Gives seed3 a negative element and leaves its array with ten elements against nine in the
    // list.
    if (n == 3) d.array->push_back(-1);
    d.gameTime = 10.f * n;
    auto bytes = core::EncodeSaveFile(d);
    FILE* f = std::fopen((dir + "/seed" + std::to_string(n)).c_str(), "wb");
    if (!f) return 1;
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
  }
  return 0;
}
