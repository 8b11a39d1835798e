/*
 * Creates a uniquely named folder under the system temporary folder, deletes it with all its
 * content when the TempDir is destroyed, and writes or reads whole files as unaltered bytes.
 */
#include "TempDir.hpp"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace Velmara::Test {

TempDir::TempDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "nv-test-XXXXXX").string();
  // mkdtemp fills the trailing XXXXXX in place, so the writable string itself becomes the folder
  // name.
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
}

TempDir::~TempDir() {
  std::error_code ec;
  // The error_code form keeps the destructor from throwing; a folder that cannot be removed is
  // left behind.
  std::filesystem::remove_all(path_, ec);
}

std::filesystem::path TempDir::Write(const std::string& name, const std::string& content) const {
  const auto file = path_ / name;
  std::filesystem::create_directories(file.parent_path());
  std::ofstream out(file, std::ios::binary);
  out << content;
  return file;
}

std::string ReadFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace Velmara::Test
