#pragma once
// A benchmark's own data folder (progress, settings, pictures): fresh for each run and removed at
// its end, so that no run sees what an earlier one left.
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

namespace bench_support {

class ScratchFolder {
public:
    ScratchFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "cheesepot-bench-XXXXXX").string();
        if (mkdtemp(pattern.data()))
            m_path = pattern;
        else
            std::fprintf(stderr, "no scratch folder: %s\n", pattern.c_str());
    }
    ~ScratchFolder() {
        std::error_code ec;
        if (!m_path.empty()) std::filesystem::remove_all(m_path, ec);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    bool Ok() const { return !m_path.empty(); }
    const std::filesystem::path& Path() const { return m_path; }
    std::filesystem::path operator/(const std::filesystem::path& relative) const { return m_path / relative; }

private:
    std::filesystem::path m_path;
};

}  // namespace bench_support
