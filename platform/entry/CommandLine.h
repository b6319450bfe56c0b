// CommandLine.h: the Linux executable's front door.
//
// The handheld program takes no command line; a desktop user still expects
// `brewtick --help` and `brewtick --version` to answer and exit, and a
// mistyped argument to be refused rather than ignored.
#pragma once

#include <cstdio>
#include <optional>
#include <span>

namespace bt::entry {

// Answers the arguments after the program's name, writing to out and err.
// nullopt: there are none, so the program runs. Otherwise the exit status:
// 0 after --help (-h) or --version; 2, with one line on err, for anything
// else; 1 when the answer could not be written (a full disk, a closed pipe).
std::optional<int> answerCommandLine(std::span<const char* const> arguments, std::FILE* out, std::FILE* err);

}  // namespace bt::entry
