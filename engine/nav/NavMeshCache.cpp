// File layout: magic, key, size, then the tile bytes; anything else is treated as a miss.
#include "engine/nav/NavMeshCache.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <system_error>

namespace moorwake::engine {
namespace {

// Stores navigation tiles in one file per key and reads them back. NavCacheKey hashes the build's
// inputs, FileFor turns the key into a file name, and Load compares the key in the header again
// before it returns any bytes. Header numbers and hashed inputs are raw memory, so both depend on
// the machine's byte order and type layout.
constexpr char MAGIC[8] = {'M', 'W', 'N', 'A', 'V', '0', '0', '1'};

struct Fnv64 {
    uint64_t h = 1469598103934665603ull;
    void Bytes(const void* data, size_t size) {
        const auto* p = static_cast<const unsigned char*>(data);
        for (size_t i = 0; i < size; ++i) {
            h ^= p[i];
            h *= 1099511628211ull;
        }
    }
};

} // namespace

uint64_t NavCacheKey(const NavGeometry& g, const NavSettings& s) {
    Fnv64 f;
    f.Bytes(MAGIC, sizeof MAGIC);
    // Hashing the counts first fixes where each array ends. Otherwise a value moved from the end
    // of indices to the start of blockedTriangles would give the same bytes and the same key.
    const uint64_t counts[3] = {g.vertices.size(), g.indices.size(), g.blockedTriangles.size()};
    f.Bytes(counts, sizeof counts);
    f.Bytes(g.vertices.data(), g.vertices.size() * sizeof(Vec3));
    f.Bytes(g.indices.data(), g.indices.size() * sizeof(uint32_t));
    f.Bytes(g.blockedTriangles.data(), g.blockedTriangles.size() * sizeof(uint32_t));
    // This hashes the struct's memory, which works while it holds only floats. Padding or a
    // pointer could change the key between equal settings.
    f.Bytes(&s, sizeof s);
    return f.h;
}

std::filesystem::path NavMeshCache::FileFor(uint64_t key) const {
    char name[40];
    std::snprintf(name, sizeof name, "navmesh-%016llx.bin", static_cast<unsigned long long>(key));
    return directory / name;
}

std::optional<std::vector<uint8_t>> NavMeshCache::Load(uint64_t key) const {
    std::ifstream in(FileFor(key), std::ios::binary);
    if (!in) return std::nullopt;
    char magic[sizeof MAGIC];
    uint64_t storedKey = 0, size = 0;
    in.read(magic, sizeof magic);
    in.read(reinterpret_cast<char*>(&storedKey), sizeof storedKey);
    in.read(reinterpret_cast<char*>(&size), sizeof size);
    // The size is checked before the buffer is allocated, so a damaged header cannot ask for more
    // than 256 MiB.
    if (!in || std::memcmp(magic, MAGIC, sizeof MAGIC) != 0 || storedKey != key || size == 0 ||
        size > (256u << 20)) {
        return std::nullopt;
    }
    std::vector<uint8_t> data(size);
    in.read(reinterpret_cast<char*>(data.data()), static_cast<std::streamsize>(size));
    // The file must end exactly after the tile; extra bytes count as a miss, just as a short read
    // does.
    if (!in || in.peek() != std::char_traits<char>::eof()) return std::nullopt;
    return data;
}

bool NavMeshCache::Store(uint64_t key, const std::vector<uint8_t>& data) const {
    std::error_code ec;
    std::filesystem::create_directories(directory, ec);
    const auto final = FileFor(key);
    auto temp = final;
    temp += ".tmp";
    {
        // The enclosing block closes the stream before the rename, because Windows normally
        // refuses to rename an open file.
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        const uint64_t size = data.size();
        out.write(MAGIC, sizeof MAGIC);
        out.write(reinterpret_cast<const char*>(&key), sizeof key);
        out.write(reinterpret_cast<const char*>(&size), sizeof size);
        out.write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
        out.flush();
        if (!out) {
            std::filesystem::remove(temp, ec);
            return false;
        }
    }
    std::filesystem::rename(temp, final, ec);
    if (ec) std::filesystem::remove(temp, ec);
    return !ec;
}

} // namespace moorwake::engine
