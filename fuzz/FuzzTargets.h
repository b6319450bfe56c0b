// FuzzTargets.h: the entry of each fuzz target, shared by the libFuzzer
// executables and by the corpus replay test of the normal build.
//
// An entry takes one input, never throws, and aborts (with one line on stderr
// saying which property broke) when the code under test misbehaves in a way
// the sanitizers cannot see. It returns 0, as libFuzzer expects.
#pragma once

#include <cstddef>
#include <cstdint>

namespace bt::fuzz {

// The bytes as registry.db in the device data folder (BREWTICK_DATA_HOME, which
// must be set and is emptied first), then the registry opened, walked, written
// and closed, then reopened to check what reached the disk.
int registryStore(const std::uint8_t* data, std::size_t size);

// The bytes as a .res image: the container, every typed parser over every
// resource, and the resource API over the module.
int resourceImage(const std::uint8_t* data, std::size_t size);

// The first byte picks a layout width, the rest is a bubble's HTML body in
// UTF-8: parsed, reduced to text and choices, laid out and painted.
int notifyHtml(const std::uint8_t* data, std::size_t size);

// The bytes as a series of method calls to the accessibility objects (a path,
// an interface, a member and a signature picked from tables, then arguments),
// sent over a private connection to a fixed tree; every call must be answered.
int accessibleRequests(const std::uint8_t* data, std::size_t size);

// The first byte picks a font and DrawText's format, the rest is UTF-16 (little
// endian): shaped, measured, drawn, and its halves drawn over one another.
int shapedText(const std::uint8_t* data, std::size_t size);

// Where the fuzzers fail: the property that broke, then abort().
[[noreturn]] void violated(const char* target, const char* property);

}  // namespace bt::fuzz
