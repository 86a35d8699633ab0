// The running program's own folder and file name, paths relative to that folder, and sound files played
// from there.
#pragma once

#include <functional>
#include <string>

// Reads the running program's path (/proc/self/exe); on failure the values stay as they were.
void InitModulePaths();
// Folder of the program, with its trailing "/"; empty before InitModulePaths.
const std::string& GetModuleDirectory();
const std::string& GetModuleFileLeaf();
std::string GetModuleStem();
// The module folder joined with a relative path ("\" taken as "/"; a leading separator dropped).
std::string MakeModulePath(const std::string& relative);

// Plays the WAVE file at MakeModulePath(relative) through the installed player (the sound layer
// installs one); false when there is no player, no such file, or it did not play.
bool PlaySoundFile(const std::string& relative);
using SoundFilePlayer = std::function<bool(const std::string& path)>;
void SetSoundFilePlayer(SoundFilePlayer player);
