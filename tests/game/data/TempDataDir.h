// A private folder of data tables for one test, removed when the test ends.
#pragma once

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <string_view>

namespace moorwake::game::testing {

class TempDataDir {
  public:
    TempDataDir() {
        std::random_device seed;
        path = std::filesystem::temp_directory_path() /
               ("moorwake-data-test-" + std::to_string(seed()) + "-" + std::to_string(seed()));
        std::filesystem::create_directories(path);
    }
    ~TempDataDir() {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    TempDataDir(const TempDataDir&) = delete;
    TempDataDir& operator=(const TempDataDir&) = delete;

    const std::filesystem::path& Path() const { return path; }

    // `name` without extension, as the game names its tables.
    void Write(std::string_view name, std::string_view text) const {
        std::ofstream out(path / (std::string(name) + ".csv"), std::ios::binary | std::ios::trunc);
        out << text;
    }

    std::string Read(std::string_view name) const {
        std::ifstream in(path / (std::string(name) + ".csv"), std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    void Remove(std::string_view name) const { std::filesystem::remove(path / (std::string(name) + ".csv")); }

    // Copies the tables the game ships with, so a test can break one of them.
    void CopyShippedTables() const {
        for (const auto& entry : std::filesystem::directory_iterator(ShippedDir())) {
            std::filesystem::copy_file(entry.path(), path / entry.path().filename(),
                                       std::filesystem::copy_options::overwrite_existing);
        }
    }

    static std::filesystem::path ShippedDir() { return std::filesystem::path(MOORWAKE_ASSET_DIR) / "Data"; }

  private:
    std::filesystem::path path;
};

} // namespace moorwake::game::testing
