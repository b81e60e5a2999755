#pragma once

#include <string>
#include <string_view>

namespace qv {

// Writes text as the whole content of the file at path in one call. An existing file is
// overwritten in place and cut to the new length: neither removing it and creating a new
// one (an inode freed and another allocated for each of the many small files an
// optimisation leaves) nor truncating it to nothing first (which makes ext4 flush the
// file to disk when it is closed).
enum class FileWrite { Ok, CannotOpen, CannotWrite };
FileWrite writeWholeFile(const std::string& path, std::string_view text);

} // namespace qv
