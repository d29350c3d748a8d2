#pragma once
// A new file that nobody else holds: created empty, exclusively, so that two
// stations choosing the same name cannot both get it. A name counts as taken
// when a file of that name exists in any case of its letters, as the program
// looks names up whatever their case.
#include <filesystem>

namespace vz::os {

enum class Reservation {
    Created, // the file now exists, empty, and is the caller's
    Taken,   // a file of that name already exists
    Failed,  // the file could not be created for another reason
};

Reservation reserveFile(const std::filesystem::path& file);

} // namespace vz::os
