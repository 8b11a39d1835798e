#pragma once
// Replacing a file without ever leaving it half written: the one writer every saved file
// (documents, settings files, workbooks) goes through.

#include <sys/types.h>

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace Velmara {

// Fills an open, empty temporary file. Returns false with the reason in `error` to abandon.
using FileFiller = std::function<bool(int fd, std::string& error)>;

// Writes to a temporary ".NAME.tmpXXXXXX" in the target's folder, gives it the old file's
// permissions (or those of a new file under the process umask), syncs it, renames it over
// the target and syncs the folder. Temporaries of the same target left by a save that was
// killed are removed first. On failure the target is untouched, the temporary is removed,
// `error` (when given) says why, and false is returned. Safe to call from any thread: the
// process umask is read, never set.
bool WriteFileAtomically(const std::filesystem::path& target, std::string_view bytes,
                         std::string* error = nullptr);
bool WriteFileAtomically(const std::filesystem::path& target, const FileFiller& fill,
                         std::string* error = nullptr);

// Permissions of a new file: 0666 narrowed by the process umask, read from /proc.
mode_t NewFileMode();

// Reads a whole file. False when it cannot be opened or read, or is larger than maxBytes.
bool ReadWholeFile(const std::filesystem::path& file, std::string& bytes, std::size_t maxBytes,
                   std::string* error = nullptr);

}  // namespace Velmara
