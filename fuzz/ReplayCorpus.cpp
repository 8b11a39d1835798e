// Runs every file of the seed corpora through its target's entry point, so that the normal
// build catches what fuzzing once found without needing clang.
//   nv_fuzz_replay CORPUS_FOLDER

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "FuzzTargets.hpp"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: nv_fuzz_replay CORPUS_FOLDER\n");
    return 2;
  }
  Velmara::Fuzz::Prepare();
  const std::filesystem::path corpus = argv[1];
  int total = 0;
  for (const auto& target : Velmara::Fuzz::Targets()) {
    const std::filesystem::path folder = corpus / target.name;
    std::vector<std::filesystem::path> files;
    if (std::filesystem::is_directory(folder))
      for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.is_regular_file()) files.push_back(entry.path());
    if (files.empty()) {
      std::fprintf(stderr, "no seed for target %s in %s\n", target.name, folder.c_str());
      return 1;
    }
    std::sort(files.begin(), files.end());
    for (const auto& file : files) {
      std::ifstream in(file, std::ios::binary);
      const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      std::printf("%s %s\n", target.name, file.filename().c_str());
      std::fflush(stdout);  // a broken invariant aborts: the last line names the input
      target.entry(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
      ++total;
    }
  }
  std::printf("%d inputs replayed\n", total);
  return 0;
}
