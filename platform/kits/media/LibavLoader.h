#pragma once
// The media libraries (libavformat, libavcodec, libswscale, libswresample, libavutil) are opened on
// first use rather than linked: with the hundred codec and network libraries they pull in, they would
// cost every run of the program about 11 MB of resident memory, and most runs never touch a movie.
// LibavStubs.cpp defines each libav function the program calls, forwarding to the loaded library.

namespace kits {

// Loads the media libraries if they are not yet loaded; false, with the reason logged once, when
// one of them cannot be opened. Callers that can report an error check this before any libav call.
bool mediaAvailable();

// Tests: the libraries count as missing, as on a machine without them. Only before their first
// load; false when they were loaded (or found missing) already.
bool treatMediaAsMissingForTesting();

namespace libav {

enum class Library { avutil, avcodec, avformat, swscale, swresample };

// The named function of its library, loading the libraries on first use. A library that cannot be
// opened or a function it lacks is a broken install, as a missing shared library at start-up would
// be: the program says which and aborts.
void* resolve(Library library, const char* name);

}  // namespace libav
}  // namespace kits
