#pragma once
#include <string>

// Each generator writes its share of assets/ and returns false (after a line on standard
// error) when something could not be written.
namespace zorvat::assetgen {

bool generate_art(const std::string& out_dir);                                   // assets/art/**
bool generate_sounds(const std::string& out_dir);                                // assets/sfx/*.wav
bool generate_music(const std::string& out_dir);                                 // assets/music/*.mp3
bool copy_fonts(const std::string& out_dir, const std::string& node_modules_dir);  // assets/fonts/*
bool write_contact_sheet(const std::string& assets_dir, const std::string& png_path);
bool write_map_previews(const std::string& dir);

}  // namespace zorvat::assetgen
