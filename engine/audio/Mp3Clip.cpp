#include "engine/audio/Mp3Clip.hpp"

#include <SDL.h>
#include <mpg123.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <mutex>

namespace zorvat {

namespace {

// The decoder reads the shared bytes through a cursor of its own, so plays never copy them.
struct Cursor {
  const std::vector<std::uint8_t>* bytes = nullptr;
  std::size_t at = 0;
};

mpg123_ssize_t read_bytes(void* handle, void* buf, size_t n) {
  auto* c = static_cast<Cursor*>(handle);
  const std::size_t take = std::min(n, c->bytes->size() - c->at);
  std::memcpy(buf, c->bytes->data() + c->at, take);
  c->at += take;
  return static_cast<mpg123_ssize_t>(take);
}

off_t seek_bytes(void* handle, off_t offset, int whence) {
  auto* c = static_cast<Cursor*>(handle);
  const long long size = static_cast<long long>(c->bytes->size());
  long long base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? static_cast<long long>(c->at) : size;
  long long to = base + static_cast<long long>(offset);
  if (to < 0 || to > size) return -1;
  c->at = static_cast<std::size_t>(to);
  return static_cast<off_t>(to);
}

class Mp3Source : public MusicSource {
 public:
  Mp3Source(std::shared_ptr<const std::vector<std::uint8_t>> bytes, int rate, int channels)
      : _bytes(std::move(bytes)), _rate(rate), _channels(std::max(channels, 1)) {
    _cursor.bytes = _bytes.get();
  }
  ~Mp3Source() override {
    if (_convert) SDL_FreeAudioStream(_convert);
    if (_mh) mpg123_delete(_mh);
  }
  Mp3Source(const Mp3Source&) = delete;
  Mp3Source& operator=(const Mp3Source&) = delete;

  // False when the bytes give the decoder nothing to start on.
  bool start() {
    static std::once_flag once;
    std::call_once(once, [] { mpg123_init(); });
    int err = MPG123_OK;
    _mh = mpg123_new(nullptr, &err);
    if (!_mh) return false;
    // Quiet: a broken file is reported once by whoever asked for it, not frame by frame.
    mpg123_param(_mh, MPG123_ADD_FLAGS, MPG123_QUIET | MPG123_GAPLESS, 0.0);
    mpg123_format_none(_mh);
    const long* rates = nullptr;
    size_t count = 0;
    mpg123_rates(&rates, &count);
    for (size_t i = 0; i < count; ++i) mpg123_format(_mh, rates[i], MPG123_MONO | MPG123_STEREO, MPG123_ENC_SIGNED_16);
    if (mpg123_replace_reader_handle(_mh, &read_bytes, &seek_bytes, nullptr) != MPG123_OK) return false;
    return _open();
  }

  int read(std::int16_t* out, int frames) override {
    if (frames <= 0 || _broken) return 0;
    const int frame_bytes = _channels * static_cast<int>(sizeof(std::int16_t));
    if (!_convert) return static_cast<int>(_decode(reinterpret_cast<std::uint8_t*>(out), frames * frame_bytes) / frame_bytes);
    const int want = frames * frame_bytes;
    while (SDL_AudioStreamAvailable(_convert) < want && !_done) {
      std::uint8_t block[8192];
      std::size_t got = _decode(block, sizeof block);
      if (got > 0 && SDL_AudioStreamPut(_convert, block, static_cast<int>(got)) != 0) _done = true;
      // The resampler keeps back a few frames of the very end, as it did when tracks were
      // decoded whole; padding them out would put silence into the loop instead.
      if (_done) SDL_AudioStreamFlush(_convert);
    }
    int got = SDL_AudioStreamGet(_convert, out, want);
    return got > 0 ? got / frame_bytes : 0;
  }

  bool rewind() override {
    mpg123_close(_mh);
    _cursor.at = 0;
    return _open();
  }

 private:
  // Opens the bytes from their start and fixes how the frames reach the device.
  bool _open() {
    _done = false;
    _broken = true;
    if (mpg123_open_handle(_mh, &_cursor) != MPG123_OK) return false;
    long rate = 0;
    int channels = 0, encoding = 0;
    if (mpg123_getformat(_mh, &rate, &channels, &encoding) != MPG123_OK || encoding != MPG123_ENC_SIGNED_16 ||
        channels < 1 || rate <= 0)
      return false;
    _in_rate = static_cast<int>(rate);
    _in_channels = channels;
    if (_convert) SDL_FreeAudioStream(_convert);
    _convert = nullptr;
    if (_in_rate != _rate || _in_channels != _channels) {
      _convert = SDL_NewAudioStream(AUDIO_S16SYS, static_cast<Uint8>(_in_channels), _in_rate, AUDIO_S16SYS,
                                    static_cast<Uint8>(_channels), _rate);
      if (!_convert) return false;
    }
    _broken = false;
    return true;
  }

  // Up to `size` bytes of frames in the file's own format; fewer once the stream ends or
  // breaks off, which then counts as its end.
  std::size_t _decode(std::uint8_t* out, std::size_t size) {
    const std::size_t frame_bytes = static_cast<std::size_t>(_in_channels) * sizeof(std::int16_t);
    size -= size % frame_bytes;
    std::size_t total = 0;
    while (total < size && !_done) {
      size_t got = 0;
      int r = mpg123_read(_mh, out + total, size - total, &got);
      total += got;
      if (r == MPG123_OK) continue;
      if (r == MPG123_NEW_FORMAT) {
        long rate = 0;
        int channels = 0, encoding = 0;
        mpg123_getformat(_mh, &rate, &channels, &encoding);
        // A change of format halfway is not followed: the track ends there.
        if (rate == _in_rate && channels == _in_channels && encoding == MPG123_ENC_SIGNED_16) continue;
      }
      _done = true;
    }
    return total - total % frame_bytes;
  }

  std::shared_ptr<const std::vector<std::uint8_t>> _bytes;
  Cursor _cursor;
  int _rate;
  int _channels;
  int _in_rate = 0;
  int _in_channels = 1;
  mpg123_handle* _mh = nullptr;
  SDL_AudioStream* _convert = nullptr;  // only when the file's rate or channels differ
  bool _done = false;
  bool _broken = false;
};

}  // namespace

Mp3Clip::Mp3Clip(std::shared_ptr<const std::vector<std::uint8_t>> bytes, int rate, int channels)
    : _bytes(std::move(bytes)), _rate(rate), _channels(std::max(channels, 1)) {}

bool Mp3Clip::looks_like_mp3(const std::vector<std::uint8_t>& b) {
  if (b.size() >= 3 && b[0] == 'I' && b[1] == 'D' && b[2] == '3') return true;
  return b.size() >= 2 && b[0] == 0xFF && (b[1] & 0xE0) == 0xE0;
}

std::shared_ptr<const Mp3Clip> Mp3Clip::make(std::vector<std::uint8_t> bytes, int rate, int channels) {
  if (!looks_like_mp3(bytes) || rate <= 0) return nullptr;
  auto clip = std::make_shared<const Mp3Clip>(std::make_shared<const std::vector<std::uint8_t>>(std::move(bytes)),
                                              rate, channels);
  // A first block must decode; what breaks later only ends the track early.
  constexpr int PROBE_FRAMES = 1152;  // one MPEG frame
  auto probe = clip->open();
  std::vector<std::int16_t> block(static_cast<std::size_t>(PROBE_FRAMES * clip->_channels));
  if (!probe || probe->read(block.data(), PROBE_FRAMES) <= 0) return nullptr;
  return clip;
}

std::unique_ptr<MusicSource> Mp3Clip::open() const {
  auto s = std::make_unique<Mp3Source>(_bytes, _rate, _channels);
  if (!s->start()) return nullptr;
  return s;
}

}  // namespace zorvat
