// Cutting maker-bus frames out of a long received stream of mixed frames and
// noise. A link hands over blocks that end at a pause of the line, so each
// block holds a few whole answers and noise.

#include <benchmark/benchmark.h>

#include <random>

#include "devices/bus/bus_frame.h"

namespace {

using phonix::TBytes;

struct TStream {
  std::vector<TBytes> blocks;
  std::size_t bytes = 0;
  std::size_t frames = 0;
};

// About 1 MB of status replies, short replies and noise bytes in a seeded
// order, grouped piecesPerBlock to a block.
TStream MakeStream(std::size_t piecesPerBlock) {
  std::mt19937 random(7);
  TStream stream;
  TBytes block;
  std::size_t pieces = 0;
  while (stream.bytes < (1u << 20)) {
    const unsigned pick = random() % 10;
    TBytes piece;
    if (pick < 4) {
      piece = phonix::BuildBusFrame(0x83, 2, TBytes(150, 0x00));
    } else if (pick < 8) {
      piece = phonix::BuildBusFrame(0x83, 3, TBytes{static_cast<uint8_t>(random() % 20)});
    } else {
      piece.resize(1 + random() % 16);
      for (uint8_t& b : piece) b = static_cast<uint8_t>(random());
    }
    if (pick < 8) ++stream.frames;
    stream.bytes += piece.size();
    block.insert(block.end(), piece.begin(), piece.end());
    if (++pieces % piecesPerBlock == 0) stream.blocks.push_back(std::move(block)), block.clear();
  }
  if (!block.empty()) stream.blocks.push_back(block);
  return stream;
}

void BM_CutFrames(benchmark::State& state) {
  const TStream stream = MakeStream(static_cast<std::size_t>(state.range(0)));
  std::size_t frames = 0;
  for (auto _ : state) {
    phonix::TFrameBuffer buffer;
    frames = 0;
    for (const TBytes& received : stream.blocks) {
      std::span<const uint8_t> block = received;
      for (;;) {
        const std::size_t length = phonix::BusAppendAndFind(buffer, block);
        block = {};
        if (length == 0) break;
        benchmark::DoNotOptimize(phonix::BusTakeFrame(buffer, length));
        ++frames;
        if (buffer.size() < 2) break;
      }
    }
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * stream.bytes));
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * frames));
  state.counters["frames_cut"] = static_cast<double>(frames);
  state.counters["frames_sent"] = static_cast<double>(stream.frames);
}
BENCHMARK(BM_CutFrames)->Arg(1)->Arg(4)->Arg(16)->Unit(benchmark::kMillisecond);

}  // namespace
