#pragma once

#include <filesystem>

#include "Synth.h"

namespace galewright::tools::sounds {

// Writes a sound as Ogg Vorbis at the given quality (-0.1 small .. 1 best);
// mono when asked, from the left channel. Throws std::runtime_error on failure.
void WriteOgg(const std::filesystem::path& file, const Stereo& sound, bool mono, float quality);

// Reads an Ogg Vorbis file back as the game will hear it (mono as both
// channels). Throws std::runtime_error when it cannot be read.
Stereo ReadOgg(const std::filesystem::path& file);

}  // namespace galewright::tools::sounds
