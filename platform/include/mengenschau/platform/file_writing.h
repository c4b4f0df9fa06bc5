#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace mengenschau {

// Writes `bytes` to a temporary file in the directory of `path` and renames it over `path`, so
// that readers see either the old file or the complete new one, never a broken one. On failure
// nothing at `path` changes, the temporary file is removed, and the result is a German
// description of what went wrong (naming the file); on success the result is empty. The new
// file gets the permissions of any newly created file (0666 less the umask), and a symbolic
// link at `path` is replaced rather than followed. Safe to call from several threads at once.
std::optional<std::string> WriteFileReplacing(const std::filesystem::path& path,
                                              std::span<const std::uint8_t> bytes);

// A German description of the system error number `errorNumber` (an errno value).
std::string DescribeSystemError(int errorNumber);

// The process's current directory followed by `fileName`; empty when the current directory
// cannot be determined (it was removed, say).
std::optional<std::filesystem::path> FileInCurrentDirectory(std::string_view fileName);

}  // namespace mengenschau
