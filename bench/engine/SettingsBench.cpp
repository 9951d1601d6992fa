// Loading the settings file at the size limit: sound lines, and lines without '=' (each once cost a
// search to the file's end, so 2 MiB of them took 38 s).
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdlib>
#include <string>

#include "engine/base/Log.h"
#include "engine/services/FileUtils.h"
#include "engine/services/UserDefault.h"

namespace {

// A settings file of just under the size limit made of copies of one line.
std::string settingsFile(const std::string& line) {
    std::string text = "# ddz settings 1\n";
    while (text.size() + line.size() < eng::UserDefault::kMaxFileBytes) text += line;
    return text;
}

void loadOnce(benchmark::State& state, const std::string& text) {
    char dir[] = "/tmp/ddz_settings_benchXXXXXX";
    if (!mkdtemp(dir)) {
        state.SkipWithError("no scratch folder");
        return;
    }
    const std::string path = std::string(dir) + "/settings.txt";
    eng::LogCapture quiet;  // every round of damaged lines is logged
    for (auto _ : state) {
        state.PauseTiming();
        eng::FileUtils::getInstance().writeFile(path, text);
        state.ResumeTiming();
        eng::UserDefault store(path);
        benchmark::DoNotOptimize(store.hasKey("k"));
        state.PauseTiming();
        // A file with damaged lines is moved aside and rewritten; the next round starts afresh.
        unlink(path.c_str());
        unlink((path + ".damaged").c_str());
        state.ResumeTiming();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
    rmdir(dir);
}

void BM_SettingsLoadSoundLines(benchmark::State& state) {
    loadOnce(state, settingsFile("key_0123=value%20of%20a%20setting\n"));
}
BENCHMARK(BM_SettingsLoadSoundLines)->Unit(benchmark::kMillisecond);

void BM_SettingsLoadLinesWithoutEquals(benchmark::State& state) {
    loadOnce(state, settingsFile("x\n"));
}
BENCHMARK(BM_SettingsLoadLinesWithoutEquals)->Unit(benchmark::kMillisecond);

}  // namespace
