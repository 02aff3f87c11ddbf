// Start-up and shut-down with a large settings file whose bookkeeping section claims more entries
// than it holds: the list is read and written back once, so the cost follows the file's size (the
// complexity fit should report O(N)), not its size times the number of entries.
#include "platform/ini_manager.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

// A settings file of about `size` bytes: both windows' placements, then a bookkeeping section
// claiming a huge count and holding lines of every sort up to the size.
std::string largeSettingsFile(std::size_t size) {
    std::string bytes = "[MainWindow]\r\nMaximize=No\r\nMinimize=No\r\nXPos=10\r\nYPos=20\r\nWidth=388\r\n"
                        "Height=275\r\n[__Dont_Touch_Me__]\r\nSectors=999999999\r\n";
    for (long i = 1; bytes.size() < size; ++i) {
        const std::string n = std::to_string(i);
        if (i % 3 == 0)
            bytes += "Sectors_" + n + "=family " + n + ",item,type\r\n";
        else if (i % 3 == 1)
            bytes += "Other_" + n + "=a value that is not an entry\r\n";
        else
            bytes += "; remark " + n + "\r\n";
    }
    return bytes;
}

void BM_SettingsStartAndShutDown(benchmark::State& state) {
    const std::string bytes = largeSettingsFile(std::size_t(state.range(0)));
    const std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("scrivlet-bench-" + std::to_string(::getpid()) + ".INI");
    for (auto _ : state) {
        state.PauseTiming();
        std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
        state.ResumeTiming();
        platform::IniManager ini;
        ini.init(path.string());
        ini.shutdown();
    }
    std::filesystem::remove(path);
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(bytes.size()));
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_SettingsStartAndShutDown)
    ->RangeMultiplier(4)
    ->Range(160 << 10, (10 << 20) - 4096) // the largest file that is still rewritten
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

} // namespace
