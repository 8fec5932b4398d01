/*
 * Gives a test a folder of its own whose lifetime is that of the object.
 */
#pragma once

#include <filesystem>
#include <random>
#include <string>

// A fresh folder under the temporary folder, removed with everything in it at the end.
class TempFolder {
public:
  TempFolder() {
    std::random_device random;
    path_ = std::filesystem::temp_directory_path() / ("skorvel-app-test-" + std::to_string(random()) + "-" +
                                                      std::to_string(random()));
    std::filesystem::create_directories(path_);
  }
  ~TempFolder() {
    std::error_code ec;
    // Removal needs the owner's access to the folder, which a test may have taken away. The error
    // code overloads keep a failure here from throwing out of the destructor.
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ec);
    std::filesystem::remove_all(path_, ec);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  const std::filesystem::path& path() const { return path_; }

private:
  std::filesystem::path path_;
};
