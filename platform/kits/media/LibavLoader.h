#pragma once
// The media libraries (libavformat, libavcodec, libswscale, libswresample, libavutil) are opened on
// first use rather than linked: with the hundred codec and network libraries they pull in, they would
// cost every run of the program about 11 MB of resident memory, and most runs never touch a movie.
// LibavStubs.cpp defines each libav function the program calls, forwarding to the loaded library.

#include <optional>
#include <thread>

namespace kits {

// Loads the media libraries if they are not yet loaded; false, with the reason logged once, when
// one of them cannot be opened. Callers that can report an error check this before any libav call.
// Loading takes up to a second or more: the main thread never calls this (nor any libav function)
// before the libraries are loaded, but leaves the first use to a worker.
bool mediaAvailable();

// Starts loading the libraries on a worker of their own and returns at once; for a thread that will
// need them soon and must not wait long then.
void loadMediaInBackground();

// Whether a load was tried and failed; never loads. For the main thread, which may answer at once
// for a machine known to lack the libraries.
bool mediaKnownMissing();

// Tests: the thread on which the libraries were loaded (or found missing); none before.
std::optional<std::thread::id> mediaLoadThreadForTesting();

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
