// Benchmarks of the frame codec beside the raw zlib + AES cost, and of a request's round trip on loopback.
#include <benchmark/benchmark.h>
#include <openssl/evp.h>
#include <zlib.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "game/network/MCClientImpl.h"
#include "game/network/protobuf_codec.h"
#include "tests/network/FakeScheduler.h"
#include "tests/network/PeerProcess.h"

namespace {

// Times the frame codec next to the same zlib and AES work done by direct calls, then a request's
// trip to an echo peer and back. The codec and raw benchmarks share one payload generator, key and
// set of sizes, so their rows can be compared. Encoded frames reach the code through the sink's
// callback, and the decode benchmark feeds such a frame back in. The round trip steps a fake
// scheduler at frame pace and polls the notify object after each frame until the reply's session
// matches the request's.
const uint8_t kKey[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};

// A payload like the game's records: small integers, zero-filled text fields.
std::string payload(size_t n) {
    // Letters are written last and win where both strides meet: for n = 20, bytes 0, 4, 8, 12 and
    // 16 get 0 to 4, then byte 0 becomes 'a'.
    std::string p(n, '\0');
    for (size_t i = 0; i < n; i += 4) p[i] = static_cast<char>(i / 4 % 50);
    for (size_t i = 0; i < n; i += 37) p[i] = static_cast<char>('a' + i % 26);
    return p;
}

// The sink owns each buffer handed to it and must delete it. Callers read last and delivered right
// after encode or decode, so they rely on the callback having run by then.
class Sink : public qz::mobile_proxy::protobuf_codec_delegate {
public:
    void onProtobufDecodeSuccess(int, CBuffer* p, int, int, bool) override {
        delivered += p ? p->GetBufferLen() : 0;
        delete p;
    }
    void onProtobufEncodeSuccess(CBuffer* frame) override {
        // The bytes are copied out first because the frame is deleted on the next line.
        last.assign(reinterpret_cast<char*>(frame->GetBuffer()), frame->GetBufferLen());
        delete frame;
    }
    std::string last;
    size_t delivered = 0;
};

void BM_CodecEncode(benchmark::State& state) {
    std::string p = payload(static_cast<size_t>(state.range(0)));
    Sink sink;
    qz::mobile_proxy::protobuf_codec codec(&sink, kKey);
    for (auto _ : state) {
        codec.encode(1, 240010, p.data(), static_cast<int>(p.size()), 1, 7, true);
        benchmark::DoNotOptimize(sink.last.data());
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_CodecDecode(benchmark::State& state) {
    std::string p = payload(static_cast<size_t>(state.range(0)));
    Sink sink;
    qz::mobile_proxy::protobuf_codec codec(&sink, kKey);
    // Encoded once outside the loop, so only decoding is timed.
    codec.encode(2, 10, p.data(), static_cast<int>(p.size()), 2, 7, false);
    std::string frame = sink.last;
    for (auto _ : state) codec.decode(frame.data(), static_cast<int>(frame.size()));
    // delivered adds up over the whole run: 1000 rounds of a 300-byte payload must give 300000.
    if (sink.delivered != p.size() * state.iterations()) state.SkipWithError("decode lost payloads");
    state.SetItemsProcessed(state.iterations());
}

// One sync-flushed zlib stream of p into z; returns its length.
size_t rawDeflate(std::string& p, std::vector<uint8_t>& z) {
    z_stream s;
    // Zeroed allocator fields make zlib use its default allocation functions.
    std::memset(&s, 0, sizeof(s));
    deflateInit(&s, Z_DEFAULT_COMPRESSION);
    s.next_in = reinterpret_cast<Bytef*>(&p[0]);
    s.avail_in = static_cast<uInt>(p.size());
    s.next_out = z.data();
    s.avail_out = static_cast<uInt>(z.size());
    // A sync flush pushes out all pending output up to a byte boundary without ending the stream,
    // so the result can be inflated although it has no final block.
    deflate(&s, Z_SYNC_FLUSH);
    size_t zn = z.size() - s.avail_out;
    deflateEnd(&s);
    return zn;
}

// The raw primitives of the same transform: one sync-flushed zlib stream and AES-128-ECB.
void BM_RawDeflateAes(benchmark::State& state) {
    std::string p = payload(static_cast<size_t>(state.range(0)));
    // The spare bytes leave room for the flush marker and for up to 16 bytes of block padding.
    std::vector<uint8_t> z(compressBound(p.size()) + 64), e(z.size() + 32);
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    for (auto _ : state) {
        size_t zn = rawDeflate(p, z);
        // Rounds up to whole 16-byte blocks and always adds at least one byte: 20 becomes 32, and
        // 32 becomes 48.
        size_t padded = zn - zn % 16 + 16;
        std::fill(z.begin() + static_cast<long>(zn), z.begin() + static_cast<long>(padded), 0);
        EVP_EncryptInit_ex(ctx, EVP_aes_128_ecb(), nullptr, kKey, nullptr);
        EVP_CIPHER_CTX_set_padding(ctx, 0);
        int got = 0;
        EVP_EncryptUpdate(ctx, e.data(), &got, z.data(), static_cast<int>(padded));
        benchmark::DoNotOptimize(e.data());
    }
    EVP_CIPHER_CTX_free(ctx);
    state.SetItemsProcessed(state.iterations());
}

void BM_RawInflateAes(benchmark::State& state) {
    std::string p = payload(static_cast<size_t>(state.range(0)));
    std::vector<uint8_t> z(compressBound(p.size()) + 64), d(z.size() + 32), out(p.size() + 64);
    size_t zn = rawDeflate(p, z);
    // No fill is needed here: z starts zeroed and is deflated into once, so the bytes past zn are
    // still zero.
    size_t padded = zn - zn % 16 + 16;
    std::vector<uint8_t> e(padded);
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    int got = 0;
    EVP_EncryptInit_ex(ctx, EVP_aes_128_ecb(), nullptr, kKey, nullptr);
    EVP_CIPHER_CTX_set_padding(ctx, 0);
    EVP_EncryptUpdate(ctx, e.data(), &got, z.data(), static_cast<int>(padded));
    size_t produced = 0;
    for (auto _ : state) {
        EVP_DecryptInit_ex(ctx, EVP_aes_128_ecb(), nullptr, kKey, nullptr);
        // With padding on, OpenSSL would hold back the last block for a final call, which is not
        // made here.
        EVP_CIPHER_CTX_set_padding(ctx, 0);
        EVP_DecryptUpdate(ctx, d.data(), &got, e.data(), static_cast<int>(padded));
        z_stream i;
        std::memset(&i, 0, sizeof(i));
        inflateInit(&i);
        i.next_in = d.data();
        // Only the zn real bytes are passed on; the zero padding would be read as further deflate
        // data.
        i.avail_in = static_cast<uInt>(zn);
        i.next_out = out.data();
        i.avail_out = static_cast<uInt>(out.size());
        inflate(&i, Z_SYNC_FLUSH);
        produced = out.size() - i.avail_out;
        inflateEnd(&i);
        benchmark::DoNotOptimize(out.data());
    }
    EVP_CIPHER_CTX_free(ctx);
    if (produced != p.size()) state.SkipWithError("raw inflate lost bytes");
    state.SetItemsProcessed(state.iterations());
}

BENCHMARK(BM_CodecEncode)->Arg(20)->Arg(300)->Arg(4096);
BENCHMARK(BM_RawDeflateAes)->Arg(20)->Arg(300)->Arg(4096);
BENCHMARK(BM_CodecDecode)->Arg(20)->Arg(300)->Arg(4096);
BENCHMARK(BM_RawInflateAes)->Arg(20)->Arg(300)->Arg(4096);

class EchoSink : public mc::MCClientNotify {
public:
    void onDataReceived(mc::MCClient*, _tagCONTEXT_HEAD* head, REQUEST* r) override {
        if (r->nKind == MC_KIND_EVENT && r->nRequestID == MC_EVENT_CONNECTED) connected = true;
        // One session number is enough because a new request is sent only after the wait for the
        // previous one is over.
        if (r->nKind == MC_KIND_REPLY) lastReply = head->nSessionID;
    }
    bool connected = false;
    int lastReply = 0;
};

// Request to reply through the network thread and the Python echo peer, with the frame pump at 60 Hz
// as in the game; the request is sent sendAfter into the frame period (0: just after a frame ran).
// Reports the median, the 90th percentile and the worst in ms, and the median of frames stepped.
void roundTrip(benchmark::State& state, std::chrono::microseconds sendAfter) {
    nettest::KeyConfig config(nettest::toHex(kKey, 16));
    nettest::PeerProcess peer(config.path(), true);
    if (peer.port() <= 0) {
        state.SkipWithError("echo peer did not start");
        return;
    }
    nettest::FakeScheduler pump;
    EchoSink sink;
    MCClientImpl* client = MCClientImpl::create("127.0.0.1", peer.portText().c_str(), &sink, kKey, &pump);
    using clock = std::chrono::steady_clock;
    const auto framePeriod = std::chrono::microseconds(16667);
    auto nextFrame = clock::now();
    auto frame = [&] {
        // Sleeping until a fixed point in time, not for a duration, keeps late wake-ups from
        // adding up over the frames.
        std::this_thread::sleep_until(nextFrame);
        nextFrame += framePeriod;
        pump.frame(1.0f / 60);
    };
    // 600 frames bound the wait for the connection to about 10 s.
    for (int i = 0; i < 600 && !sink.connected; ++i) frame();
    if (!sink.connected) {
        state.SkipWithError("no connection");
        client->destroy();
        return;
    }
    std::string body = payload(300);
    std::vector<double> samples;
    std::vector<int> frames;
    for (auto _ : state) {
        // nextFrame already lies one period ahead, so the period is subtracted to reach the frame
        // that just ran. With 12000 us, about 4667 us remain before the next frame.
        if (sendAfter.count() > 0) std::this_thread::sleep_until(nextFrame - framePeriod + sendAfter);
        auto start = clock::now();
        int session = client->sendRequest(240010, body.data(), static_cast<int>(body.size()), true);
        int stepped = 0;
        for (; stepped < 600 && sink.lastReply != session; ++stepped) frame();
        double seconds = std::chrono::duration<double>(clock::now() - start).count();
        // The manual time leaves out the sleep before the send, which is not part of the round
        // trip.
        state.SetIterationTime(seconds);
        samples.push_back(seconds * 1000);
        frames.push_back(stepped);
    }
    std::sort(samples.begin(), samples.end());
    std::sort(frames.begin(), frames.end());
    state.counters["frames"] = frames.empty() ? 0 : frames[frames.size() / 2];
    state.counters["median_ms"] = samples.empty() ? 0 : samples[samples.size() / 2];
    // The index stays below the size: 60 samples give 54, and the median takes index 30.
    state.counters["p90_ms"] = samples.empty() ? 0 : samples[samples.size() * 9 / 10];
    state.counters["max_ms"] = samples.empty() ? 0 : samples.back();
    client->destroy();
    // Frames go on after destroy until the scheduler has no updates left, for at most 60 frames,
    // while the pump and sink still exist.
    for (int i = 0; i < 60 && pump.updateCount(); ++i) frame();
}

void BM_RoundTrip60Hz(benchmark::State& state) {
    roundTrip(state, std::chrono::microseconds(0));
}

// The request sent late in the frame period, as by a long step: it must still leave at once.
void BM_RoundTrip60HzLateSend(benchmark::State& state) {
    roundTrip(state, std::chrono::microseconds(12000));
}

BENCHMARK(BM_RoundTrip60Hz)->UseManualTime()->Iterations(60)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RoundTrip60HzLateSend)->UseManualTime()->Iterations(60)->Unit(benchmark::kMillisecond);

}  // namespace
