#pragma once
// A tiny tmpfs mounted in a scratch folder, to run code against a full or read-only disk. Mounting
// needs root; without it Mounted() is false and the test skips.
#include <sys/mount.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace test_support {

class SmallDisk {
public:
    explicit SmallDisk(const std::filesystem::path& folder) : m_folder(folder) {
        std::filesystem::create_directories(folder);
        m_mounted = ::mount("tmpfs", folder.c_str(), "tmpfs", 0, "size=16k,nr_inodes=64") == 0;
    }
    ~SmallDisk() {
        if (m_mounted) ::umount2(m_folder.c_str(), MNT_DETACH);
    }
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    bool Mounted() const { return m_mounted; }
    const std::filesystem::path& Path() const { return m_folder; }

    // Writes zeros until the disk refuses more.
    void Fill() const {
        std::ofstream out(m_folder / "filler", std::ios::binary);
        const std::vector<char> block(1024, 0);
        for (int i = 0; i < 64 && out; ++i) out.write(block.data(), static_cast<std::streamsize>(block.size()));
    }
    // From now on nothing can be written, not even by root.
    bool MakeReadOnly() const {
        return ::mount("tmpfs", m_folder.c_str(), "tmpfs", MS_REMOUNT | MS_RDONLY, "size=16k,nr_inodes=64") == 0;
    }

private:
    std::filesystem::path m_folder;
    bool m_mounted = false;
};

}  // namespace test_support
