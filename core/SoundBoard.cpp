/*
 * Plays sound effects and crossfades music between two players, following the volume and on/off
 * settings in the save data. play looks a name up in the loaded sounds, holds it to its minimum
 * gap and adds a little random pitch. music switches to the other player, fading the old one out
 * and the new one in, with at most the current player live. Fades are tweens holding raw player
 * pointers, so they are killed before the players go away. load_sounds comes first, since it also
 * sets the folder for music.
 */
#include "core/SoundBoard.hpp"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>

#include "data/profile/SaveData.hpp"
#include "engine/core/Node.hpp"
#include "engine/core/SceneTree.hpp"
#include "engine/core/Tween.hpp"

namespace zorvat {

namespace {
// A name that never played counts as played this long ago.
constexpr std::int64_t NEVER_PLAYED_MS = -10000;
constexpr float SILENT_SETTING = 0.01f;
constexpr float MUTED_MUSIC_DB = -80.0f;
// A fixed seed, so the pitch variations follow the same sequence in every run.
constexpr std::uint64_t JITTER_SEED = 0x5eed50u;

float setting_volume(const SaveData& data, std::string_view key) {
  return std::clamp(static_cast<float>(data.get_real(key, 1.0)), 0.0f, 1.0f);
}
}  // namespace

const std::array<SoundSpec, 34> SoundBoard::SOUNDS = {{
    {"shot_pulse", -14, 0.06, 0.08f},  {"shot_scatter", -8, 0.1, 0.05f}, {"shot_rail", -6, 0.1, 0.03f},
    {"shot_arc", -11, 0.08, 0.1f},     {"hit", -16, 0.04, 0.15f},        {"die_bug", -8, 0.05, 0.12f},
    {"die_machine", -6, 0.06, 0.08f},  {"hurt", -4, 0.12, 0.05f},        {"alarm", -8, 1.0, 0.0f},
    {"shield_down", -5, 0.5, 0.0f},    {"enemy_shot", -18, 0.08, 0.1f},  {"melee", -6, 0.08, 0.1f},
    {"shot_rocket", -12, 0.15, 0.08f}, {"shot_torch", -14, 0.09, 0.1f},  {"boom_small", -10, 0.05, 0.12f},
    {"tractor", -8, 2.0, 0.0f},        {"iko", -12, 0.6, 0.0f},          {"deploy", -6, 1.0, 0.0f},
    {"objective", -3, 0.3, 0.0f},      {"cache", -4, 0.2, 0.0f},         {"pickup", -5, 0.2, 0.0f},
    {"boom", 0, 0.1, 0.05f},           {"dash", -8, 0.1, 0.1f},          {"gadget", -5, 0.2, 0.0f},
    {"zorvation", -2, 0.5, 0.0f},      {"click", -8, 0.03, 0.05f},       {"wave", -6, 0.5, 0.0f},
    {"spotted", -5, 0.4, 0.0f},        {"laser_charge", -10, 0.15, 0.05f}, {"laser_fire", -6, 0.08, 0.05f},
    {"win", -2, 1.0, 0.0f},            {"lose", -3, 1.0, 0.0f},          {"drop", -10, 0.08, 0.1f},
    {"clink", -12, 0.09, 0.15f},
}};

const std::array<MusicTrack, 4> SoundBoard::MUSIC = {{
    {"hangar", "hangar.mp3"},
    {"uplink", "defense.mp3"},
    {"sweep", "offense.mp3"},
    {"salvage", "infiltration.mp3"},
}};

const SoundSpec* SoundBoard::find_sound(std::string_view name) {
  for (const SoundSpec& s : SOUNDS)
    if (s.name == name) return &s;
  return nullptr;
}

const MusicTrack* SoundBoard::find_track(std::string_view name) {
  for (const MusicTrack& t : MUSIC)
    if (t.name == name) return &t;
  return nullptr;
}

SoundBoard::SoundBoard(Node& owner, SaveData& data, std::unique_ptr<Audio> audio)
    : _owner(owner), _data(data), _audio(std::move(audio)), _rng(JITTER_SEED) {}

// The tweens are created by the tree and could outlive this object, still writing to players that
// are gone.
SoundBoard::~SoundBoard() { _kill_fades(); }

void SoundBoard::set_audio(std::unique_ptr<Audio> audio) {
  // The fades hold the old players.
  _kill_fades();
  _audio = std::move(audio);
  // Sound ids belong to the replaced audio object. Until load_sounds runs again, play finds no
  // entry and returns.
  _loaded.clear();
  _music_made = false;
  _live = {false, false};
}

void SoundBoard::load_sounds(const std::string& asset_root) {
  _asset_root = asset_root;
  _loaded.clear();
  for (const SoundSpec& s : SOUNDS) {
    int id = _audio->load_sound(_asset_root + "/sfx/" + std::string(s.name) + ".wav");
    // A file that fails to load gets no entry, so playing that name later does nothing.
    if (id >= 0) _loaded.emplace(std::string(s.name), id);
  }
}

std::int64_t SoundBoard::_now_ms() const {
  if (SceneTree* t = _owner.tree()) return static_cast<std::int64_t>(t->ticks_msec());
  // Set on the first call made without a tree, so this fallback clock counts from there and not
  // from program start.
  static const auto start = std::chrono::steady_clock::now();
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
}

float SoundBoard::_sfx_volume() const { return setting_volume(_data, "sfx_vol"); }

void SoundBoard::play(const std::string& name) {
  float v = _sfx_volume();
  if (!_data.get_bool("sound", true) || v <= SILENT_SETTING) return;
  auto loaded = _loaded.find(name);
  const SoundSpec* row = find_sound(name);
  if (loaded == _loaded.end() || !row) return;

  std::int64_t now = _now_ms();
  auto last = _last_play_ms.find(name);
  // With no earlier play, even a clock reading of 0 gives a gap of 10000 ms, well over the longest
  // in the table (2000 ms for "tractor").
  std::int64_t before = last == _last_play_ms.end() ? NEVER_PLAYED_MS : last->second;
  // Whole milliseconds, as the clock counts them, so a gap is kept exactly at its boundary.
  if (now - before < std::llround(row->gap_s * 1000.0)) return;
  // Only accepted plays move the time on. If a refused one did too, a sound requested every frame
  // would play once and then stay blocked. It is stored before the signal, so a listener asking
  // for the same name again is turned away by the gap.
  _last_play_ms[name] = now;

  played.emit(name);

  float pitch = 1.0f;
  if (row->jitter > 0.0f) pitch += _rng.randf_range(-row->jitter, row->jitter);
  // Converts the linear setting to decibels: 0.5 adds about -6, so "shot_pulse" at -14 plays near
  // -20. The SILENT_SETTING check above keeps zero away from the logarithm.
  _audio->play(loaded->second, row->db + 20.0f * std::log10(v), pitch);
}

float SoundBoard::music_db() const {
  float v = setting_volume(_data, "music_vol");
  if (v <= SILENT_SETTING) return MUTED_MUSIC_DB;
  return (_loud ? MUSIC_DB : MUSIC_QUIET_DB) + 20.0f * std::log10(v);
}

void SoundBoard::music(const std::string& name) {
  if (!_music_made) {
    _music_made = true;
    for (int i = 0; i < 2; ++i) _audio->music_player(i).set_volume_db(MUSIC_OFF_DB);
  }
  // A repeated request leaves the running track alone. The name is remembered even if nothing can
  // play, so asking again for an unknown track is also a no-op.
  if (name == _track) return;
  _track = name;
  int old = _current;
  // The players swap roles before the track is looked up. For an unknown or empty name, or with
  // music off, the old track still fades out and the new current player simply stays not live.
  _current = 1 - _current;
  _live[static_cast<std::size_t>(old)] = false;
  _fade(old, MUSIC_OFF_DB, FADE_OUT_S, true);

  const MusicTrack* track = find_track(name);
  if (!track || !_data.get_bool("music", true)) return;

  std::string path = _asset_root + "/music/" + std::string(track->file);
  int id = _audio->load_music(path);
  // Said once per file; the track is then silence wherever it would play.
  if (id < 0 && _missing_tracks.insert(path).second) {
    std::error_code ec;
    const char* why = std::filesystem::exists(path, ec) ? "unreadable" : "missing";
    std::fprintf(stderr, "music track %s: %s\n", why, path.c_str());
  }

  // The new player may still be fading out its last track: that fade and its stop go.
  _kill_fade(_current);
  MusicPlayer& p = _audio->music_player(_current);
  p.set_track(id);
  p.set_loop(true);
  p.set_volume_db(MUSIC_START_DB);
  p.play();
  _live[static_cast<std::size_t>(_current)] = true;
  // Each new track begins at the loud level, so a caller wanting the quiet one calls
  // music_intensity(false) after music, not before.
  _loud = true;
  _fade(_current, music_db(), FADE_IN_S, false);
}

void SoundBoard::music_intensity(bool loud) {
  if (!_music_made || _track.empty()) return;
  _loud = loud;
  if (_live[static_cast<std::size_t>(_current)]) _fade(_current, music_db(), INTENSITY_FADE_S, false);
}

void SoundBoard::apply_music_volume() {
  if (!_music_made || _track.empty() || !_live[static_cast<std::size_t>(_current)]) return;
  // A fade still running would overwrite the new level on its next step. Killing it also cuts a
  // fade-in short and goes straight to the final volume.
  _kill_fade(_current);
  _audio->music_player(_current).set_volume_db(music_db());
}

// The setting is written first because music() reads it. Switching off asks for an empty name,
// which only fades the old track out; switching on asks for the remembered one.
void SoundBoard::set_music_enabled(bool on) {
  _data.set("music", on);
  std::string keep = _track;
  _track = "-";  // never equal to the name asked for below
  music(on ? keep : std::string());
  if (!on) _track = keep;  // so that switching on again restarts it
}

void SoundBoard::_kill_fade(int player) {
  auto& f = _fades[static_cast<std::size_t>(player)];
  if (f) f->kill();
  f.reset();
}

void SoundBoard::_kill_fades() {
  for (int i = 0; i < 2; ++i) _kill_fade(i);
}

// Moves a player from its present volume to to_db, replacing any fade it already has so that two
// tweens never compete. The tween runs in real time, through pauses and slow motion, and the
// optional stop is queued to follow the volume change.
void SoundBoard::_fade(int player, float to_db, double seconds, bool stop_after) {
  _kill_fade(player);
  MusicPlayer* p = &_audio->music_player(player);
  SceneTree* tree = _owner.tree();
  if (!tree) {  // nothing to run a tween: arrive at once
    p->set_volume_db(to_db);
    if (stop_after) p->stop();
    return;
  }
  auto t = tree->create_tween(&_owner);
  t->set_process_always().set_ignore_time_scale();
  t->tween_method([p](double db) { p->set_volume_db(static_cast<float>(db)); }, p->volume_db(), to_db, seconds);
  if (stop_after) t->tween_callback([p] { p->stop(); });
  _fades[static_cast<std::size_t>(player)] = t;
}

}  // namespace zorvat
