#pragma once
#include <string>

namespace vorn {

class World;

/// Every object of the world as --dump writes it: indented JSON, one newline at the end.
std::string DumpText(const World& world);

/// Writes DumpText(world) to `path`; false with "PATH: cannot write: reason" when the file
/// cannot be written whole.
bool WriteDumpFile(const World& world, const std::string& path, std::string& error);

}  // namespace vorn
